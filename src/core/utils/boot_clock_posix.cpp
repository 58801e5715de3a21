#include "core/utils/boot_clock.h"

#include <time.h>

std::chrono::nanoseconds timeSinceBoot() {
  timespec ts{};
#ifdef CLOCK_BOOTTIME
  // CLOCK_MONOTONIC stops while Linux is suspended; CLOCK_BOOTTIME goes on
  clock_gettime(CLOCK_BOOTTIME, &ts);
#else
  clock_gettime(CLOCK_MONOTONIC, &ts);
#endif
  return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}
