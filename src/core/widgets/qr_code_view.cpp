/*
 * Turns text into a square grid of dark and light modules and paints it. A new text is encoded
 * once and its grid kept, so a repaint or a changed margin only draws again. The static helpers
 * encode afresh on each call and leave no state behind. A grid of size 0 stands for "no code" and
 * comes out as a plain white area.
 */
#include "core/widgets/qr_code_view.h"

#include <qrcodegen.hpp>

#include <QPainter>

#include <cmath>

namespace {

struct Modules {
  int size = 0;
  std::vector<bool> dark;
};

Modules encode(const QString &text) {
  if (text.isEmpty()) return {};
  try {
    const QByteArray utf8 = text.toUtf8();
    const auto segments = qrcodegen::QrSegment::makeSegments(utf8.constData());
    // no boost of the level: L as asked, the version the text needs
    const auto qr = qrcodegen::QrCode::encodeSegments(segments, qrcodegen::QrCode::Ecc::LOW, 1, 40, -1, false);
    Modules m;
    m.size = qr.getSize();
    m.dark.resize(size_t(m.size) * size_t(m.size));
    for (int y = 0; y < m.size; ++y)
      for (int x = 0; x < m.size; ++x) m.dark[size_t(y) * size_t(m.size) + size_t(x)] = qr.getModule(x, y);
    return m;
  } catch (const std::exception &) {
    return {};  // longer than the largest version holds
  }
}

void draw(QPainter &p, const QRectF &area, int size, const std::vector<bool> &dark, int margin) {
  p.fillRect(area, Qt::white);
  if (size <= 0) return;
  // The margin counts on both sides: 21 modules with a margin of 2 make 25, so in a 200 by 200
  // area each module is 8 wide and the code starts at 16, 16.
  const int total = size + 2 * std::max(0, margin);
  const double side = std::min(area.width(), area.height());
  const double unit = side / total;
  const QPointF origin(area.x() + (area.width() - side) / 2 + std::max(0, margin) * unit,
                       area.y() + (area.height() - side) / 2 + std::max(0, margin) * unit);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      if (!dark[size_t(y) * size_t(size) + size_t(x)]) continue;
      // whole-pixel edges, so neighbouring modules leave no hairline gaps
      const double x0 = std::floor(origin.x() + x * unit), y0 = std::floor(origin.y() + y * unit);
      // The far edge uses the same formula as the next module's near edge, so both round to the
      // same pixel. With an origin of 0 and a unit of 7.5 the edges fall at 0, 7, 15 and 22, and
      // the widths vary between 7 and 8.
      const double x1 = std::floor(origin.x() + (x + 1) * unit), y1 = std::floor(origin.y() + (y + 1) * unit);
      p.drawRect(QRectF(x0, y0, x1 - x0, y1 - y0));
    }
}

}  // namespace

QrCodeView::QrCodeView(QQuickItem *parent) : QQuickPaintedItem(parent) {
  setAntialiasing(false);
  setImplicitSize(200, 200);
}

void QrCodeView::setText(const QString &text) {
  if (m_text == text) return;
  m_text = text;
  Modules m = encode(text);
  // Size and modules change together and before the signal, because `valid` reads the size and is
  // notified by textChanged.
  m_size = m.size;
  m_modules = std::move(m.dark);
  Q_EMIT textChanged();
  update();
}

void QrCodeView::setMargin(int m) {
  if (m_margin == m) return;
  m_margin = m;
  Q_EMIT marginChanged();
  update();
}

void QrCodeView::paint(QPainter *painter) {
  painter->setRenderHint(QPainter::Antialiasing, false);
  draw(*painter, QRectF(0, 0, width(), height()), m_size, m_modules, m_margin);
}

bool QrCodeView::encodable(const QString &text) { return encode(text).size > 0; }

QImage QrCodeView::render(const QString &text, int pixels, int margin) {
  // The new image's pixels are uninitialised until draw fills the whole area white, which it does
  // even without a code.
  QImage image(pixels, pixels, QImage::Format_RGB32);
  QPainter p(&image);
  const Modules m = encode(text);
  draw(p, QRectF(0, 0, pixels, pixels), m.size, m.dark, margin);
  return image;
}

#include "moc_qr_code_view.cpp"
