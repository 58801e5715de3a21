/*
 * Pins the bytes that EscPosBuilder and receiptBytes send to a receipt printer, and how
 * prepareReceiptLogo makes an image ready for them. Small cases compare the builder's output with
 * literal bytes; larger ones encode a list of ReceiptLine values, pass the result to decodeEscPos
 * and compare the text, images and QR codes that come back. Text or QR data that cannot be encoded
 * must end in a ReceiptEncodingError. Logo tests start from encoded image data and go as far as
 * the printed bands, whose height is a multiple of 24.
 */
#include "core/printing/esc_pos_builder.h"
#include "core/printing/receipt_line.h"
#include "core/printing/receipt_logo.h"
#include "escpos_decoder.h"

#include <ZXing/ReadBarcode.h>

#include <QBuffer>
#include <QPainter>
#include <QtTest>

// a byte string literal that may hold zero bytes
#define B(s) QByteArray(s, int(sizeof(s) - 1))

// 360 x 100, left half red, right half blue
static const char gifRedBlue[] =
    "R0lGODlhaAFkAPAAAP8AAAAA/"
    "yH5BAAAAAAALAAAAABoAWQAAAL+hI+py+0Po5y02hay3rz7D4biSJbmiabgxbbuC8eyStf2jee6zPf+D8TohsSi8fgJKpfMpgMJjUqnIaf1ip1Rt9xuLgsOi5/"
    "esvm8GqvXWbT7XWbL50q4/Q6l6/cwvP+Pwyc4OAFoeGhCqLiogOj42MEouQhZ+TiJKWi5aZjpSccZivdJuiZ6+laqGobaarYKe+U6yxVry0SbK3XLC6T7e9QrzANcPDSM/"
    "GK8fJPsfMEcrfJMXSh9XVKt/YDdLbINvuA97hFufkCernF+rq7Obu6eDh8uT04Pbj+Ov63vza/"
    "NXzeA1QRiI0jN4DWEzxRKY+jMYTSIySQyo4jM4jL+jMM0GuMozGMxkL1EAiPJy+QvlLdU6mJpy2UumLFk0qIJy+YsnKt0uuKpymcroKWEoiJKyugppJ+"
    "UimLqyWkoqJmkcqKKyeomrJO0WuIqyWslsIzEQiJLyawjtIrUrmU7yC0iuHHldqLLx+5dvHr0AuK7x+8fwH0FjyI8x/"
    "BhxGwU32Esx7EdyI0lp6KsxvJlzGI0u+E8xjMa0J1FvyINxvRp1FhUx2Hd2nUX2LFlb6Ety/Zt3E507+aNy/cU4E2EDye+xPgu5HWU52EexPlz6D+kI6Huy7oR7NW1F+Huw/"
    "t38MTEHyOvxfwX9DHU72Dfx30g+MrkN6Pvwv59/Cwd9Nvg34J/NQDYn4DTEGiBgQciSIGCKTBYgYMoFAAAOw==";

// The wire conventions, one small golden each, and the decoder that reads them back.
class TestEscPosBuilder : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Each block builds its bytes while the table is being filled and stores them beside the
  // expected ones, so conventions() has nothing left to do but compare. A fresh builder per block
  // matters, since a builder remembers the style it last sent.
  void conventions_data() {
    QTest::addColumn<QByteArray>("got");
    QTest::addColumn<QByteArray>("want");
    {
      // the first line is compared with left, not bold, size 1: nothing to send
      EscPosBuilder e;
      // FS . (1C 2E) cancels the printer's Kanji mode, in which bytes could be read in pairs as
      // double-byte characters. It goes before each piece of text, even when no style changes.
      e.text(QStringLiteral("Hi"), ReceiptStyle::plain);
      QTest::newRow("plain first line") << e.bytes() << QByteArray("\x1c.Hi\n");
    }
    {
      EscPosBuilder e;
      // Heading turns on centring, bold and size 0x11, double width and height. The second heading
      // repeats none of it, and the subtitle drops bold and size but stays centred, so no
      // alignment is sent for it. Its last argument adds the second line feed. Code uses 0x22,
      // three times each way, and plain resets all three settings.
      e.text(QStringLiteral("Zarvo"), ReceiptStyle::heading);
      e.text(QStringLiteral("Again"), ReceiptStyle::heading);
      e.text(QStringLiteral("Sub"), ReceiptStyle::subtitle, true);
      e.text(QStringLiteral("Code"), ReceiptStyle::code);
      e.text(QStringLiteral("x"), ReceiptStyle::plain);
      // The literals break after \x1b because a hex escape takes in all hex digits that follow:
      // "\x1ba" would be one escape, not ESC and the letter a. B() keeps the zero bytes, where a
      // plain conversion from the literal would stop at the first one.
      QTest::newRow("styles only on change") << e.bytes()
                                             << B("\x1b"
                                                  "a\x01"
                                                  "\x1b"
                                                  "E\x01"
                                                  "\x1d!\x11"
                                                  "\x1c.Zarvo\n"
                                                  "\x1c.Again\n"
                                                  "\x1b"
                                                  "E\x00"
                                                  "\x1d!\x00"
                                                  "\x1c.Sub\n\n"
                                                  "\x1b"
                                                  "E\x01"
                                                  "\x1d!\x22"
                                                  "\x1c.Code\n"
                                                  "\x1b"
                                                  "a\x00"
                                                  "\x1b"
                                                  "E\x00"
                                                  "\x1d!\x00"
                                                  "\x1c.x\n");
    }
    {
      EscPosBuilder e;
      e.text(QStringLiteral("B"), ReceiptStyle::noteBold);
      // The rule resets alignment and bold left by the note before it; size was never raised, so
      // no size command appears. At 12 dots a character, its 48 dashes span 576 dots. The first of
      // the two closing line feeds ends the rule and the second is the blank.
      e.rule();
      e.blank();
      QTest::newRow("rule is left, normal, size 1; blank is a line feed") << e.bytes()
                                                                          << B("\x1b"
                                                                               "a\x01"
                                                                               "\x1b"
                                                                               "E\x01"
                                                                               "\x1c.B\n"
                                                                               "\x1b"
                                                                               "a\x00"
                                                                               "\x1b"
                                                                               "E\x00"
                                                                               "\x1c.") +
                                                                                 QByteArray(48, '-') + "\n\n";
    }
    {
      EscPosBuilder e;
      // ESC $ sets an absolute position in dots, low byte first, so 462 goes out as CE 01. Both
      // cells are printed on one line and the line feed comes once, after the right one. Bold is
      // switched on between them because it belongs to the right cell alone.
      e.row({QStringLiteral("Amount"), TextAlign::left, false}, {QStringLiteral("SSP 1,000"), TextAlign::right, true});
      // right text ends at dot 570: 570 - 9 * 12 = 462 = 0x01CE
      QTest::newRow("row") << e.bytes()
                           << B("\x1b$\x00\x00"
                                "\x1c.Amount"
                                "\x1b"
                                "E\x01"
                                "\x1b$\xce\x01"
                                "\x1c.SSP 1,000"
                                "\n");
    }
    {
      EscPosBuilder e;
      // The left column holds 23 characters, so A to W stay on the first line and XYZ moves to the
      // next, again from dot 0. The right cell "1" starts at 570 - 12 = 558, or 0x022E, and is not
      // repeated on the second line.
      e.row({QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), TextAlign::left, false}, {QStringLiteral("1"), TextAlign::right, false});
      QTest::newRow("row wraps in its column") << e.bytes()
                                               << B("\x1b$\x00\x00"
                                                    "\x1c.ABCDEFGHIJKLMNOPQRSTUVW"
                                                    "\x1b$\x2e\x02"
                                                    "\x1c.1"
                                                    "\n"
                                                    "\x1b$\x00\x00"
                                                    "\x1c.XYZ"
                                                    "\n");
    }
    {
      EscPosBuilder e;
      // Each GS ( k command carries its length, low byte first, counted from the byte after it.
      // The store command has 5: the three bytes "1P0" plus the two of "AB". Module size and error
      // correction are set before the data is stored, and "1Q0" then prints what was stored.
      e.qr(QStringLiteral("AB"));
      QTest::newRow("qr: centred, module 8, level L, default model") << e.bytes()
                                                                     << B("\x1b"
                                                                          "a\x01"
                                                                          "\x1d(k\x03\x00"
                                                                          "1C\x08"
                                                                          "\x1d(k\x03\x00"
                                                                          "1E0"
                                                                          "\x1d(k\x05\x00"
                                                                          "1P0AB"
                                                                          "\x1d(k\x03\x00"
                                                                          "1Q0");
    }
    {
      // 2 wide, 25 tall: two bands, the second padded with white
      QImage img(2, 25, QImage::Format_Grayscale8);
      // A new QImage holds undefined pixels, so it has to be filled before single dots are set.
      img.fill(255);
      img.scanLine(0)[0] = 0;     // top left: ink
      img.scanLine(23)[1] = 127;  // below 128: ink
      img.scanLine(10)[1] = 128;  // 128: paper
      img.scanLine(24)[0] = 0;    // the second band's first row
      EscPosBuilder e;
      e.image(img);
      // ESC * 33 sends each column as three bytes, top dot in the high bit. Row 0 of column 0
      // gives 80 00 00, and row 23 of column 1 gives 00 00 01; its row 10, at 128, adds nothing.
      // Row 24 is the top of the second band, so it gives 80 again. ESC 3 0 removes the line
      // spacing, without which white gaps could split the bands, and ESC 2 restores the default
      // for the text after them.
      QTest::newRow("image: 24-dot bands in mode 33") << e.bytes()
                                                      << B("\x1b"
                                                           "a\x01"
                                                           "\x1b"
                                                           "3\x00"
                                                           "\x1b*\x21\x02\x00"
                                                           "\x80\x00\x00"
                                                           "\x00\x00\x01"
                                                           "\n"
                                                           "\x1b*\x21\x02\x00"
                                                           "\x80\x00\x00"
                                                           "\x00\x00\x00"
                                                           "\n"
                                                           "\x1b"
                                                           "2");
    }
    {
      EscPosBuilder e;
      // The last byte, zero, selects the full cut, so the expected literal needs B() to keep it.
      e.closing();
      QTest::newRow("closing: feed 2, 5 line feeds, full cut") << e.bytes()
                                                               << B("\x1b"
                                                                    "d\x02"
                                                                    "\n\n\n\n\n"
                                                                    "\x1dV\x00");
    }
    {
      EscPosBuilder e;
      // The typographic apostrophe and acute accents become ', the closing guillemet becomes a
      // double quote, the bullet a full stop and the em dash a hyphen. The é needs no substitute:
      // its Latin-1 code, E9, is sent as it is.
      e.text(QStringLiteral("It\u2019s \u00b4a\u00b4 \u00bbq\u00bb Jan 5 \u2022 3:07 \u2014 \u00e9"), ReceiptStyle::plain);
      QTest::newRow("conversions, Latin-1 kept") << e.bytes() << QByteArray("\x1c.It's 'a' \"q\" Jan 5 . 3:07 - \xe9\n");
    }
  }
  void conventions() {
    QFETCH(QByteArray, got);
    QFETCH(QByteArray, want);
    // The bytes are mostly control codes, so a hex dump of both sides is printed before the
    // comparison fails.
    if (got != want) qWarning() << got.toHex(' ') << "\n" << want.toHex(' ');
    QCOMPARE(got, want);
  }

  // None of these texts fits ISO-8859-1 after the conversions. One foreign character is enough:
  // the Latin part of a mixed name does not save it. The euro sign is missing from ISO-8859-1 too,
  // although some related code pages have it.
  void strictEncoding_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("cyrillic") << QStringLiteral("\u0414\u0436\u043e\u043d");
    QTest::newRow("arabic in a Latin name") << QStringLiteral("Ali \u0639\u0644\u064a");
    QTest::newRow("euro sign") << QStringLiteral("\u20ac 5");
    QTest::newRow("emoji") << QStringLiteral("Shop \U0001F600");
    // U+2019 becomes an apostrophe, as the conversions row above shows, but its opening partner
    // U+2018 has no substitute and is refused.
    QTest::newRow("left quotation mark is not converted") << QStringLiteral("\u2018quoted");
  }
  void strictEncoding() {
    QFETCH(QString, text);
    // The bad text stands between two lines that encode well, so one line is enough to refuse the
    // whole receipt: the caller gets an exception and no partial bytes.
    QList<ReceiptLine> lines{ReceiptLine::line(QStringLiteral("fine"), ReceiptStyle::plain), ReceiptLine::line(text, ReceiptStyle::plain),
                             ReceiptLine::closingLine()};
    try {
      receiptBytes(lines);
      QFAIL("encoded");
    } catch (const ReceiptEncodingError &e) {
      // The message quotes the whole text of the line, not just the character at fault, so a user
      // can find which entry to change.
      QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("The text contains invalid characters: \"%1\"").arg(text));
    }
  }

  // Printed text turns an em dash into a hyphen, but a QR code is read by machines and a changed
  // character would be a different payload. The data is refused instead, before even the centring
  // command is added, so the builder stays as it was.
  void qrDataIsNotConverted() {
    EscPosBuilder e;
    // not in ISO-8859-1, and QR data is not converted
    QVERIFY_THROWS_EXCEPTION(ReceiptEncodingError, e.qr(QStringLiteral("a\u2014b")));
    QVERIFY(e.bytes().isEmpty());
  }

  // The stored length is two bytes the printer reads (low, high): the longest payload fills them,
  // one byte more would wrap them and the printer would take the rest of the receipt as QR data.
  void qrLengthFitsItsTwoBytes() {
    // The stored length also counts the three bytes "1P0" ahead of the data, so the payload can
    // have at most 65,535 - 3 = 65,532 bytes.
    const QString longest(0xFFFF - 3, QLatin1Char('A'));
    EscPosBuilder e;
    e.qr(longest);
    // Eight bytes: GS ( k, the length FF FF, then "1P0". The sixteen letters after them show that
    // the data follows at once. The literal is split so that the 1 is not read as part of the \xff
    // escape.
    QVERIFY(e.bytes().contains(QByteArray("\x1d(k\xff\xff"
                                          "1P0",
                                          8) +
                               QByteArray(16, 'A')));
    EscPosBuilder over;
    // One more letter makes 65,533 + 3 = 65,536, or 0x10000, whose low two bytes are both zero.
    QVERIFY_THROWS_EXCEPTION(ReceiptEncodingError, over.qr(longest + QLatin1Char('A')));
    QVERIFY(over.bytes().isEmpty());
  }

  // Sends each kind of line through receiptBytes and the decoder in a single receipt, so that
  // settings left over from one kind would show up in the next.
  void decoderReadsBackEveryConvention() {
    QImage logo(180, 50, QImage::Format_Grayscale8);
    logo.fill(255);
    QPainter p(&logo);
    p.fillRect(10, 5, 60, 40, Qt::black);
    // The painter must finish before the image is handed on, as a QImage should not be used
    // elsewhere while it is being painted.
    p.end();
    const QList<ReceiptLine> lines{
        ReceiptLine::picture(logo),
        ReceiptLine::blankLine(),
        ReceiptLine::line(QStringLiteral("Zarvo"), ReceiptStyle::heading),
        ReceiptLine::line(QStringLiteral("Sub"), ReceiptStyle::subtitle, true),
        ReceiptLine::ruleLine(),
        ReceiptLine::row(QStringLiteral("Total"), QStringLiteral("USD 12.5"), true, ReceiptStyle::label),
        ReceiptLine::qr(QStringLiteral("MP-7781-XK")),
        ReceiptLine::line(QStringLiteral("Scan"), ReceiptStyle::noteBold),
        ReceiptLine::closingLine(),
    };
    const DecodedReceipt d = decodeEscPos(receiptBytes(lines));
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    // The picture and the QR code add no entry here; they are read through images() and qrCodes().
    // The empty entry after "Sub" is its extra line feed. "USD 12.5" has 8 characters, so it
    // starts at 570 - 96 = 474. The five empty entries at the end are the closing line feeds; the
    // ESC d feed before them adds none.
    QCOMPARE(d.styledLines(),
             (QStringList{QString(), QStringLiteral("centre bold x2|Zarvo"), QStringLiteral("centre|Sub"), QString(),
                          QStringLiteral("left|") + QString(48, '-'), QStringLiteral("@0 left bold|Total @474 left bold|USD 12.5"),
                          QStringLiteral("centre bold|Scan"), QString(), QString(), QString(), QString(), QString()}));
    QCOMPARE(d.qrCodes(), QList<QByteArray>{"MP-7781-XK"});
    QVERIFY(d.endsWithCut());
    QCOMPARE(d.images().size(), 1);
    const QImage back = d.images().first();
    QCOMPARE(back.width(), 180);
    QCOMPARE(back.height(), 72);  // 50 rows in three bands
    // Rows 50 to 71 are padding and must be paper. The y < 50 test comes first so that the logo is
    // not read below its last row.
    for (int y = 0; y < 72; ++y)
      for (int x = 0; x < 180; ++x) QCOMPARE(back.pixelColor(x, y).lightness() < 128, y < 50 && logo.pixelColor(x, y).lightness() < 128);

    // the QR code on the rendered paper reads back as the text it was given
    const QImage paper = d.render().convertToFormat(QImage::Format_Grayscale8);
    // The view points into paper's pixels without copying them, so paper must outlive the read.
    // The bytes per line are passed because QImage pads each row to a multiple of four bytes, and
    // a row may be longer than the width.
    const ZXing::ImageView view(paper.constBits(), paper.width(), paper.height(), ZXing::ImageFormat::Lum, int(paper.bytesPerLine()));
    const ZXing::Result read = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    QVERIFY(read.isValid());
    QCOMPARE(QString::fromStdWString(read.text()), QStringLiteral("MP-7781-XK"));
  }

  // A logo's band bytes are another command's data, and the printer acts on a real-time command
  // even there: dots placed to spell DLE DC4 1 0 5 (the drawer pulse) lose the one dot of the DLE.
  void logoBandsHoldNoRealTimeCommand_data() {
    QTest::addColumn<QList<QPoint>>("dots");
    QTest::addColumn<QPoint>("dropped");
    // a column is three bytes, top to bottom, the top dot the high bit
    QTest::newRow("drawer pulse") << QList<QPoint>{{0, 3}, {0, 11}, {0, 13}, {0, 23}, {1, 13}, {1, 15}} << QPoint(0, 3);
    // Row 19 makes the last byte of column 4 a 10 and row 5 makes the first byte of column 5 a 04.
    // The pair DLE EOT spans the two columns, so a check made within one column at a time would
    // miss it.
    QTest::newRow("status request across two columns") << QList<QPoint>{{4, 19}, {5, 5}} << QPoint(4, 19);
    // The second band starts at row 24. Row 35 is its row 11, which gives 10 in the middle byte;
    // rows 45 and 47 are its rows 21 and 23, which give 05 in the bottom one. DLE ENQ thus forms
    // the very last two bytes of the band's data.
    QTest::newRow("real-time request in the last band") << QList<QPoint>{{179, 35}, {179, 45}, {179, 47}} << QPoint(179, 35);
  }
  void logoBandsHoldNoRealTimeCommand() {
    QFETCH(QList<QPoint>, dots);
    QFETCH(QPoint, dropped);
    // 48 rows fill two bands exactly, so no padding is added and the decoded image can be compared
    // at the same size.
    QImage logo(180, 48, QImage::Format_Grayscale8);
    logo.fill(255);
    for (const QPoint &d : dots) logo.setPixel(d, 0);
    const DecodedReceipt d = decodeEscPos(receiptBytes({ReceiptLine::picture(logo), ReceiptLine::closingLine()}));
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    // value(0) gives a null image when none was decoded, so the size check below fails in the
    // normal way rather than reading past the list.
    const QImage back = d.images().value(0);
    QCOMPARE(back.size(), logo.size());
    // Just the one dot may differ: losing a whole byte or column would also break up the command,
    // but would damage the logo more than needed.
    for (int y = 0; y < logo.height(); ++y)
      for (int x = 0; x < logo.width(); ++x)
        QCOMPARE(back.pixelColor(x, y).red(), QPoint(x, y) == dropped ? 255 : logo.pixelColor(x, y).red());
  }

  void decoderFlagsTextWithoutModeCancel() {
    // Text that is not preceded by FS . has to be reported, or the round-trip tests above would
    // pass even if the builder stopped sending it.
    const DecodedReceipt d = decodeEscPos(QByteArray("plain\n"));
    QCOMPARE(d.problems.size(), 1);
    // The command ends after the low byte of its width: the high byte and the column data are
    // absent. Input that stops inside a command must be reported as a problem.
    const DecodedReceipt cut = decodeEscPos(QByteArray("\x1b*\x21\x10", 4));
    QVERIFY(!cut.problems.isEmpty());
  }

  void logoPreparation_data() {
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png") << QByteArray("PNG");
    QTest::newRow("jpeg") << QByteArray("JPEG");
    QTest::newRow("bmp") << QByteArray("BMP");
    QTest::newRow("gif") << QByteArray("GIF");
    QTest::newRow("webp") << QByteArray("WEBP");
  }
  void logoPreparation() {
    QFETCH(QByteArray, format);
    // 360 x 100: left half pure red, right half pure blue
    QImage src(360, 100, QImage::Format_RGB32);
    // Red and blue have very different luma, so swapped colour channels or a plain average of the
    // three would give the wrong grey.
    src.fill(QColor(255, 0, 0));
    QPainter p(&src);
    p.fillRect(180, 0, 180, 100, QColor(0, 0, 255));
    p.end();
    QByteArray data;
    if (format == "GIF") {
      // Qt reads GIF but does not write it: the same picture, made elsewhere
      data = QByteArray::fromBase64(gifRedBlue);
    } else {
      QBuffer buf(&data);
      buf.open(QIODevice::WriteOnly);
      // Quality 100 keeps the lossy formats near the source colours. The format's name is the
      // failure message, since saving fails when Qt has no plugin that writes it.
      QVERIFY2(src.save(&buf, format.constData(), 100), format.constData());
    }
    const std::optional<QImage> logo = prepareReceiptLogo(data);
    QVERIFY(logo);
    // The width, 360, is the longer side and is halved to reach 180, so the height goes from 100
    // to 50.
    QCOMPARE(logo->size(), QSize(180, 50));
    QCOMPARE(logo->format(), QImage::Format_Grayscale8);
    // BT.601 luma: red 76, blue 29 (lossy formats within a few levels)
    QVERIFY2(qAbs(logo->pixelColor(20, 25).red() - 76) <= 6, qPrintable(QString::number(logo->pixelColor(20, 25).red())));
    QVERIFY2(qAbs(logo->pixelColor(160, 25).red() - 29) <= 6, qPrintable(QString::number(logo->pixelColor(160, 25).red())));
  }

  // A logo fits within 180 x 180 dots: one a pixel wide once took 22.5 m of paper at 180 wide.
  void logosFitWithinASquare_data() {
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("printed");
    QTest::newRow("wide") << QSize(360, 100) << QSize(180, 50);
    // Small logos are enlarged as well: the longer side becomes 180 and the shorter follows in
    // proportion, so 60 x 120 in the next row becomes 90 x 180.
    QTest::newRow("square") << QSize(90, 90) << QSize(180, 180);
    QTest::newRow("tall") << QSize(60, 120) << QSize(90, 180);
    // In proportion the width would be 1 * 180 / 1000 = 0.18, which would leave no image at all,
    // so a side never falls below one dot. The thread below meets the same limit in its height: 10
    // * 180 / 4000 = 0.45.
    QTest::newRow("a pixel wide") << QSize(1, 1000) << QSize(1, 180);
    QTest::newRow("a pixel wide and tall") << QSize(1, 8500) << QSize(1, 180);
    QTest::newRow("a thread") << QSize(4000, 10) << QSize(180, 1);
  }
  void logosFitWithinASquare() {
    QFETCH(QSize, source);
    QFETCH(QSize, printed);
    QImage src(source, QImage::Format_RGB32);
    src.fill(Qt::black);
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    QVERIFY(src.save(&buf, "PNG"));
    const std::optional<QImage> logo = prepareReceiptLogo(data);
    QVERIFY(logo);
    QCOMPARE(logo->size(), printed);
    // on paper: the bands that hold it, and no more
    const QList<QImage> images = decodeEscPos(receiptBytes({ReceiptLine::picture(*logo), ReceiptLine::closingLine()})).images();
    QCOMPARE(images.size(), 1);
    // The height is rounded up to whole bands by integer division: 50 gives 73 / 24 = 3 bands or
    // 72 rows, 180 gives 8 bands or 192, and 1 gives a single band of 24.
    QCOMPARE(images.first().size(), QSize(printed.width(), (printed.height() + 23) / 24 * 24));
  }

  void logoRefusals() {
    // Empty data and data that is not an image give no value rather than an exception, so a caller
    // has to test the result before using it.
    QVERIFY(!prepareReceiptLogo(QByteArray()));
    QVERIFY(!prepareReceiptLogo(QByteArray("<html>not found</html>")));
    // a transparent logo prints as paper, not as a black block
    QImage clear(90, 90, QImage::Format_ARGB32);
    // Qt::transparent is black with zero alpha. Dropping the alpha without first laying the image
    // on white would therefore turn each pixel into ink.
    clear.fill(Qt::transparent);
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    clear.save(&buf, "PNG");
    const auto logo = prepareReceiptLogo(data);
    QVERIFY(logo);
    QCOMPARE(logo->size(), QSize(180, 180));
    QCOMPARE(logo->pixelColor(90, 90).red(), 255);
  }
};

QTEST_MAIN(TestEscPosBuilder)
#include "tst_esc_pos_builder.moc"
