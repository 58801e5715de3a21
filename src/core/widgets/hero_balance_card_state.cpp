#include "hero_balance_card_state.h"

#include <QVariantMap>

void HeroBalanceCardState::setAmount(const QString &a) {
  if (a == m_amount) return;
  m_amount = a;
  Q_EMIT valuesChanged();
}

// a silent reload hands over equal lines every few seconds: the card's rows are rebuilt only
// when they change
void HeroBalanceCardState::setLines(const QList<CurrencyAmount> &l) {
  if (l == m_lines) return;
  m_lines = l;
  Q_EMIT valuesChanged();
}

void HeroBalanceCardState::setHideable(bool h) {
  if (h == m_hideable) return;
  m_hideable = h;
  Q_EMIT valuesChanged();
}

void HeroBalanceCardState::setGradient(const QVariantList &g) {
  if (g == m_gradient) return;
  m_gradient = g;
  Q_EMIT valuesChanged();
}

QString HeroBalanceCardState::shownAmount() const { return hidden() ? QString::fromUtf8(mask) : m_amount; }

QList<CurrencyAmount> HeroBalanceCardState::shownLines() const {
  if (!hidden()) return m_lines;
  QList<CurrencyAmount> out;
  for (const CurrencyAmount &line : m_lines) out << CurrencyAmount{line.currency, QString::fromUtf8(mask)};
  return out;
}

QVariantList HeroBalanceCardState::gradientStops() const {
  QList<QColor> colours;
  for (const QVariant &v : m_gradient) {
    const QColor c = v.value<QColor>();
    if (c.isValid()) colours << c;
  }
  if (colours.isEmpty()) colours << QColor(0xFF0058D0);
  if (colours.size() == 1) colours << colours.first();
  QVariantList out;
  const int n = colours.size();
  for (int i = 0; i < n; ++i)
    out << QVariantMap{{QStringLiteral("position"), double(i) / (n - 1)}, {QStringLiteral("color"), colours.at(i)}};
  return out;
}

void HeroBalanceCardState::toggleHidden() {
  m_hidden = !m_hidden;
  Q_EMIT valuesChanged();
}

#include "moc_hero_balance_card_state.cpp"
