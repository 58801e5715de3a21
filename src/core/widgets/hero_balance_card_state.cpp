/*
 * Holds a balance and its gradient and works out what the card draws from them. The setters and
 * the toggle store a value and emit one shared signal; masked texts, stops and shades are computed
 * afresh on each read, so nothing derived can go stale. Colours run from the stored gradient
 * through `gradientStops` and `colours` into the contrast checks that choose the shades.
 */
#include "core/widgets/hero_balance_card_state.h"

#include "core/theme/text_shade.h"

#include <algorithm>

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

namespace {

const QColor heroWhite(0xFF, 0xFF, 0xFF);

QColor at(const QColor &top, double alpha, const QColor &below) {
  QColor t = top;
  t.setAlphaF(float(alpha));
  return textshade::over(t, below);
}

// The least shade, in steps of 5 %, under which white reads (4.5:1) on each of `surfaces`.
double shadeFor(const QList<QColor> &surfaces) {
  // An integer counter reaches 1.0 itself, where the surface is fully black and white reads on it.
  for (int step = 0; step <= 20; ++step) {
    const double a = step * 0.05;
    const bool reads = std::all_of(surfaces.begin(), surfaces.end(),
                                   [a](const QColor &s) { return textshade::contrast(heroWhite, at(Qt::black, a, s)) >= 4.5; });
    if (reads) return a;
  }
  return 1;
}

}  // namespace

QList<QColor> HeroBalanceCardState::colours() const {
  QList<QColor> out;
  for (const QVariant &v : gradientStops()) out << v.toMap().value(QStringLiteral("color")).value<QColor>();
  return out;
}

double HeroBalanceCardState::textShade() const {
  // Never empty, since `gradientStops` yields at least two stops; `first` and `last` rely on that.
  const QList<QColor> all = colours();
  // the label and the subtitle stand in the first half of the card
  QColor middle = all.first();
  const QColor last = all.last();
  middle = QColor::fromRgbF((middle.redF() + last.redF()) / 2, (middle.greenF() + last.greenF()) / 2, (middle.blueF() + last.blueF()) / 2);
  return shadeFor({all.first(), middle});
}

bool HeroBalanceCardState::whiteFills() const {
  const QList<QColor> all = colours();
  // White at 16 % lightens a colour, so one on which bare white reads may still fail here.
  return std::all_of(all.begin(), all.end(), [](const QColor &c) { return textshade::contrast(heroWhite, at(heroWhite, 0.16, c)) >= 4.5; });
}

// Tested on the bare colours, as the black replaces the white fill; 0 can therefore also come back
// while `whiteFills` is false.
double HeroBalanceCardState::fillShade() const { return whiteFills() ? 0 : shadeFor(colours()); }

QVariantList HeroBalanceCardState::gradientStops() const {
  QList<QColor> colours;
  for (const QVariant &v : m_gradient) {
    const QColor c = v.value<QColor>();
    if (c.isValid()) colours << c;
  }
  if (colours.isEmpty()) colours << QColor(0xFF0058D0);
  // Two stops at least, or the division by n - 1 below would be by zero; three colours give 0, 0.5
  // and 1.
  if (colours.size() == 1) colours << colours.first();
  QVariantList out;
  const int n = colours.size();
  for (int i = 0; i < n; ++i)
    out << QVariantMap{{QStringLiteral("position"), double(i) / (n - 1)}, {QStringLiteral("color"), colours.at(i)}};
  return out;
}

void HeroBalanceCardState::toggleHidden() {
  // Flips even while `hideable` is false; it then shows once that turns true.
  m_hidden = !m_hidden;
  Q_EMIT valuesChanged();
}

#include "moc_hero_balance_card_state.cpp"
