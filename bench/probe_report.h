#pragma once

// What a probed process prints once its page is on screen: the system-wide monotonic clock at
// that frame (the parent took the same clock before starting it) and the peak resident memory.

#include <cstdio>
#include <ctime>

#include <sys/resource.h>

inline long long monotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

inline long peakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;  // kilobytes on Linux
}

inline double cpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// The moments of a start: main entered, the root window loaded, the first frame, the page's frame.
struct StartMarks {
  long long mainNs = 0, loadedNs = 0, firstFrameNs = 0, pageFrameNs = 0;
};

inline void reportFrame(const char *what, const StartMarks &m) {
  std::printf("PROBE %s main_ns=%lld loaded_ns=%lld first_frame_ns=%lld page_frame_ns=%lld peak_rss_kb=%ld cpu_ms=%.1f\n", what, m.mainNs,
              m.loadedNs, m.firstFrameNs, m.pageFrameNs, peakRssKb(), cpuMs());
  std::fflush(stdout);
}
