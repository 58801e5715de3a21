/*
 * Draws texts as QR codes with QrCodeView and reads the pixels back with ZXing, both from paint()
 * and from render(). Where no code is found, decode() gives a marker text, which the undrawable
 * texts expect.
 */
#include "core/widgets/qr_code_view.h"

#include <ZXing/ReadBarcode.h>

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {
QString decode(const QImage &image) {
  const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
  // The view borrows the pixels, so gray must outlive the read. QImage pads rows to four bytes,
  // hence the explicit row length: 201 pixels take 204 bytes.
  ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  const auto result = ZXing::ReadBarcode(view, hints);
  if (!result.isValid()) return QStringLiteral("<unreadable>");
  return QString::fromStdWString(result.text());
}
}  // namespace

class TestQrCodeView : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // What the view draws reads back as its text.
  void roundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("provisioning address") << "otpauth://totp/Zarvo:admin%40zarvo.demo?secret=JBMRJ6EKCWZR0FQOGWITP2VPTILP1DCI&issuer=Zarvo";
    QTest::newRow("short") << "4821730";
    QTest::newRow("non-latin") << QString::fromUtf8("Malakal – ጁባ");
  }
  void roundTrip() {
    QFETCH(QString, text);
    QrCodeView view;
    view.setSize(QSizeF(200, 200));
    view.setText(text);
    QVERIFY(view.valid());
    QImage image(200, 200, QImage::Format_RGB32);
    // Starting from red, a white corner can only come from paint().
    image.fill(Qt::red);
    QPainter p(&image);
    view.paint(&p);
    p.end();
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));  // the white margin
    QCOMPARE(decode(image), text);
    QCOMPARE(decode(QrCodeView::render(text, 200, 2)), text);
  }

  void nothingToDraw_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    // The largest QR code holds 2,953 bytes, and lower-case letters take one each.
    QTest::newRow("longer than any version holds") << QString(8000, QLatin1Char('x'));
  }
  void nothingToDraw() {
    QFETCH(QString, text);
    QrCodeView view;
    view.setText(text);
    QVERIFY(!view.valid());
    QCOMPARE(decode(QrCodeView::render(text, 200, 2)), QStringLiteral("<unreadable>"));
  }
};

QTEST_MAIN(TestQrCodeView)
#include "tst_qr_code_view.moc"
