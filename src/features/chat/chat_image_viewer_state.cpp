/*
 * Saves the picture at the current URL to the device's gallery and closes the viewer through the
 * router. One save runs at a time: save() starts runSave() only while the saving flag is down, and
 * the coroutine raises the flag before its first wait and lowers it after the outcome has been
 * announced. The object may be destroyed during a wait, so the coroutine checks its QPointer
 * before it touches members again.
 */
#include "features/chat/chat_image_viewer_state.h"

#include "core/api/api_client.h"
#include "core/di/core_providers.h"
#include "core/platform/bounded_image.h"
#include "core/platform/image_gallery.h"
#include "core/router/router.h"
#include "core/screen/snack_bar_service.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <stdexcept>

void ChatImageViewerState::setUrl(const QString &url) {
  if (url == m_url) return;
  m_url = url;
  Q_EMIT urlChanged();
}

void ChatImageViewerState::setSaving(bool v) {
  if (v == m_saving) return;
  m_saving = v;
  Q_EMIT savingChanged();
}

void ChatImageViewerState::save() {
  if (m_saving) return;
  start(runSave());
}

void ChatImageViewerState::close() { container().read(routerProvider).pop(); }

QCoro::Task<> ChatImageViewerState::runSave() {
  QPointer<ChatImageViewerState> self(this);
  setSaving(true);
  // Stays false on every throw and turns true only once the gallery's task has finished without
  // one, so the single message below covers both outcomes.
  bool saved = false;
  try {
    // Read once here: a setUrl() during the download does not change which picture is saved.
    const QUrl url(m_url);
    auto download = container().read(plainHttpClientProvider).fetchBytes(url, container().read(appConfigProvider).timing.logoDownload);
    const QByteArray bytes = co_await std::move(download);
    // a viewer closed meanwhile drops the save
    if (!self) co_return;
    if (bytes.isEmpty()) throw std::runtime_error("the download had no body");
    // the gallery keeps PNG; a JPEG or GIF is turned into one
    const QImage image = readBoundedImage(bytes);
    if (image.isNull()) throw std::runtime_error("the download is not a picture");
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!image.save(&out, "PNG")) throw std::runtime_error("the picture could not be encoded");
    const qint64 ms = container().read(clockProvider).now().toMSecsSinceEpoch();
    const QString name = QStringLiteral("zarvo-chat-") + QString::number(ms);
    auto kept = container().read(imageGalleryProvider).savePng(png, name);
    co_await std::move(kept);
    saved = true;
  } catch (...) {
    // every failure reads the same
  }
  if (!self) co_return;
  container()
      .read(snackBarProvider)
      .show(saved ? QStringLiteral("Image saved") : QStringLiteral("Could not save image"), std::chrono::seconds(4));
  setSaving(false);
}

#include "moc_chat_image_viewer_state.cpp"
