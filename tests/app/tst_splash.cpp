#include "app/splash_screen_state.h"

#include <QtTest>

#include <cmath>

namespace {
std::array<qreal, SplashScreenState::tileCount> filled(qreal v) {
  std::array<qreal, SplashScreenState::tileCount> a;
  a.fill(v);
  return a;
}
}  // namespace

class TestSplash : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void startPlaces() {
    // every tile starts 80 to 180 away, outwards from the centre, turned by at most 45°
    SplashScreenState nearest(filled(0), filled(0));
    SplashScreenState farthest(filled(0.999999), filled(0.999999));
    for (int i = 0; i < SplashScreenState::tileCount; ++i) {
      const QPointF n = nearest.scatter(i), f = farthest.scatter(i);
      QVERIFY(std::abs(std::hypot(n.x(), n.y()) - 80) < 0.5);  // the centre offset of 0.001 shortens it a little
      QVERIFY(std::abs(std::hypot(f.x(), f.y()) - 180) < 0.5);
      const qreal dx = i % 4 - 1.5, dy = i / 4 - 1.5;
      QVERIFY(n.x() * dx > 0 && n.y() * dy > 0);
      QVERIFY(std::abs(nearest.startRotation(i) + M_PI / 4) < 1e-9);
      QVERIFY(std::abs(farthest.startRotation(i) - M_PI / 4) < 1e-5);
    }
    // two unseeded starts scatter differently
    SplashScreenState a, b;
    bool differ = false;
    for (int i = 0; i < SplashScreenState::tileCount; ++i) differ |= a.scatter(i) != b.scatter(i);
    QVERIFY(differ);
  }

  void theEnds() {
    SplashScreenState s(filled(0.5), filled(0.8));
    s.setProgress(0);
    for (int i = 0; i < SplashScreenState::tileCount; ++i) {
      const auto tile = s.tile(i);
      QCOMPARE(tile.opacity, 0.0);
      QCOMPARE(tile.offset, s.scatter(i));
      QVERIFY(tile.rotationDeg != 0);
    }
    QCOMPARE(s.wordmarkOpacity(), 0.0);
    QCOMPARE(s.wordmarkOffset(), 10.0);
    QVERIFY(!s.spinnerShown());

    s.setProgress(1);
    for (int i = 0; i < SplashScreenState::tileCount; ++i) {
      const auto tile = s.tile(i);
      QCOMPARE(tile.opacity, 1.0);
      QCOMPARE(tile.offset, QPointF(0, 0));
      QCOMPARE(tile.rotationDeg, 0.0);
    }
    QCOMPARE(s.wordmarkOpacity(), 1.0);
    QCOMPARE(s.wordmarkOffset(), 0.0);
    QVERIFY(s.spinnerShown());
  }

  void tilesFlyInOneAfterAnother() {
    SplashScreenState s(filled(0.5), filled(0.5));
    // the last tile starts at 0.46875: still invisible just before, while the first is well on
    s.setProgress(0.46);
    QCOMPARE(s.tile(15).opacity, 0.0);
    QVERIFY(s.tile(0).opacity > 0.9);
    // the movement overshoots on the way and is held at its place, never beyond
    for (qreal t = 0; t <= 1.0; t += 0.01) {
      s.setProgress(t);
      for (int i = 0; i < SplashScreenState::tileCount; ++i) {
        const QPointF o = s.tile(i).offset, start = s.scatter(i);
        QVERIFY(o.x() * start.x() >= -1e-9);
      }
    }
    s.setProgress(0.84);
    QVERIFY(!s.spinnerShown());
    s.setProgress(0.85);
    QVERIFY(s.spinnerShown());
  }

  void curves_data() {
    QTest::addColumn<qreal>("x");
    QTest::addColumn<qreal>("easeOut");
    QTest::newRow("start") << 0.0 << 0.0;
    QTest::newRow("half") << 0.5 << 0.6836;
    QTest::newRow("end") << 1.0 << 1.0;
  }
  void curves() {
    QFETCH(qreal, x);
    QFETCH(qreal, easeOut);
    QVERIFY(std::abs(SplashScreenState::easeOut(x) - easeOut) < 0.01);
    // the back curve overshoots past 1 before settling
    QVERIFY(SplashScreenState::easeOutBack(0.6) > 1.0);
    QCOMPARE(SplashScreenState::interval(0.3, 0.55, 1, &SplashScreenState::easeOut), 0.0);
    QCOMPARE(SplashScreenState::interval(0.7, 0.2, 0.6, &SplashScreenState::easeOutBack), 1.0);
  }
};

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
