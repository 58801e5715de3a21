//! ctest-variant: juba TZ=Africa/Juba
#include "../opened_page.h"
#include "core/api/data_error.h"
#include "features/audit_log/audit_log_repository.h"
#include "features/audit_log/audit_log_screen_state.h"

#include <QtTest>

namespace {

// Joins the pairs as "key=value" with blanks between them, in the order the query holds them. The
// expected strings name limit, page and search in that order, so they hold only while the query
// iterates that way.
QString queryOf(const FakeBackend::Request &r) {
  QStringList out;
  for (const auto &[k, v] : r.query) out << QString::fromStdString(k + "=" + v);
  return out.join(' ');
}

// A record with a fixed user and role. The id is needed: the list reader throws DataError for a
// record without one, as readsTheListReply shows.
Json entry(const char *id, const char *action) {
  return {{"id", id}, {"userName", "Deng Majok"}, {"userRole", "MANAGER"}, {"action", action}};
}

}  // namespace

// QtTest runs each "_data" slot first and then calls the test of the same name once per row, so a
// row's column names and types must match the QFETCH lines of its test.
class TestAuditLog : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The last request after each step from opening; "type:X" types without submitting.
  void requests_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("query");
    QTest::newRow("opening") << QStringList{} << "limit=50 page=1";
    // Two "next" steps lead from page 1 to page 3. Typing then changes only the text, and "submit"
    // asks for page 1 with the outer blanks cut off: "  deng majok " becomes "deng majok".
    QTest::newRow("search from page 3 goes to page 1, trimmed")
        << QStringList{"next", "next", "type:  deng majok ", "submit"} << "limit=50 page=1 search=deng majok";
    // A blank search still goes back to page 1, and the search key is left out altogether rather
    // than sent empty.
    QTest::newRow("a blank search sends no search") << QStringList{"next", "next", "type:   ", "submit"} << "limit=50 page=1";
    // The last request here is the one made by "next", so neither a search nor a new page may show
    // up in it.
    QTest::newRow("typing alone sends nothing") << QStringList{"next", "type:x"} << "limit=50 page=2";
    // Unlike "submit", a page move does not go back to page 1: the typed "x" goes out with page 2.
    QTest::newRow("a page move reads the typed text") << QStringList{"type:x", "next"} << "limit=50 page=2 search=x";
    // "+" and "&" have a meaning of their own in a query string, so this row fails if the search
    // text is put into the address unescaped.
    QTest::newRow("refresh keeps the page") << QStringList{"type:a+b&c", "submit", "next", "refresh"} << "limit=50 page=2 search=a+b&c";
  }
  void requests() {
    QFETCH(QStringList, steps);
    QFETCH(QString, query);
    FakeBackend backend;
    // The reply says page 1 whichever page was asked for, so the last check of this test holds
    // only if the state keeps the page it requested. The three pages leave room for two "next"
    // steps.
    backend.onData("GET", "/audit-logs",
                   Json{{"logs", Json::array({entry("al-1", "CREATE_USER")})}, {"total", 150}, {"page", 1}, {"pages", 3}});
    OpenedPage<AuditLogScreenState> page(backend, userJson("MANAGER", "b1"));
    QVERIFY(page.open());
    auto &state = page.state;
    for (const QString &step : steps) {
      if (step.startsWith("type:")) {
        // Drops the five characters of "type:" and leaves the blanks after them, so the trimming
        // is left to the state.
        state.setSearch(step.mid(5));
        continue;
      }
      if (step == "next")
        state.nextPage();
      else if (step == "submit")
        state.submitSearch();
      else
        state.load();
      // Waits for each load before the next step, so that the last request belongs to the last
      // step. This relies on the step setting loading before it returns; otherwise the wait would
      // end at once.
      QTRY_VERIFY(!state.loading());
    }
    const auto sent = requestsUnder(backend, "/audit-logs");
    QCOMPARE(queryOf(sent.back()), query);
    // The comparison above has passed by now, so the query surely holds "page" and the iterator
    // can be dereferenced.
    QCOMPARE(QString::number(state.page()), QString::fromStdString(sent.back().query.find("page")->second));
  }

  void readsTheListReply_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("pages");  // -1: a data error
    // A missing "pages" counts as one page, while a missing "logs" below is a data error.
    QTest::newRow("no pages") << R"({"logs":[{"id":"al-1"}]})" << 1;
    QTest::newRow("2.9 is cut to 2") << R"({"logs":[],"total":120,"page":1,"pages":2.9})" << 2;
    QTest::newRow("no logs") << R"({"total":0})" << -1;
    // A number sent as text is refused, not converted.
    QTest::newRow("pages as text") << R"({"logs":[],"pages":"2"})" << -1;
    QTest::newRow("a record without id") << R"({"logs":[{"action":"X"}]})" << -1;
  }
  void readsTheListReply() {
    QFETCH(QString, part);
    QFETCH(int, pages);
    const Json j = Json::parse(part.toStdString());
    if (pages < 0) {
      // Passes only if a DataError is thrown. The return keeps the -1 marker from being compared
      // with a page count.
      QVERIFY_THROWS_EXCEPTION(DataError, AuditLogRepository::readList(j));
      return;
    }
    QCOMPARE(AuditLogRepository::readList(j).pages, pages);
  }

  void rows_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::newRow("everything") << R"({"userName":"Ann","userRole":"ADMIN","action":"CREATE_USER","details":"Created Joseph"})"
                                << "CREATE USER"
                                << "Ann (ADMIN)\nCreated Joseph";
    // Without details the line break after the role stays, so the subtitle still ends in "\n".
    QTest::newRow("no user is the system") << R"({"userRole":"SUPER_ADMIN","action":"STATUS_SENT"})"
                                           << "STATUS SENT"
                                           << "System (SUPER_ADMIN)\n";
    // The name is read from "user_name" as well as from "userName".
    QTest::newRow("no role, no details") << R"({"user_name":"Ann","action":"REVIEW_FRAUD_ALERT_X"})"
                                         << "REVIEW FRAUD ALERT X"
                                         << "Ann (—)\n";
    QTest::newRow("no action") << R"({})"
                               << ""
                               << "System (—)\n";
  }
  void rows() {
    QFETCH(QString, record);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    Json j = Json::parse(record.toStdString());
    // The rows leave the id out; it is added here because a record needs one.
    j["id"] = "al-1";
    const QVariantMap row = AuditLogScreenState::rowOf(AuditLogEntry::fromJson(j));
    QCOMPARE(row.value("title").toString(), title);
    QCOMPARE(row.value("subtitle").toString(), subtitle);
    // None of the records carries a time, so the dash is expected in each row.
    QCOMPARE(row.value("when").toString(), QStringLiteral("—"));
  }

  void actionColours_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("color");
    // The whole action decides the colour. An action that matches nothing gets #607d8b, which
    // CHANGE_PASSWORD has as well.
    QTest::newRow("create transaction") << "CREATE_TRANSACTION"
                                        << "#4caf50";
    QTest::newRow("sent") << "STATUS_SENT"
                          << "#2196f3";
    QTest::newRow("received") << "STATUS_RECEIVED"
                              << "#3f51b5";
    QTest::newRow("cancelled") << "STATUS_CANCELLED"
                               << "#f44336";
    QTest::newRow("verify") << "VERIFY_TRANSACTION"
                            << "#009688";
    QTest::newRow("create user") << "CREATE_USER"
                                 << "#9c27b0";
    QTest::newRow("update user") << "UPDATE_USER"
                                 << "#ffc107";
    QTest::newRow("reset password") << "RESET_PASSWORD"
                                    << "#ff9800";
    QTest::newRow("change password") << "CHANGE_PASSWORD"
                                     << "#607d8b";
    QTest::newRow("create branch shares indigo") << "CREATE_BRANCH"
                                                 << "#3f51b5";
    QTest::newRow("update branch") << "UPDATE_BRANCH"
                                   << "#00bcd4";
    QTest::newRow("other") << "REVIEW_FRAUD_ALERT"
                           << "#607d8b";
    // The colour follows the action as stored, not the title checked in rows(), where the
    // underscores have become blanks.
    QTest::newRow("blanks are not underscores") << "CREATE TRANSACTION"
                                                << "#607d8b";
    QTest::newRow("letter case counts") << "create_transaction"
                                        << "#607d8b";
  }
  void actionColours() {
    QFETCH(QString, action);
    QFETCH(QString, color);
    // QColor::name() gives "#rrggbb" in lower case, so the expected values must be written that
    // way too.
    QCOMPARE(AuditLogScreenState::actionColor(action).name(), color);
  }

  void aFailedLoadKeepsTheRecords() {
    FakeBackend backend;
    backend.on("GET", "/audit-logs", [](const FakeBackend::Request &r) {
      // Only a request with a search fails. The opening load therefore succeeds and leaves one row
      // and two pages for the failed search to preserve.
      if (!r.query.count("search")) return FakeBackend::data({{"logs", Json::array({entry("al-1", "CREATE_USER")})}, {"pages", 2}});
      return FakeBackend::json(500, {{"success", false}, {"message", "Search is down"}});
    });
    OpenedPage<AuditLogScreenState> page(backend, userJson("ADMIN"));
    QVERIFY(page.open());
    auto &state = page.state;
    QCOMPARE(state.rows().size(), 1);
    state.setSearch("deng");
    state.submitSearch();
    QTRY_VERIFY(!state.loading());
    // The text shown is the "message" of the refused reply.
    QCOMPARE(state.error(), QStringLiteral("Search is down"));
    QCOMPARE(state.rows().size(), 1);
    QCOMPARE(state.pages(), 2);
  }
};

// The Q_OBJECT class is declared in a .cpp, so the moc output has to be included after it, or its
// meta-object would be missing at link time.
QTEST_MAIN(TestAuditLog)
#include "tst_audit_log.moc"
