#include "core/platform/clipboard.h"
#include "test_container.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtTest>

using namespace std::chrono_literals;

// A code copied for the user (a backup code, a withdrawal code) is marked secret, so clipboard
// history and sync leave it out, and is taken off the system clipboard after a while unless the
// user has copied something else since; the Pay ID is copied as plain text and stays.
class TestClipboard : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void codesLeaveTheClipboard_data() {
    QTest::addColumn<bool>("code");
    QTest::addColumn<QString>("copiedAfter");  // what the user copies next, if anything
    QTest::addColumn<QString>("heldAtTheEnd");
    QTest::newRow("a code left alone") << true << ""
                                       << "";
    QTest::newRow("a code, then something else copied") << true << "note for later"
                                                        << "note for later";
    QTest::newRow("a Pay ID") << false << ""
                              << "1234567";
  }
  void codesLeaveTheClipboard() {
    QFETCH(bool, code);
    QFETCH(QString, copiedAfter);
    QFETCH(QString, heldAtTheEnd);
    TestContainer t;
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString text = code ? QStringLiteral("QM2L8E") : QStringLiteral("1234567");
    if (code)
      copySecretToClipboard(t.container, text, QStringLiteral("Copied to clipboard"), 200ms);
    else
      copyToClipboard(t.container, text);
    QCOMPARE(clipboard->text(), text);
    QCOMPARE(clipboard->mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")), code ? QByteArray("secret") : QByteArray());
    if (!copiedAfter.isEmpty()) clipboard->setText(copiedAfter);
    if (heldAtTheEnd.isEmpty())
      QTRY_COMPARE(clipboard->text(), QString());
    else
      QTest::qWait(600);  // past the time a code is held
    QCOMPARE(clipboard->text(), heldAtTheEnd);
  }
};

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
