#include "share_sheet.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>
#include <QtTest>

// The desktop's save dialog opens where such files are kept and names their kind readably.
class TestShareSheet : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void saveDialog_data() {
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("folder");
    QTest::addColumn<QString>("filter");
    QTest::newRow("a report") << "application/pdf"
                              << "Staff-Report-Akol-2026-03-18.pdf" << int(QStandardPaths::DocumentsLocation) << "PDF document (*.pdf)";
    QTest::newRow("a QR card") << "image/png"
                               << "zarvo-pay-id-1234567.png" << int(QStandardPaths::PicturesLocation) << "PNG image (*.png)";
    QTest::newRow("another kind") << "text/csv"
                                  << "rows.csv" << int(QStandardPaths::DocumentsLocation) << "CSV file (*.csv)";
  }
  void saveDialog() {
    QFETCH(QString, mimeType);
    QFETCH(QString, name);
    QFETCH(int, folder);
    QFETCH(QString, filter);
    const QVariantMap props = DesktopShareSheet::dialogProperties({QByteArray("x"), mimeType, name}, QStringLiteral("Staff report"));
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::StandardLocation(folder));
    QCOMPARE(props.value("title").toString(), QStringLiteral("Staff report"));
    QCOMPARE(props.value("currentFolder").toUrl(), QUrl::fromLocalFile(dir));
    QCOMPARE(props.value("selectedFile").toUrl(), QUrl::fromLocalFile(QDir(dir).filePath(name)));
    QCOMPARE(props.value("nameFilters").toStringList(), QStringList{filter});
  }
};

QTEST_GUILESS_MAIN(TestShareSheet)
#include "tst_share_sheet.moc"
