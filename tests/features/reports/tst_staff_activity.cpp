/*
 * Drives StaffActivityReportScreenState against a fake backend and a share sheet that keeps what
 * it is given, then reads back the state's rows, the request targets, the shared PDF and the snack
 * bar text. A test first registers a reply built by staffReply(), then calls StaffPage::open(),
 * which loads at once, so the reply must be in place before it. Later period or day changes start
 * a new load and are followed by settled() before anything is compared. Exports end in the share
 * sheet, or in the snack bar when sharing fails.
 */
#include "../opened_page.h"
#include "core/platform/share_sheet.h"
#include "core/screen/snack_bar_service.h"
#include "features/reports/staff_activity_report_screen_state.h"
#include "pdf_text.h"

#include <QtTest>

#include <stdexcept>

namespace {

// Rows count from 1 and the amount follows the number, so row 1 is "Recipient 1" with SSP 100. For
// n = 0 the result is an empty array, not null.
Json rowsOf(int n) {
  Json rows = Json::array();
  for (int i = 1; i <= n; ++i)
    rows.push_back({{"tx_id", "TX" + std::to_string(i)},
                    {"recipient_name", "Recipient " + std::to_string(i)},
                    {"amount", 100 * i},
                    {"currency", "SSP"}});
  return rows;
}

// A report whose sent side lists `sent` transfers and whose given-out side lists `givenOut`.
Json staffReply(int sent, int givenOut, const char *start = "2026-03-18", const char *end = "2026-03-18") {
  // The sent side has totals even when it lists no transfers. The USD entry has a count of 0, no
  // amount and a fee of 0.001, to show that such a currency still gets a chip but no fees text.
  Json sentSummary = Json::array(
      {{{"currency", "SSP"}, {"count", sent}, {"amount", 1500.5}, {"fees", 12}}, {{"currency", "USD"}, {"count", 0}, {"fees", 0.001}}});
  return {{"staff", {{"name", "Ayen Deng Mabior"}, {"role", "AGENT"}, {"branchName", "Juba"}}},
          {"range", {{"start", start}, {"end", end}}},
          {"sent", {{"summary", sentSummary}, {"transactions", rowsOf(sent)}}},
          {"givenOut",
           {{"summary", givenOut ? Json::array({{{"currency", "USD"}, {"count", givenOut}, {"amount", 40}}}) : Json::array()},
            {"transactions", rowsOf(givenOut)}}}};
}

// Stands in for the platform's share sheet and keeps each file with its text at the same index.
class KeptShares : public ShareSheet {
public:
  QList<SharedFile> files;
  QStringList texts;
  bool refuse = false;
  QCoro::Task<> share(QObject *, SharedFile file, QString text) override {
    // The function is a coroutine, so this exception reaches the caller when it awaits the task,
    // not at the call itself.
    if (refuse) throw std::runtime_error("no room");
    files.append(file);
    texts.append(text);
    co_return;
  }
};

// The backend is declared before the page that is built on it, so it is also destroyed after it.
// The container owns the share sheet; `shares` only points to it and is valid as long as the
// page's container keeps it.
struct StaffPage {
  FakeBackend backend;
  OpenedPage<StaffActivityReportScreenState> page{backend, userJson("ADMIN")};
  KeptShares *shares = nullptr;

  StaffPage() {
    // The raw pointer is taken before the move, which leaves `s` null.
    auto s = std::make_unique<KeptShares>();
    shares = s.get();
    page.container().override(shareSheetProvider, std::unique_ptr<ShareSheet>(std::move(s)));
  }
  bool open() { return open(page.state); }
  // Takes the state as an argument so that a test can open one it destroys itself. The container
  // and user are set before state.open(), which asks for that user's report. False means the
  // session was not ready or the load did not end in time.
  bool open(StaffActivityReportScreenState &state) {
    if (!page.session.ready()) return false;
    state.setContainer(&page.container());
    state.setUserId("u7");
    state.setName("Ayen");
    state.open();
    return settled(state);
  }
  bool settled() { return settled(page.state); }
  // True says only that loading ended, also when it failed; tests of a failure look at error()
  // too. The condition is checked before any waiting, so this relies on loading() being true
  // already when the call that starts a load returns.
  static bool settled(StaffActivityReportScreenState &state) {
    return QTest::qWaitFor([&] { return !state.loading(); }, 5000);
  }
  // Compares the path without its query, so requests for different periods and days add up.
  int asked() const {
    int n = 0;
    for (const auto &r : backend.requests()) n += r.path == "/reports/staff/u7";
    return n;
  }
  QString snack() { return page.container().read(snackBarProvider).text(); }
};

// Row 0 holds the range, hence the 1 + i: section 0 is Sent and 1 is Given Out. A missing row
// gives a default section, so the comparisons fail without reading out of bounds.
StaffSection sectionOf(const StaffActivityReportScreenState &s, int i) {
  return s.rows().value(1 + i).toMap().value("section").value<StaffSection>();
}

}  // namespace

class TestStaffActivity : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The first ten transfers of a side, with a line for the rest; a side without totals lists none.
  void sections_data() {
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("more");
    QTest::newRow("twelve") << 12 << 10 << "+ 2 more — see the full list in the PDF";
    QTest::newRow("exactly ten") << 10 << 10 << "";
    QTest::newRow("three") << 3 << 3 << "";
  }
  void sections() {
    QFETCH(int, sent);
    QFETCH(int, lines);
    QFETCH(QString, more);
    StaffPage p;
    p.backend.onData("GET", "/reports/staff/u7", staffReply(sent, 0));
    QVERIFY(p.open());
    QCOMPARE(p.backend.last("/reports/staff/u7").target, "/api/reports/staff/u7?period=day&date=2026-03-18");
    // The title uses the name given to the page, not the longer one in the reply.
    QCOMPARE(p.page.state.title(), "Ayen's Report");
    QCOMPARE(p.page.state.rows().value(0).toMap().value("text").toString(), "2026-03-18");
    const StaffSection s = sectionOf(p.page.state, 0);
    QCOMPARE(s.text, "Sent");
    QCOMPARE(s.icon, "call_made");
    QCOMPARE(s.tone, "blue");
    QVERIFY(!s.empty);
    QCOMPARE(s.lines.size(), lines);
    QCOMPARE(s.lines.value(0).name, "Recipient 1");
    QCOMPARE(s.lines.value(0).amount, "SSP 100");
    QCOMPARE(s.more, more);
    QCOMPARE(s.chips.size(), 2);
    QCOMPARE(s.chips[0].text, QString::number(sent) + " tx · SSP 1,500.5");
    QCOMPARE(s.chips[0].fees, "Fees SSP 12");
    QCOMPARE(s.chips[1].fees, "");
    const StaffSection out = sectionOf(p.page.state, 1);
    QCOMPARE(out.text, "Given Out");
    QCOMPARE(out.tone, "green");
    QVERIFY(out.empty);
    QVERIFY(out.lines.isEmpty());
    QVERIFY(out.more.isEmpty());
  }

  void rangeOfAWeek() {
    StaffPage p;
    // The selected period is still the day here: the range row follows the dates in the reply.
    p.backend.onData("GET", "/reports/staff/u7", staffReply(1, 1, "2026-03-16", "2026-03-22"));
    QVERIFY(p.open());
    QCOMPARE(p.page.state.rows().value(0).toMap().value("text").toString(), "2026-03-16 — 2026-03-22");
  }

  // The period already chosen asks nothing; a picked day is sent, also with the week and month;
  // picking the day shown loads again.
  void periodsAndDays() {
    StaffPage p;
    p.backend.onData("GET", "/reports/staff/u7", staffReply(1, 0));
    QVERIFY(p.open());
    p.page.state.setPeriodIndex(0);
    QCOMPARE(p.asked(), 1);
    QVERIFY(p.page.state.showsDate());
    p.page.state.pickDate(QDateTime(QDate(2025, 12, 30), QTime(0, 0)));
    QVERIFY(p.settled());
    QCOMPARE(p.backend.last("/reports/staff/u7").target, "/api/reports/staff/u7?period=day&date=2025-12-30");
    QCOMPARE(p.page.state.dateText(), "Dec 30, 2025");
    p.page.state.pickDate(QDateTime(QDate(2025, 12, 30), QTime(0, 0)));
    QVERIFY(p.settled());
    // One request from opening, one from the first pick and one from picking the same day again.
    QCOMPARE(p.asked(), 3);
    p.page.state.setPeriodIndex(1);
    QVERIFY(p.settled());
    QVERIFY(!p.page.state.showsDate());
    QCOMPARE(p.backend.last("/reports/staff/u7").target, "/api/reports/staff/u7?period=week&date=2025-12-30");
    p.page.state.setPeriodIndex(2);
    QVERIFY(p.settled());
    QCOMPARE(p.backend.last("/reports/staff/u7").target, "/api/reports/staff/u7?period=month&date=2025-12-30");
  }

  // The export hands on one PDF named from the report, labelled with the period its figures are
  // from: a reload for another period that failed leaves the held week's report and its label.
  void exportsTheHeldReport() {
    StaffPage p;
    p.backend.onData("GET", "/reports/staff/u7", staffReply(12, 2, "2026-03-16", "2026-03-22"));
    QVERIFY(p.open());
    p.page.state.setPeriodIndex(1);
    QVERIFY(p.settled());
    // Registered only after the week has loaded, so that just the month's request fails.
    p.backend.onJson("GET", "/reports/staff/u7", 500, {{"success", false}, {"message", "Down for now"}});
    p.page.state.setPeriodIndex(2);
    QVERIFY(p.settled());
    QCOMPARE(p.page.state.error(), "Down for now");
    QVERIFY(p.page.state.hasReport());

    p.page.state.exportPdf();
    QVERIFY(p.page.state.exporting());
    QTRY_VERIFY_WITH_TIMEOUT(!p.page.state.exporting(), 10000);
    QCOMPARE(p.shares->files.size(), 1);
    const SharedFile &file = p.shares->files[0];
    QCOMPARE(file.name, "Staff-Report-Ayen-Deng-Mabior-2026-03-16.pdf");
    QCOMPARE(file.mimeType, "application/pdf");
    QCOMPARE(p.shares->texts[0], "Staff Activity Report — Ayen Deng Mabior (2026-03-16 to 2026-03-22)");
    const PdfText text = PdfText::of(file.bytes);
    // The selected period is now the month, yet the label must say Week, since the held figures
    // are the week's.
    QVERIFY2(text.lines.contains("Week: 2026-03-16 to 2026-03-22"), qPrintable(text.lines.join('\n')));
    // The page's list stops at ten transfers, but the PDF has all twelve. Given Out has only two,
    // so the name can come from the sent side alone.
    QCOMPARE(text.lines.join('\n').count("Recipient 12"), 1);
    QCOMPARE(p.snack(), "");
  }

  void failedExportSays() {
    StaffPage p;
    p.backend.onData("GET", "/reports/staff/u7", staffReply(1, 0));
    QVERIFY(p.open());
    p.shares->refuse = true;
    p.page.state.exportPdf();
    QTRY_VERIFY_WITH_TIMEOUT(!p.page.state.exporting(), 10000);
    QCOMPARE(p.snack(), "Could not export PDF: no room");
    QVERIFY(p.page.state.hasReport());
  }

  // Leaving the page while its PDF is drawn: the drawing ends in its thread and nothing is handed
  // on or said for the page that is gone.
  void leavingWhileThePdfIsDrawn() {
    StaffPage p;
    p.backend.onData("GET", "/reports/staff/u7", staffReply(12, 2));
    // A state apart from the fixture's own, so it can be destroyed while the share sheet and snack
    // bar live on to be checked.
    auto state = std::make_unique<StaffActivityReportScreenState>();
    QVERIFY(p.open(*state));
    state->exportPdf();
    QVERIFY(state->exporting());
    state.reset();
    // The wait is expected to run out: the test passes only after two seconds in which nothing was
    // shared or said.
    QVERIFY(!QTest::qWaitFor([&] { return !p.shares->files.isEmpty() || !p.snack().isEmpty(); }, 2000));
  }

  // The file name keeps the report's name and first day, and nothing that could leave the folder.
  void fileNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("file");
    QTest::newRow("three words") << "Ayen Deng Mabior"
                                 << "2025-03-03"
                                 << "Staff-Report-Ayen-Deng-Mabior-2025-03-03.pdf";
    QTest::newRow("letters beyond ASCII") << "Nyandeng Élise"
                                          << "2025-03-03"
                                          << "Staff-Report-Nyandeng-Élise-2025-03-03.pdf";
    // Dropping the slashes joins the dots into "....etcpasswd", and the run then shrinks to one.
    // Shrinking runs first would give "././etc/passwd" and leave ".." once the slashes went.
    QTest::newRow("climbing out") << "../../etc/passwd"
                                  << "2025-03-03"
                                  << "Staff-Report-.etcpasswd-2025-03-03.pdf";
    // A day of ".." must leave no dot beside the extension's own.
    QTest::newRow("windows path") << "C:\\Users\\x"
                                  << ".."
                                  << "Staff-Report-CUsersx-.pdf";
    QTest::newRow("refused characters") << "A<b>:c*?\"|d"
                                        << "2025/03/03"
                                        << "Staff-Report-Abcd-20250303.pdf";
    // A tab is dropped, whereas a space becomes a hyphen, so the two words run together.
    QTest::newRow("control characters") << "Ayen\tDeng\n\x7f"
                                        << "2025-03-03\r"
                                        << "Staff-Report-AyenDeng-2025-03-03.pdf";
    QTest::newRow("dots in a row") << "J.R.....Smith"
                                   << ""
                                   << "Staff-Report-J.R.Smith-.pdf";
    QTest::newRow("empty") << ""
                           << ""
                           << "Staff-Report--.pdf";
  }
  void fileNames() {
    QFETCH(QString, name);
    QFETCH(QString, start);
    QFETCH(QString, file);
    StaffActivityReport r;
    r.staffName = name;
    r.rangeStart = start;
    const QString made = StaffActivityReportScreenState::fileName(r);
    QCOMPARE(made, file);
    // These hold for every row, whatever its expected name says, so a new row with a wrong
    // expectation still fails.
    QVERIFY(!made.contains('/') && !made.contains('\\'));
    QVERIFY(!made.contains(".."));
    QVERIFY(made.endsWith(".pdf"));
  }
};

QTEST_MAIN(TestStaffActivity)
#include "tst_staff_activity.moc"
