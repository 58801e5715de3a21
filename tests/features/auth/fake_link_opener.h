#pragma once

#include "core/platform/link_opener.h"

#include <qcoro/qcorotimer.h>

#include <QList>
#include <QTimer>

#include <stdexcept>

// Records what it was asked to open and answers as told; with `hold` it answers once release
// fires (start it with a short interval).
class FakeLinkOpener : public LinkOpener {
public:
  bool answer = true;
  bool hold = false;
  bool raise = false;
  QList<QUrl> opened;
  QTimer release;

  FakeLinkOpener() { release.setSingleShot(true); }

  QCoro::Task<bool> open(QUrl url) override {
    opened << url;
    if (raise) throw std::runtime_error("platform call failed");
    if (hold) {
      // waits on the timer itself: its timeout signal carries a private argument that QCoro's
      // signal awaiter binds through a null pointer
      if (!release.isActive()) release.start(std::chrono::hours(1));
      co_await release;
    }
    co_return answer;
  }
};
