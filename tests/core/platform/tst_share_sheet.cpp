/*
 * Checks the property map that DesktopShareSheet::dialogProperties builds for a save dialog, and
 * how chosenLocalFile turns the dialog's answering URL into a path. No dialog opens: the map is
 * built from one byte of data, a MIME type and a name, then read back value by value. The starting
 * folder depends on which folders exist, so each test makes its folder in a TemporaryHome before
 * it asks for the map.
 */
#include "core/platform/file_dialog.h"
#include "core/platform/share_sheet.h"
#include "temporary_home.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QtTest>

// The desktop's save dialog opens where such files are kept (home when that folder is missing),
// names their kind readably, and its answer is read as the file the user chose.
class TestShareSheet : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void saveDialog_data() {
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("made");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("filter");
    QTest::newRow("a report") << "application/pdf"
                              << "Staff-Report-Akol-2026-03-18.pdf"
                              << "Documents"
                              << "Documents"
                              << "PDF document (*.pdf)";
    // Pictures exists here but a PDF belongs in Documents, so the empty expected folder stands for
    // the home itself: another existing folder must not be taken instead.
    QTest::newRow("a report, no documents folder") << "application/pdf"
                                                   << "Staff-Report-Akol-2026-03-18.pdf"
                                                   << "Pictures"
                                                   << ""
                                                   << "PDF document (*.pdf)";
    QTest::newRow("a QR card") << "image/png"
                               << "zarvo-pay-id-1234567.png"
                               << "Pictures"
                               << "Pictures"
                               << "PNG image (*.png)";
    QTest::newRow("a QR card, no pictures folder") << "image/png"
                                                   << "zarvo-pay-id-1234567.png"
                                                   << "Documents"
                                                   << ""
                                                   << "PNG image (*.png)";
    // CSV has no folder of its own in these rows; it is expected in Documents, as a PDF is.
    QTest::newRow("another kind") << "text/csv"
                                  << "rows.csv"
                                  << "Documents"
                                  << "Documents"
                                  << "CSV file (*.csv)";
  }
  void saveDialog() {
    QFETCH(QString, mimeType);
    QFETCH(QString, name);
    QFETCH(QString, made);
    QFETCH(QString, folder);
    QFETCH(QString, filter);
    TemporaryHome home;
    QVERIFY(home.make(made));
    const QString dir = home.path(folder);
    const QVariantMap props = DesktopShareSheet::dialogProperties({QByteArray("x"), mimeType, name}, QStringLiteral("Staff report"));
    QCOMPARE(props.value("title").toString(), QStringLiteral("Staff report"));
    // cleanPath drops a trailing or doubled separator, so the comparison does not hang on how an
    // empty folder was joined to the home.
    QCOMPARE(props.value("currentFolder").toUrl(), QUrl::fromLocalFile(QDir::cleanPath(dir)));
    QCOMPARE(props.value("selectedFile").toUrl(), QUrl::fromLocalFile(QDir(dir).filePath(name)));
    QCOMPARE(props.value("nameFilters").toStringList(), QStringList{filter});
  }

  // The name proposed has no bidi or invisible character and fits every file system: 255 bytes
  // in UTF-8 (which is never fewer than its UTF-16 units), the extension kept.
  void proposedNamesAreCleanAndBounded_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("proposed");
    // Each removed character leaves one space, so U+202E and U+202C give "- Kiden.exe -" and the
    // words on either side stay apart.
    QTest::newRow("an override") << QStringLiteral("Staff-Report-\u202eKiden.exe\u202c-2026.pdf") << "Staff-Report- Kiden.exe -2026.pdf";
    QTest::newRow("zero-width characters") << QStringLiteral("Staff-Report-Ki\u200bden\u2060-2026.pdf") << "Staff-Report-Ki den -2026.pdf";
    // U+6F22 takes three bytes. The prefix (13) and ".pdf" (4) leave 255 - 17 = 238 bytes, room
    // for 79 characters: 13 + 237 + 4 = 254, and an 80th would make 257.
    QTest::newRow("85 wide characters") << QStringLiteral("Staff-Report-") + QString(85, QChar(0x6f22)) + ".pdf"
                                        << QStringLiteral("Staff-Report-") + QString(79, QChar(0x6f22)) + ".pdf";
    QTest::newRow("1,000 letters") << QStringLiteral("Staff-Report-") + QString(1000, QLatin1Char('W')) + ".pdf"
                                   << QStringLiteral("Staff-Report-") + QString(238, QLatin1Char('W')) + ".pdf";
    // The bus is four bytes in UTF-8 and a surrogate pair in UTF-16. 238 / 4 gives 59 whole ones,
    // 253 bytes in all; the two bytes left over stay unused, since half a pair is not valid text.
    QTest::newRow("pairs are cut whole") << QStringLiteral("Staff-Report-") + QStringLiteral("🚌").repeated(100) + ".pdf"
                                         << QStringLiteral("Staff-Report-") + QStringLiteral("🚌").repeated(59) + ".pdf";
    QTest::newRow("a short name as it is") << "zarvo-pay-id-1234567.png"
                                           << "zarvo-pay-id-1234567.png";
  }
  void proposedNamesAreCleanAndBounded() {
    QFETCH(QString, name);
    QFETCH(QString, proposed);
    TemporaryHome home;
    QVERIFY(home.make("Documents"));
    const QVariantMap props = DesktopShareSheet::dialogProperties({QByteArray("x"), "application/pdf", name}, QStringLiteral("Report"));
    // Going through the URL and back undoes its percent-encoding, so the name compared is the one
    // the file would have on disk.
    const QString file = QFileInfo(props.value("selectedFile").toUrl().toLocalFile()).fileName();
    QCOMPARE(file, proposed);
    QVERIFY(file.toUtf8().size() <= 255 && file.size() <= 255);
  }

  void chosenFile_data() {
    QTest::addColumn<QUrl>("answer");
    QTest::addColumn<QString>("file");
    // fromLocalFile encodes the # as %23, so this address holds the whole name in its path.
    QTest::newRow("a file address") << QUrl::fromLocalFile("/home/akol/Pictures/shop #2.png") << "/home/akol/Pictures/shop #2.png";
    // what Qt's drawn dialog makes of a typed name
    QTest::newRow("a typed name") << QUrl("/home/akol/Pictures/counter.png") << "/home/akol/Pictures/counter.png";
    // Parsed as a URL, the # starts a fragment, so the path alone would end at "shop " and the
    // rest of the name would be lost. The answer has to join the two again and keep the lone % as
    // typed.
    QTest::newRow("a typed name with # and %") << QUrl("/home/akol/Pictures/shop #2 50%.png") << "/home/akol/Pictures/shop #2 50%.png";
    // The folder part is resolved lexically: neither Shop nor the file needs to exist for this
    // row.
    QTest::newRow("a typed name with a folder") << QUrl("/home/akol/Pictures/Shop/../counter.png") << "/home/akol/Pictures/counter.png";
    QTest::newRow("nothing chosen") << QUrl() << "";
    // A name without a leading slash gives no folder to save in, so it counts as no choice.
    QTest::newRow("a relative name") << QUrl("counter.png") << "";
    QTest::newRow("another machine's file") << QUrl("https://example.com/counter.png") << "";
  }
  void chosenFile() {
    QFETCH(QUrl, answer);
    QFETCH(QString, file);
    // value_or makes "no file" an empty string, which lets the refused rows share one column with
    // the accepted ones.
    QCOMPARE(chosenLocalFile(answer).value_or(QString()), file);
  }
};

QTEST_GUILESS_MAIN(TestShareSheet)
#include "tst_share_sheet.moc"
