/*
 * Fetches an image by URL, decodes it and paints it cropped to cover the item, with rounded
 * corners when a radius is set. Loads go through `reload`, which drops the old picture, sets the
 * status and starts `fetch` for a usable URL. Each reload takes a new ticket, and a fetch that
 * comes back with an older one changes nothing.
 */
#include "core/widgets/plain_image.h"

#include "core/api/api_client.h"
#include "core/api/uncaught_error.h"
#include "core/di/core_providers.h"
#include "core/di/provider_container.h"
#include "core/di/qml_container.h"
#include "core/platform/bounded_image.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>

PlainImage::PlainImage(QQuickItem *parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void PlainImage::setSource(const QUrl &url) {
  if (url == m_source) return;
  m_source = url;
  Q_EMIT sourceChanged();
  // Until the item is complete the source is only stored; `componentComplete` then does the first
  // load, once.
  if (isComponentComplete()) reload();
}

void PlainImage::setRadius(qreal r) {
  if (qFuzzyCompare(r, m_radius)) return;
  m_radius = r;
  Q_EMIT radiusChanged();
  update();
}

void PlainImage::componentComplete() {
  QQuickPaintedItem::componentComplete();
  reload();
}

void PlainImage::setStatus(Status s) {
  if (s == m_status) return;
  m_status = s;
  Q_EMIT statusChanged();
}

void PlainImage::reload() {
  // Raised even when the new source is empty or invalid, so a fetch still running cannot bring the
  // old picture back.
  const quint64 ticket = ++m_ticket;
  m_image = QImage();
  update();
  if (m_source.isEmpty()) {
    setStatus(Null);
    return;
  }
  if (!m_source.isValid()) {
    setStatus(Error);
    return;
  }
  setStatus(Loading);
  uncaught::runGuarded(fetch(m_source, ticket));
}

QCoro::Task<> PlainImage::fetch(QUrl url, quint64 ticket) {
  QPointer<PlainImage> self(this);
  ProviderContainer *c = m_container ? m_container : containerOf(this);
  if (!c) {
    setStatus(Error);
    co_return;
  }
  QImage decoded;
  try {
    const QByteArray bytes = co_await c->read(plainHttpClientProvider).fetchBytes(url, c->read(appConfigProvider).timing.requestTimeout);
    decoded = decode(bytes);
  } catch (const ApiException &) {
    // shown as the failed-image placeholder
  }
  // `self` comes first, as `m_ticket` cannot be read once the item is gone. After an ApiException
  // `decoded` is still null, which becomes Error below.
  if (!self || ticket != m_ticket) co_return;
  m_image = std::move(decoded);
  setStatus(m_image.isNull() ? Error : Ready);
  update();
}

QImage PlainImage::decode(const QByteArray &bytes, int maxSide) { return readBoundedImage(bytes, maxSide); }

QRectF PlainImage::coverRect(const QSizeF &image, const QSizeF &target) {
  if (image.isEmpty() || target.isEmpty()) return {};
  // The larger ratio makes the image cover both sides. A 400x200 image in a 100x100 target has
  // ratios 0.25 and 0.5; at 0.5 the part shown is 200x200, starting 100 from the left and 0 from
  // the top.
  const qreal scale = std::max(target.width() / image.width(), target.height() / image.height());
  const QSizeF shown(target.width() / scale, target.height() / scale);
  return {QPointF((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2), shown};
}

void PlainImage::paint(QPainter *painter) {
  if (m_image.isNull() || width() <= 0 || height() <= 0) return;
  const QRectF target(0, 0, width(), height());
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  if (m_radius > 0) {
    QPainterPath clip;
    clip.addRoundedRect(target, m_radius, m_radius);
    painter->setClipPath(clip);
  }
  painter->drawImage(target, m_image, coverRect(QSizeF(m_image.size()), target.size()));
}

#include "moc_plain_image.cpp"
