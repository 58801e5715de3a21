#pragma once

#include "core/screen/sheet_state.h"
#include "core/utils/shown_text.h"
#include "models/merchant.h"

#include <QString>
#include <QStringList>

#include <optional>

// A typed commission rate: empty is 0; otherwise a decimal number from 0 to 100, both included.
std::optional<double> commissionRateFrom(const QString &typed);

// Edits a linked shop's commission rate and active flag; the shop's ticket flag goes back unchanged.
class EditMerchantSheetState : public SheetState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString title READ title NOTIFY setUp)
  Q_PROPERTY(QString commission READ commission WRITE setCommission NOTIFY formChanged)
  Q_PROPERTY(bool isActive READ isActive WRITE setActive NOTIFY formChanged)
public:
  explicit EditMerchantSheetState(QObject *parent = nullptr);
  // The kind of its request and what its unknown outcome says, here and on the shops page.
  static QString outcomeKind();
  static QString unknownText();

  void setUpFor(const Merchant &merchant);

  QString title() const { return QStringLiteral("Edit ") + shownName(m_merchant.name) + QStringLiteral("'s Registration"); }
  QString commission() const { return m_commission; }
  void setCommission(const QString &text);
  bool isActive() const { return m_active; }
  void setActive(bool active);

  Q_INVOKABLE void save();

Q_SIGNALS:
  void setUp();
  void formChanged();

private:
  Merchant m_merchant;
  QString m_commission;
  bool m_active = true;
};

// Asks to link a shop by its Pay ID, on behalf of a person whose identity and ID photo go along.
class LinkBusinessSheetState : public SheetState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString payId MEMBER m_payId NOTIFY formChanged)
  Q_PROPERTY(QString commission MEMBER m_commission NOTIFY formChanged)
  Q_PROPERTY(QString fullName MEMBER m_fullName NOTIFY formChanged)
  Q_PROPERTY(QString phone MEMBER m_phone NOTIFY formChanged)
  Q_PROPERTY(QString idNumber MEMBER m_idNumber NOTIFY formChanged)
  Q_PROPERTY(QString idType READ idType WRITE setIdType NOTIFY formChanged)
  Q_PROPERTY(QStringList idTypes READ idTypes CONSTANT)
  Q_PROPERTY(bool hasPhoto READ hasPhoto NOTIFY photoChanged)
  // the picked file as a local URL, for the preview
  Q_PROPERTY(QString photoUrl READ photoUrl NOTIFY photoChanged)
public:
  explicit LinkBusinessSheetState(QObject *parent = nullptr);
  static QString outcomeKind();
  static QString unknownText();

  static QStringList idTypes() { return {QStringLiteral("National ID"), QStringLiteral("Passport"), QStringLiteral("Driving License")}; }
  QString idType() const { return m_idType; }
  // No choice falls back to "National ID".
  void setIdType(const QString &type);
  bool hasPhoto() const { return m_photo.has_value(); }
  QString photoUrl() const;

  // Either row of the source choice: one image; a dismissed picker keeps the earlier photo.
  Q_INVOKABLE void pickIdPhoto();
  Q_INVOKABLE void save();

  // The first check that fails, in the order the form reads; none when all pass.
  std::optional<QString> firstProblem() const;

Q_SIGNALS:
  void formChanged();
  void photoChanged();

private:
  QCoro::Task<> pick();
  QCoro::Task<> send(double rate);

  QString m_payId;
  QString m_commission;
  QString m_fullName;
  QString m_phone;
  QString m_idNumber;
  QString m_idType = QStringLiteral("National ID");
  std::optional<QString> m_photo;
  bool m_picking = false;
};
