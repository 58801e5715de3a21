#pragma once

#include "core/screen/sheet_state.h"
#include "features/agents/agents_repository.h"
#include "models/agent.h"
#include "models/branch.h"

#include <QVariant>
#include <QVariantList>

#include <optional>

// Adds a staff account, or lets an administrator edit one (name, phone, role, branch, password).
class AgentFormSheetState : public SheetState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool isEdit READ isEdit NOTIFY setUp)
  Q_PROPERTY(QString title READ title NOTIFY setUp)
  Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY setUp)
  // name and phone: editable when adding and for an administrator
  Q_PROPERTY(bool fieldsEditable READ fieldsEditable NOTIFY setUp)
  Q_PROPERTY(bool showPassword READ showPassword NOTIFY setUp)
  Q_PROPERTY(QString passwordLabel READ passwordLabel NOTIFY setUp)
  // {value, label}; the branch list starts with "— No Branch —" (value null)
  Q_PROPERTY(QVariantList roleOptions READ roleOptions CONSTANT)
  Q_PROPERTY(QVariantList branchOptions READ branchOptions NOTIFY setUp)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
  Q_PROPERTY(QString phone MEMBER m_phone NOTIFY setUp)
  Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
  Q_PROPERTY(QString role MEMBER m_role NOTIFY setUp)
  Q_PROPERTY(QVariant branchId READ branchId WRITE setBranchId NOTIFY setUp)
  Q_PROPERTY(QString nameError READ nameError NOTIFY fieldErrorsChanged)
  Q_PROPERTY(QString passwordError READ passwordError NOTIFY fieldErrorsChanged)
  // The server took a change, though a later step of the same save may have been refused:
  // the page reloads whichever way the sheet closes.
  Q_PROPERTY(bool changedOnServer READ changedOnServer NOTIFY changedOnServerChanged)
public:
  explicit AgentFormSheetState(QObject *parent = nullptr);
  // The kind of its request and what its unknown outcome says, here and on the staff page.
  static QString outcomeKind();
  static QString unknownText();

  void setUpFor(const std::optional<Agent> &agent, const QList<Branch> &branches, bool admin);

  bool isEdit() const { return m_agentId.has_value(); }
  QString title() const;
  bool isAdmin() const { return m_admin; }
  bool fieldsEditable() const { return !isEdit() || m_admin; }
  bool showPassword() const { return !isEdit() || m_admin; }
  QString passwordLabel() const;
  static QVariantList roleOptions();
  QVariantList branchOptions() const { return m_branchOptions; }
  QString name() const { return m_name; }
  // typing clears the field's error
  void setName(const QString &v);
  QString password() const { return m_password; }
  void setPassword(const QString &v);
  QVariant branchId() const;
  void setBranchId(const QVariant &v);
  QString nameError() const { return m_nameError; }
  QString passwordError() const { return m_passwordError; }
  bool changedOnServer() const { return m_changedOnServer; }

  Q_INVOKABLE void save();

Q_SIGNALS:
  void setUp();
  void nameChanged();
  void passwordChanged();
  void fieldErrorsChanged();
  void changedOnServerChanged();

private:
  QCoro::Task<> saveEdit(AgentsRepository &repo, QString id, AgentsRepository::Changes changes, QString newPassword);

  std::optional<QString> m_agentId;
  bool m_admin = false;
  QVariantList m_branchOptions;
  QString m_name;
  QString m_phone;
  QString m_password;
  QString m_role = QStringLiteral("AGENT");
  std::optional<QString> m_branchId;
  QString m_nameError;
  QString m_passwordError;
  bool m_changedOnServer = false;
};
