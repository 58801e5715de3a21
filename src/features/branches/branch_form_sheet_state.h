#pragma once

#include "core/screen/sheet_state.h"
#include "models/branch.h"

#include <optional>

// Adds a branch or renames one.
class BranchFormSheetState : public SheetState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString title READ title NOTIFY setUp)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
public:
  explicit BranchFormSheetState(QObject *parent = nullptr);
  // The kind of its request and what its unknown outcome says, here and on the branches page.
  static QString outcomeKind();
  static QString unknownText();

  // For a new branch leave it unset.
  void setUpFor(const std::optional<Branch> &branch);

  QString title() const;
  QString name() const { return m_name; }
  void setName(const QString &name);

  Q_INVOKABLE void save();

Q_SIGNALS:
  void setUp();
  void nameChanged();

private:
  std::optional<QString> m_branchId;
  QString m_name;
};
