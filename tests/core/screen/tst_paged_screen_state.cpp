#include "core/api/api_exception.h"
#include "core/api/data_error.h"
#include "core/screen/paged_screen_state.h"
#include "log_capture.h"

#include <qcoro/qcorosignal.h>

#include <QtTest>

namespace {

// Lets the test answer each page's request when it chooses: open(page, outcome).
class PageGate : public QObject {
  Q_OBJECT
public:
  // Answers and lets the waiting request run on (the awaited signal resumes it queued).
  void answer(int page, const QString &outcome) {
    Q_EMIT opened(page, outcome);
    QCoreApplication::processEvents();
  }
Q_SIGNALS:
  void opened(int page, QString outcome);
};

// A paged page whose rows are the number of the page that answered.
class PagedPage : public PagedScreenState {
public:
  explicit PagedPage(PageGate &gate) : m_gate(gate) {}
  QList<int> asked;
  int kept = 0;

protected:
  QCoro::Task<Answer> fetchPage(int page) override {
    asked.append(page);
    for (;;) {
      const auto [opened, outcome] = co_await qCoro(&m_gate, &PageGate::opened);
      if (opened != page) continue;
      if (outcome == "refused") throw ApiException(QStringLiteral("Refused %1").arg(page));
      if (outcome == "malformed") throw DataError(QStringLiteral("logs: missing"));
      if (outcome.startsWith("pages ")) co_return Answer{outcome.mid(6).toInt(), [this, page] { kept = page; }};
      co_return Answer{page + 10, [this, page] { kept = page; }};
    }
  }

private:
  PageGate &m_gate;
};

}  // namespace

class TestPagedScreenState : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Two loads overlap (a page move while the first runs); the answers come in either order.
  void onlyTheNewestLoadCounts_data() {
    QTest::addColumn<QString>("older");  // how the page-1 request ends
    QTest::addColumn<QString>("newer");  // how the page-2 request ends
    QTest::addColumn<bool>("newerFirst");
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("error");
    QTest::newRow("newer first") << "ok"
                                 << "ok" << true << 2 << 12 << "";
    QTest::newRow("older first") << "ok"
                                 << "ok" << false << 2 << 12 << "";
    QTest::newRow("older refused late") << "refused"
                                        << "ok" << true << 2 << 12 << "";
    QTest::newRow("newer refused, older late") << "ok"
                                               << "refused" << true << 0 << 1 << "Refused 2";
  }
  void onlyTheNewestLoadCounts() {
    QFETCH(QString, older);
    QFETCH(QString, newer);
    QFETCH(bool, newerFirst);
    QFETCH(int, kept);
    QFETCH(int, pages);
    QFETCH(QString, error);
    PageGate gate;
    PagedPage page(gate);
    page.load();
    page.nextPage();
    QCOMPARE(page.asked, (QList<int>{1, 2}));
    QVERIFY(page.loading());
    if (newerFirst) {
      gate.answer(2, newer);
      QVERIFY(!page.loading());
      gate.answer(1, older);
    } else {
      gate.answer(1, older);
      QVERIFY(page.loading());  // the older answer does not end the newer load
      gate.answer(2, newer);
    }
    QVERIFY(!page.loading());
    QCOMPARE(page.kept, kept);
    QCOMPARE(page.pages(), pages);
    QCOMPARE(page.page(), 2);
    QCOMPARE(page.error(), error);
  }

  // A refusal shows and keeps the rows; a malformed reply says the answer could not be read,
  // keeps the rows, still ends the loading, and goes to the debug log.
  void failuresKeepWhatWasLoaded_data() {
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("logged");
    QTest::newRow("refused") << "refused"
                             << "Refused 2" << 0;
    QTest::newRow("malformed") << "malformed" << QString::fromLatin1(ScreenState::unreadableAnswerText) << 1;
  }
  void failuresKeepWhatWasLoaded() {
    QFETCH(QString, outcome);
    QFETCH(QString, error);
    QFETCH(int, logged);
    PageGate gate;
    PagedPage page(gate);
    page.load();
    gate.answer(1, "ok");
    LogCapture log;
    page.nextPage();
    gate.answer(2, outcome);
    QVERIFY(!page.loading());
    QCOMPARE(page.error(), error);
    QCOMPARE(page.kept, 1);
    QCOMPARE(page.pages(), 11);
    QCOMPARE(log.countStartingWith("Uncaught async error: "), logged);
    // the next good answer clears the error
    page.load();
    QVERIFY(page.error().isEmpty());
    gate.answer(2, "ok");
    QCOMPARE(page.kept, 2);
  }

  // A reload that reports fewer pages than the current one moves to the last page there is and
  // loads it; the rows of the page that no longer exists are not kept.
  void aPageBeyondTheEndMovesToTheLast_data() {
    QTest::addColumn<int>("pages");  // what the reload of page 3 reports
    QTest::addColumn<int>("page");   // where the pager ends
    QTest::addColumn<QList<int>>("asked");
    QTest::newRow("two pages left") << 2 << 2 << QList<int>{2, 3, 3, 2};
    QTest::newRow("one page left") << 1 << 1 << QList<int>{2, 3, 3, 1};
    QTest::newRow("no pages at all") << 0 << 1 << QList<int>{2, 3, 3, 1};
    QTest::newRow("still three") << 3 << 3 << QList<int>{2, 3, 3};
    QTest::newRow("more") << 5 << 3 << QList<int>{2, 3, 3};
  }
  void aPageBeyondTheEndMovesToTheLast() {
    QFETCH(int, pages);
    QFETCH(int, page);
    QFETCH(QList<int>, asked);
    PageGate gate;
    PagedPage paged(gate);
    paged.nextPage();
    gate.answer(2, "ok");
    paged.nextPage();
    gate.answer(3, "ok");
    paged.kept = 0;
    paged.load();
    gate.answer(3, QStringLiteral("pages %1").arg(pages));
    QTRY_COMPARE(paged.asked, asked);
    QCOMPARE(paged.page(), page);
    QCOMPARE(paged.pages(), pages);
    if (page == 3) {
      QCOMPARE(paged.kept, 3);
      QVERIFY(!paged.loading());
      return;
    }
    QCOMPARE(paged.kept, 0);
    QVERIFY(paged.loading());
    gate.answer(page, QStringLiteral("pages %1").arg(pages));
    QVERIFY(!paged.loading());
    QCOMPARE(paged.kept, page);
    QCOMPARE(paged.page(), page);
  }

  // Previous and next step by one from wherever the page is.
  void moves() {
    PageGate gate;
    PagedPage page(gate);
    page.nextPage();
    page.nextPage();
    page.previousPage();
    QCOMPARE(page.asked, (QList<int>{2, 3, 2}));
    QCOMPARE(page.page(), 2);
  }
};

QTEST_GUILESS_MAIN(TestPagedScreenState)
#include "tst_paged_screen_state.moc"
