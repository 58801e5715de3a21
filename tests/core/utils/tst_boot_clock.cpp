#include "core/utils/clock.h"

#include <QtTest>

#include <time.h>

// The clock that measures time away counts the time the machine spent suspended: on Linux it is
// CLOCK_BOOTTIME (CLOCK_MONOTONIC stops in a suspend).
class TestBootClock : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void timeAwayCountsASuspend() {
    auto boottime = [] {
      timespec ts{};
      clock_gettime(CLOCK_BOOTTIME, &ts);
      return std::chrono::steady_clock::time_point(std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
    };
    const Clock clock;
    const auto before = boottime();
    const auto reading = clock.monotonic();
    const auto after = boottime();
    QVERIFY(before <= reading);
    QVERIFY(reading <= after);

    QTest::qWait(50);
    QVERIFY(clock.monotonic() - reading >= std::chrono::milliseconds(50));
  }
};

QTEST_MAIN(TestBootClock)
#include "tst_boot_clock.moc"
