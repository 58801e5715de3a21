#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The texts every screen, receipt and report shows for amounts, dates and Pay IDs.
// English (United States) whatever the machine's locale; dates in the machine's local time.

// "SSP 1,234,567.89": the code unchanged, a blank, the amount.
QString formatMoney(const QString &currency, double amount);
// "#,##0.##": grouped by three, at most two decimals (none when whole), halves away from zero.
QString formatAmount(double amount);
// The sign of the amount as formatAmount writes it: -1, 0 or 1. An amount that rounds to 0 (or a
// negative zero, or NaN) has none, so no "−SSP 0" and no red zero.
int shownSign(double amount);
// "Jan 5, 2025"; "—" for none (or an invalid value).
QString formatDate(const std::optional<QDateTime> &when);
// "Jan 5, 2025 • 3:07 PM"; "—" for none (or an invalid value).
QString formatDateTime(const std::optional<QDateTime> &when);
// Seven digits (blanks ignored) as "123 4567"; anything else unchanged.
QString formatPayId(const QString &payId);

// The same texts for views: Format.money(code, amount), Format.date(when), ...
// A date that is undefined or null gives "—".
class Format : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
public:
  using QObject::QObject;

  Q_INVOKABLE QString money(const QString &currency, double amount) const { return formatMoney(currency, amount); }
  Q_INVOKABLE QString amount(double value) const { return formatAmount(value); }
  Q_INVOKABLE QString date(const QVariant &when) const { return formatDate(toDateTime(when)); }
  Q_INVOKABLE QString dateTime(const QVariant &when) const { return formatDateTime(toDateTime(when)); }
  Q_INVOKABLE QString payId(const QString &payId) const { return formatPayId(payId); }
  Q_INVOKABLE QString rate(double rate) const;
  // A server name on a card, a row or a title: one line, nothing hidden, isolated (see shownName).
  // Only for showing: a form keeps the name as the server sent it.
  Q_INVOKABLE QString shownName(const QString &name) const;

private:
  static std::optional<QDateTime> toDateTime(const QVariant &v);
};
