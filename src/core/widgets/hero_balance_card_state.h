#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// One balance line of the hero card, as a screen state hands it to QML.
struct CurrencyAmount {
  Q_GADGET
  QML_VALUE_TYPE(currencyAmount)
  Q_PROPERTY(QString currency MEMBER currency)
  Q_PROPERTY(QString amount MEMBER amount)
public:
  QString currency;  // the code in the chip
  QString amount;    // shown unchanged
  bool operator==(const CurrencyAmount &) const = default;
};

// What the balance hero card shows. `lines` are already formatted; with lines the single amount
// is not used. The hidden flag belongs to the card, not to the values, so new values keep it.
class HeroBalanceCardState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString amount READ amount WRITE setAmount NOTIFY valuesChanged)
  Q_PROPERTY(QList<CurrencyAmount> lines READ lines WRITE setLines NOTIFY valuesChanged)
  Q_PROPERTY(bool hideable READ hideable WRITE setHideable NOTIFY valuesChanged)
  Q_PROPERTY(QVariantList gradient READ gradient WRITE setGradient NOTIFY valuesChanged)
  Q_PROPERTY(bool hidden READ hidden NOTIFY valuesChanged)
  Q_PROPERTY(bool usesLines READ usesLines NOTIFY valuesChanged)
  Q_PROPERTY(QString shownAmount READ shownAmount NOTIFY valuesChanged)
  Q_PROPERTY(QList<CurrencyAmount> shownLines READ shownLines NOTIFY valuesChanged)
  Q_PROPERTY(QVariantList gradientStops READ gradientStops NOTIFY valuesChanged)
  // The shade (black at this opacity) behind the label and the subtitle, where white alone does
  // not read on the middle of the gradient; 0 where it does.
  Q_PROPERTY(double textShade READ textShade NOTIFY valuesChanged)
  // Whether white text reads on the chips and buttons filled with white at 16 % over every colour
  // of the gradient; where it does not they take `fillShade` (black at that opacity) instead.
  Q_PROPERTY(bool whiteFills READ whiteFills NOTIFY valuesChanged)
  Q_PROPERTY(double fillShade READ fillShade NOTIFY valuesChanged)
public:
  static constexpr const char *mask = "••••••";

  using QObject::QObject;

  QString amount() const { return m_amount; }
  QList<CurrencyAmount> lines() const { return m_lines; }
  bool hideable() const { return m_hideable; }
  QVariantList gradient() const { return m_gradient; }
  void setAmount(const QString &a);
  void setLines(const QList<CurrencyAmount> &l);
  void setHideable(bool h);
  void setGradient(const QVariantList &g);

  // Masked only where the eye toggle is offered.
  bool hidden() const { return m_hideable && m_hidden; }
  bool usesLines() const { return !m_lines.isEmpty(); }
  QString shownAmount() const;
  // The lines, each amount masked while hidden; the currency never is.
  QList<CurrencyAmount> shownLines() const;
  // {position, color} from the top-left to the bottom-right corner; no readable colour gives the brand.
  QVariantList gradientStops() const;
  double textShade() const;
  bool whiteFills() const;
  double fillShade() const;

  Q_INVOKABLE void toggleHidden();

Q_SIGNALS:
  void valuesChanged();

private:
  QList<QColor> colours() const;

  QString m_amount;
  QList<CurrencyAmount> m_lines;
  bool m_hideable = false;
  bool m_hidden = false;
  QVariantList m_gradient;
};
