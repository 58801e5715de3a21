#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// One balance line of the hero card, as a screen state hands it to QML.
struct CurrencyAmount {
  QString currency;  // the code in the chip
  QString amount;    // shown unchanged
  QVariantMap toMap() const { return {{QStringLiteral("currency"), currency}, {QStringLiteral("amount"), amount}}; }
};

// What the balance hero card shows. `lines` are maps {currency, amount} (both texts, already
// formatted); with lines the single amount is not used. The hidden flag belongs to the card, not
// to the values, so new values keep it.
class HeroBalanceCardState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString amount READ amount WRITE setAmount NOTIFY valuesChanged)
  Q_PROPERTY(QVariantList lines READ lines WRITE setLines NOTIFY valuesChanged)
  Q_PROPERTY(bool hideable READ hideable WRITE setHideable NOTIFY valuesChanged)
  Q_PROPERTY(QVariantList gradient READ gradient WRITE setGradient NOTIFY valuesChanged)
  Q_PROPERTY(bool hidden READ hidden NOTIFY valuesChanged)
  Q_PROPERTY(bool usesLines READ usesLines NOTIFY valuesChanged)
  Q_PROPERTY(QString shownAmount READ shownAmount NOTIFY valuesChanged)
  Q_PROPERTY(QVariantList shownLines READ shownLines NOTIFY valuesChanged)
  Q_PROPERTY(QVariantList gradientStops READ gradientStops NOTIFY valuesChanged)
public:
  static constexpr const char *mask = "••••••";

  using QObject::QObject;

  QString amount() const { return m_amount; }
  QVariantList lines() const { return m_lines; }
  bool hideable() const { return m_hideable; }
  QVariantList gradient() const { return m_gradient; }
  void setAmount(const QString &a);
  void setLines(const QVariantList &l);
  void setHideable(bool h);
  void setGradient(const QVariantList &g);

  // Masked only where the eye toggle is offered.
  bool hidden() const { return m_hideable && m_hidden; }
  bool usesLines() const { return !m_lines.isEmpty(); }
  QString shownAmount() const;
  // {currency, amount} per line, the amount masked while hidden; the currency never is.
  QVariantList shownLines() const;
  // {position, color} from the top-left to the bottom-right corner; no readable colour gives the brand.
  QVariantList gradientStops() const;

  Q_INVOKABLE void toggleHidden();

Q_SIGNALS:
  void valuesChanged();

private:
  QString m_amount;
  QVariantList m_lines;
  bool m_hideable = false;
  bool m_hidden = false;
  QVariantList m_gradient;
};
