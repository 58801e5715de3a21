/*
 * Draws a Pay ID as a QR card and saves, shares or prints it. Saving and sharing both go through
 * capturePng, which encodes the image from cardImage; printing passes the raw Pay ID, shop name
 * and logo to the printer service instead. Each action has its own busy flag, which refuses a
 * second run of the same action but leaves the other two available.
 */
#include "features/shop/pay_id_qr_screen_state.h"

#include "core/di/provider_container.h"
#include "core/platform/image_gallery.h"
#include "core/platform/share_sheet.h"
#include "core/printing/receipt_printer_service.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/formatters.h"
#include "core/widgets/qr_code_view.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <exception>

void PayIdQrScreenState::setPayId(const QString &v) {
  if (v == m_payId) return;
  m_payId = v;
  Q_EMIT inputsChanged();
}

void PayIdQrScreenState::setShopName(const QString &v) {
  if (v == m_shopName) return;
  m_shopName = v;
  Q_EMIT inputsChanged();
}

void PayIdQrScreenState::setLogo(const QString &v) {
  if (v == m_logo) return;
  m_logo = v;
  Q_EMIT inputsChanged();
}

QString PayIdQrScreenState::payIdText() const { return formatPayId(m_payId); }

QString PayIdQrScreenState::fileStem(const QString &payId) {
  QString safe;
  // Only ASCII letters and digits pass, so separators, spaces and accented letters are dropped:
  // "AB-12/3" gives "Zarvo-PayID-AB123".
  for (const QChar c : payId)
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
        (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
      safe += c;
  return QStringLiteral("Zarvo-PayID-") + safe;
}

QString PayIdQrScreenState::shareText(const QString &shopName, const QString &payId) {
  return shopName + QStringLiteral(" — Pay ID ") + formatPayId(payId);
}

QImage PayIdQrScreenState::cardImage(const QString &payId) {
  if (!QrCodeView::encodable(payId)) return {};
  // The code is asked for at 240 - 2 * 10 = 220 pixels on a card of 240 + 2 * 20 = 280. Drawn at
  // 20 + 10 = 30, it ends at 250 and leaves 30 white pixels on every side.
  const QImage code = QrCodeView::render(payId, codeSide - 2 * codeMargin, 0);
  const int side = codeSide + 2 * cardPadding;
  QImage card(side, side, QImage::Format_ARGB32);
  // A new QImage holds uninitialised pixels; clearing them keeps the corners outside the rounded
  // rectangle transparent.
  card.fill(Qt::transparent);
  QPainter p(&card);
  p.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath rounded;
  rounded.addRoundedRect(QRectF(0, 0, side, side), 16, 16);
  p.fillPath(rounded, Qt::white);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.drawImage(cardPadding + codeMargin, cardPadding + codeMargin, code);
  return card;
}

std::optional<QByteArray> PayIdQrScreenState::capturePng(const QString &payId) {
  const QImage card = cardImage(payId);
  if (card.isNull()) return std::nullopt;
  QByteArray png;
  QBuffer buffer(&png);
  // A buffer that won't open, a failed encode and empty output all count as no image, so callers
  // have a single failure to handle.
  if (!buffer.open(QIODevice::WriteOnly) || !card.save(&buffer, "PNG") || png.isEmpty()) return std::nullopt;
  return png;
}

void PayIdQrScreenState::save() {
  if (m_saving) return;
  start(runSave());
}

QCoro::Task<> PayIdQrScreenState::runSave() {
  // The page can be destroyed while the gallery is working, so members are touched after the wait
  // only if self is still set. The snack bar is looked up before the wait.
  QPointer<PayIdQrScreenState> self(this);
  auto &bar = container().read(snackBarProvider);
  m_saving = true;
  Q_EMIT busyChanged();
  bool saved = false;
  // Without an image the block is skipped, saved stays false and the user gets the same message as
  // for a failed write.
  if (const std::optional<QByteArray> png = capturePng(m_payId)) {
    try {
      co_await container().read(imageGalleryProvider).savePng(*png, fileStem(m_payId));
      saved = true;
    } catch (const std::exception &) {
      // told below, without the cause
    }
  }
  if (!self) co_return;
  bar.show(saved ? QStringLiteral("Saved to Photos") : QStringLiteral("Could not save QR code"));
  m_saving = false;
  Q_EMIT busyChanged();
}

void PayIdQrScreenState::share() {
  if (m_sharing) return;
  start(runShare());
}

QCoro::Task<> PayIdQrScreenState::runShare() {
  QPointer<PayIdQrScreenState> self(this);
  auto &bar = container().read(snackBarProvider);
  m_sharing = true;
  Q_EMIT busyChanged();
  bool shared = false;
  if (const std::optional<QByteArray> png = capturePng(m_payId)) {
    try {
      SharedFile file{*png, QStringLiteral("image/png"), fileStem(m_payId) + QStringLiteral(".png")};
      const QString text = shareText(m_shopName, m_payId);
      co_await container().read(shareSheetProvider).share(this, std::move(file), text);
      shared = true;
    } catch (const std::exception &) {
      // told below, without the cause
    }
  }
  if (!self) co_return;
  // Unlike saving, a share that completes shows no message; only a missing image or an exception
  // does.
  if (!shared) bar.show(QStringLiteral("Could not share QR code"));
  m_sharing = false;
  Q_EMIT busyChanged();
}

void PayIdQrScreenState::print(QObject *page) {
  if (m_printing) return;
  start(runPrint(page));
}

QCoro::Task<> PayIdQrScreenState::runPrint(QObject *pageObject) {
  QPointer<PayIdQrScreenState> self(this);
  QPointer<QObject> page(pageObject);
  auto &bar = container().read(snackBarProvider);
  m_printing = true;
  Q_EMIT busyChanged();
  // An empty logo name means the shop has none, and is passed on as no value rather than as an
  // empty string.
  const std::optional<QString> logo = m_logo.isEmpty() ? std::nullopt : std::optional<QString>(m_logo);
  const PrintResult result = co_await container().read(receiptPrinterServiceProvider).printPayIdQr(page, m_shopName, logo, m_payId);
  if (!self) co_return;
  m_printing = false;
  Q_EMIT busyChanged();
  // A cancelled print is the user's own choice and stays silent; other failures show the service's
  // error, or a general text when it gave none.
  if (!result.printed && !result.cancelled) bar.show(result.error.value_or(QStringLiteral("Could not print")));
}

#include "moc_pay_id_qr_screen_state.cpp"
