#include "core/utils/boot_clock.h"

#include <windows.h>

std::chrono::nanoseconds timeSinceBoot() {
  // the tick count goes on through sleep and hibernation (the unbiased interrupt time does not)
  return std::chrono::milliseconds(GetTickCount64());
}
