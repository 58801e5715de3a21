/*
 * Works out where the splash tiles and the wordmark stand for one progress value from 0 to 1.
 * Construction fixes a scatter offset and a turn for each tile, drawn at random or passed in.
 * After that setProgress() moves the animation and signals the change, and the getters recompute
 * their values from the stored progress through interval() and the easing curves. No timer runs
 * here, so the caller drives the progress.
 */
#include "app/splash_screen_state.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// y of the cubic Bézier through (0,0), (x1,y1), (x2,y2), (1,1) at the given x.
qreal cubicBezier(qreal x, qreal x1, qreal y1, qreal x2, qreal y2) {
  auto at = [](qreal s, qreal a, qreal b) { return 3 * (1 - s) * (1 - s) * s * a + 3 * (1 - s) * s * s * b + s * s * s; };
  // Bisection needs both x1 and x2 within 0 to 1; 40 halvings narrow s to about 1e-12.
  qreal lo = 0, hi = 1, s = x;
  // x(s) rises monotonically for these curves: bisect
  for (int i = 0; i < 40; ++i) {
    s = (lo + hi) / 2;
    if (at(s, x1, x2) < x)
      lo = s;
    else
      hi = s;
  }
  return at(s, y1, y2);
}
qreal clamp01(qreal x) { return std::clamp<qreal>(x, 0, 1); }
}  // namespace

qreal SplashScreenState::easeOut(qreal x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  return cubicBezier(x, 0.0, 0.0, 0.58, 1.0);
}

qreal SplashScreenState::easeOutBack(qreal x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  return cubicBezier(x, 0.175, 0.885, 0.32, 1.275);
}

qreal SplashScreenState::interval(qreal t, qreal begin, qreal end, qreal (*curve)(qreal)) {
  if (t <= begin) return 0;
  if (t >= end) return 1;
  // easeOutBack rises above 1 near its end; the clamp cuts that off, so a tile never passes its
  // place.
  return clamp01(curve((t - begin) / (end - begin)));
}

SplashScreenState::SplashScreenState(QObject *parent) : QObject(parent) {
  std::array<qreal, tileCount> u{}, v{};
  QRandomGenerator *random = QRandomGenerator::global();
  for (int i = 0; i < tileCount; ++i) {
    u[i] = random->generateDouble();
    v[i] = random->generateDouble();
  }
  place(u, v);
}

SplashScreenState::SplashScreenState(const std::array<qreal, tileCount> &u, const std::array<qreal, tileCount> &v, QObject *parent)
    : QObject(parent) {
  place(u, v);
}

void SplashScreenState::place(const std::array<qreal, tileCount> &u, const std::array<qreal, tileCount> &v) {
  for (int i = 0; i < tileCount; ++i) {
    // Offsets from the centre of a four-column grid: tile 0 gets (-1.5, -1.5) and flies out up and
    // left, 80 to 180 units away, turned at most 45 degrees either way.
    const qreal dx = i % 4 - 1.5, dy = i / 4 - 1.5;
    const qreal len = std::sqrt(dx * dx + dy * dy) + 0.001;
    const qreal distance = 80 + 100 * u[i];
    m_scatter[i] = QPointF(dx / len * distance, dy / len * distance);
    m_rotations[i] = (v[i] - 0.5) * std::numbers::pi / 2;
  }
}

void SplashScreenState::setProgress(qreal t) {
  t = clamp01(t);
  // qFuzzyCompare is relative and useless near 0, hence the 1 added to both sides.
  if (qFuzzyCompare(t + 1, m_t + 1)) return;
  m_t = t;
  Q_EMIT progressChanged();
}

SplashScreenState::Tile SplashScreenState::tile(int i) const {
  // Starts are staggered over the first half: a tile with start 0.25 is opaque at 0.55 and in
  // place at 0.75.
  const qreal start = qreal(i) / tileCount * 0.5;
  const qreal m = interval(m_t, start, std::min<qreal>(start + 0.5, 1), &easeOutBack);
  const qreal o = interval(m_t, start, std::min<qreal>(start + 0.3, 1), &easeOut);
  return Tile{m_scatter[i] * (1 - m), m_rotations[i] * (1 - m) * 180 / std::numbers::pi, o};
}

QVariantList SplashScreenState::tiles() const {
  QVariantList out;
  for (int i = 0; i < tileCount; ++i) {
    const Tile t = tile(i);
    out.append(QVariantMap{{QStringLiteral("column"), i % 4},
                           {QStringLiteral("row"), i / 4},
                           {QStringLiteral("dx"), t.offset.x()},
                           {QStringLiteral("dy"), t.offset.y()},
                           {QStringLiteral("rotation"), t.rotationDeg},
                           {QStringLiteral("opacity"), t.opacity}});
  }
  return out;
}

qreal SplashScreenState::wordmarkOpacity() const { return interval(m_t, 0.55, 1, &easeOut); }

// Slides from 10 to 0 as the wordmark fades in.
qreal SplashScreenState::wordmarkOffset() const { return (1 - wordmarkOpacity()) * 10; }

#include "moc_splash_screen_state.cpp"
