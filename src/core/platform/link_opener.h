#pragma once

#include "core/di/provider_container.h"

#include <qcoro/qcorotask.h>

#include <QUrl>

// Hands web and mail addresses to the system's default handler.
class LinkOpener {
public:
  virtual ~LinkOpener() = default;
  // Whether the system found a handler for the address.
  virtual QCoro::Task<bool> open(QUrl url) = 0;
};

class DesktopLinkOpener : public LinkOpener {
public:
  QCoro::Task<bool> open(QUrl url) override;
};

extern const Provider<LinkOpener> linkOpenerProvider;
