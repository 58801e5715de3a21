#pragma once

#include "link_opener.h"

#include <qcoro/qcorosignal.h>

#include <QList>
#include <QTimer>

#include <stdexcept>

// Records what it was asked to open and answers as told; with `hold` it answers once release fires.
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
    if (hold) co_await qCoro(&release, &QTimer::timeout);
    co_return answer;
  }
};
