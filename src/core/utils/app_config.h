#pragma once

#include <QString>
#include <QUrl>

#include <chrono>

// Fixed settings of the program. Tests shorten the intervals; the product never changes them.
struct Timing {
  using ms = std::chrono::milliseconds;
  ms requestTimeout{30000};    // without a byte moving
  ms requestDeadline{120000};  // the whole request, however steadily it trickles
  ms splashDelay{1400};
  ms arrivalPoll{30000};
  ms unreadPoll{20000};
  ms silentReload{20000};
  ms chatThreadPoll{3000};
  ms recordingTick{1000};
  ms idleStaff{3600 * 1000};
  ms idleStrict{300 * 1000};
  ms backgroundLimit{180 * 1000};
  ms resendCooldown{60000};
  ms countdownTick{1000};
  ms printerConnect{10000};
  ms logoDownload{15000};
  ms bannerHold{4000};
  ms biometricCheck{400};
  // how long after the press that opened it what has just appeared (a summary, a PIN dialog, a
  // result's next action) takes no confirming key, unless the person types in it: past the
  // slowest second tap of a double press (400 ms), short of a summary read and confirmed
  ms keyMoment{450};
  // how long a control that came under the still pointer unseen takes no click: longer than a
  // double click, and than a row's wait for its list to move up after its action
  ms pointerMoment{1000};
};

// What one answer may hold: generous for real data, small enough that no server can fill the
// client's memory or its stack.
struct ReplyLimits {
  qint64 apiBytes = 32LL * 1024 * 1024;
  qint64 downloadBytes = 50LL * 1024 * 1024;
  int depth = 128;  // arrays and objects inside one another
};

struct AppConfig {
  // Server base address without a trailing slash.
  QString serverBase;
  Timing timing;
  ReplyLimits limits;

  QString apiBase() const { return serverBase + QStringLiteral("/api"); }
  // Addresses of uploaded files; the name is encoded as one segment. A name that cannot be one
  // file of the folder ("", ".", "..") has no address: an empty QUrl, never an exception.
  QUrl logoUrl(const QString &fileName) const;
  QUrl kycPhotoUrl(const QString &fileName) const;
  // A chat attachment's stored path: each of its segments encoded on its own (the same rule).
  QUrl uploadUrl(const QString &storedPath) const;

  // The build's server address, or KELDA_SERVER_URL when set to a usable address.
  static AppConfig fromEnvironment();
  // https anywhere; plain http only to this machine (tests and the demo).
  static bool acceptableServerBase(const QString &base);
  // The same rule for an address the client is sent on to (a download's redirect).
  static bool acceptableAddress(const QUrl &url);
};
