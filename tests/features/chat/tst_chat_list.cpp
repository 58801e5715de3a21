//! ctest-variant: juba TZ=Africa/Juba
#include "core/router/router.h"
#include "features/chat/chat_list_screen_state.h"
#include "page_host.h"
#include "signed_in.h"

#include <QQmlProperty>
#include <QtTest>

#include "app/qml_module.h"

namespace {

// A null role or branch leaves the key out instead of sending a JSON null, as for c4, whose card
// then falls back to AGENT.
Json chatContact(const char *id, const char *name, const char *role, const char *branch = nullptr) {
  Json c = {{"id", id}, {"name", name}};
  if (role) c["role"] = role;
  if (branch) c["branchName"] = branch;
  return c;
}

// The order counts: searchFollowsTheListSize takes the first five, which leaves out c6. c5 has its
// role in lower case, and c4 and c6 spell the same market differently to try the search's case
// handling.
const Json kPeople = Json::array({
    chatContact("c1", "Kuol Akech", "COMPANY"),
    chatContact("c2", "Deng Majok", "MANAGER", "Juba Main"),
    chatContact("c3", "Nyandeng Garang", "ADMIN"),
    chatContact("c4", "Achol Mabior", nullptr, "Wau Market"),
    chatContact("c5", "Small Shop", "company"),
    chatContact("c6", "Bol Akot Ring", "MANAGER", "WAU Market"),
});

// One line per row: a group title, or "name: subtitle colour [pill]".
QString listed(const ChatListScreenState &s) {
  // Flattens the rows in page order, so one string comparison covers grouping, order, subtitle and
  // colour. For example, c1 alone gives "COMPANIES | Kuol Akech: COMPANY #009688".
  QStringList out;
  for (const QVariant &v : s.rows()) {
    const QVariantMap row = v.toMap();
    if (row["kind"] == "title") {
      out << row["text"].toString();
      continue;
    }
    const auto c = row["card"].value<ChatContactEntry>();
    out << c.name + ": " + c.subtitle + " " + c.roleColor + (c.unread ? " [" + c.unreadText + "]" : QString());
  }
  return out.join(" | ");
}

}  // namespace

class TestChatList : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void groupsAndSearch_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected");
    // Contacts keep the server's order inside a group, so c2 comes before c6. The group match is
    // case-sensitive: "company" lands under TEAM and keeps its spelling in the subtitle.
    QTest::newRow("everyone") << ""
                              << "COMPANIES | Kuol Akech: COMPANY #009688 | BRANCH MANAGERS | Deng Majok: MANAGER · Juba Main #2196F3 | "
                                 "Bol Akot Ring: MANAGER · WAU Market #2196F3 | TEAM | Nyandeng Garang: ADMIN #9C27B0 | "
                                 "Achol Mabior: AGENT · Wau Market #009688 | Small Shop: company #009688";
    // A null QString marks a row whose result must equal that of an empty search; the "" of the
    // last row is empty but not null and means no rows at all.
    QTest::newRow("spaces count as empty") << "   " << QString();
    // The query is trimmed and compared without case, so " wau " finds both "WAU Market" and "Wau
    // Market" by branch.
    QTest::newRow("branch in another case") << " wau "
                                            << "BRANCH MANAGERS | Bol Akot Ring: MANAGER · WAU Market #2196F3 | TEAM | "
                                               "Achol Mabior: AGENT · Wau Market #009688";
    QTest::newRow("name only for a contact without branch") << "NYANDENG"
                                                            << "TEAM | Nyandeng Garang: ADMIN #9C27B0";
    QTest::newRow("nothing matches") << "zzz"
                                     << "";
  }
  void groupsAndSearch() {
    QFETCH(QString, query);
    QFETCH(QString, expected);
    FakeBackend backend;
    backend.onData("GET", "/messages/contacts", kPeople);
    OpenedPageFor page(backend);
    QVERIFY(page.open());
    QVERIFY(page.state.searchShown());
    page.state.setSearch(query);
    const QString everyone = listed(page.state);
    // The first listing was made with the spaces as query; clearing the search and listing again
    // gives the value it must equal.
    if (expected.isNull()) {
      page.state.setSearch("");
      QCOMPARE(everyone, listed(page.state));
    } else {
      QCOMPARE(everyone, expected);
    }
    // QString treats null and "" as equal, so the isNull() test is needed to keep the spaces row
    // from expecting the note. Only "zzz" expects it.
    QCOMPARE(page.state.note(), expected == "" && !expected.isNull() ? QStringLiteral("No contacts match your search") : QString());
  }

  void lastMessageDateAndPill() {
    Json c = chatContact("c1", "Kuol Akech", "COMPANY", "Juba");
    c["lastMessage"] = "<b>see</b> you";
    // At Juba's UTC+2 this is 01:30 on the 18th. In UTC it would still be the 17th, so the date
    // checked below depends on the time zone the test runs in.
    c["lastMessageAt"] = "2026-03-17T23:30:00Z";
    c["unreadCount"] = 12;
    const auto card = ChatListScreenState::cardOf(ChatContact::fromJson(c));
    // The last message takes the place of role and branch in the subtitle, and its markup
    // characters stay as they were typed.
    QCOMPARE(card.subtitle, QStringLiteral("<b>see</b> you"));
    QCOMPARE(card.unreadText, QStringLiteral("12"));
    QVERIFY(card.unread);
    QCOMPARE(card.date, QStringLiteral("Mar 18, 2026"));  // local: in Juba it is the 18th already
    c["unreadCount"] = 0;
    QVERIFY(!ChatListScreenState::cardOf(ChatContact::fromJson(c)).unread);
  }

  // The preview is one line of the last message, however long and however many lines it is.
  void aLongLastMessagePreviewsOnOneLine() {
    Json c = chatContact("c1", "Kuol Akech", "COMPANY", "Juba");
    // 1.2 million characters with a line break after each word, and a right-to-left override near
    // the end that must not reach the preview.
    c["lastMessage"] = (QStringLiteral("Float\n").repeated(200000) + QStringLiteral("\u202eend")).toStdString();
    const QString preview = ChatListScreenState::cardOf(ChatContact::fromJson(c)).subtitle;
    // Line breaks become spaces and the text is cut to 120 characters: 19 times 6 is 114, "Float"
    // makes 119, and the ellipsis is the last.
    QCOMPARE(preview, QStringLiteral("Float ").repeated(19) + QStringLiteral("Float") + QChar(0x2026));
  }

  // The box shows above five contacts; a reload down to five takes it and its text away.
  void searchFollowsTheListSize() {
    FakeBackend backend;
    // The iterator pair copies the first five elements into a new array, which is just at the
    // limit where the box stays hidden.
    backend.onData("GET", "/messages/contacts", Json(kPeople.begin(), kPeople.begin() + 5));
    OpenedPageFor page(backend);
    QVERIFY(page.open());
    QVERIFY(!page.state.searchShown());
    // Nothing asks for a reload here; the page's own silent reload picks up the new reply, hence
    // the waiting check.
    backend.onData("GET", "/messages/contacts", kPeople);
    QTRY_VERIFY(page.state.searchShown());
    page.state.setSearch("bol");
    // One title and one card, as only Bol Akot Ring matches.
    QCOMPARE(page.state.rows().size(), 2);
    backend.onData("GET", "/messages/contacts", Json(kPeople.begin(), kPeople.begin() + 5));
    QTRY_VERIFY(!page.state.searchShown());
    QCOMPARE(page.state.search(), QString());
    // Three titles and five contacts. Had "bol" stayed in force there would be no rows, because c6
    // is gone from the list.
    QCOMPARE(page.state.rows().size(), 8);
    // a silent reload that fails changes nothing
    backend.onJson("GET", "/messages/contacts", 500, {{"success", false}, {"message", "down"}});
    // One further request only shows that the failing reply was asked for. Waiting for a second
    // gives the page time to have taken in the first failure.
    const int asked = int(requestsUnder(backend, "/messages/contacts").size());
    QTRY_VERIFY(int(requestsUnder(backend, "/messages/contacts").size()) >= asked + 2);
    QCOMPARE(page.state.rows().size(), 8);
    QVERIFY(!page.state.hasError() && !page.state.loading());
  }

  void firstLoadFailureAndEmptyList() {
    FakeBackend backend;
    // The status is 200, so it is the success flag that makes this a failure, and its message is
    // the one shown.
    backend.onJson("GET", "/messages/contacts", 200, {{"success", false}, {"message", "Chat is unavailable"}});
    OpenedPageFor page(backend);
    // open() reports only that loading ended, so it is true after a failed load as well.
    QVERIFY(page.open());
    QCOMPARE(page.state.error(), QStringLiteral("Chat is unavailable"));
    backend.onData("GET", "/messages/contacts", Json::array());
    // the silent reloads refresh behind the error, which stays
    QTRY_VERIFY(requestsUnder(backend, "/messages/contacts").size() >= 3);
    QCOMPARE(page.state.error(), QStringLiteral("Chat is unavailable"));
    // The note comes from the reloaded empty list even while the error is still set.
    QCOMPARE(page.state.note(), QStringLiteral("No contacts yet"));
  }

  // In the window: a tap opens the conversation; coming back reloads without a spinner.
  void tapOpensTheConversationAndReturnReloads() {
    FakeBackend backend;
    Json people = kPeople;
    people[0]["unreadCount"] = 3;
    backend.onData("GET", "/messages/contacts", people);
    backend.onData("GET", "/messages/c1", Json::array());
    // With the silent reload an hour away, the one extra request counted after the return can only
    // come from coming back.
    SignedIn session(backend, userJson("MANAGER"), slowReloads());
    QVERIFY(session.ready());
    PageHost host;
    QVERIFY(host.open(session.t.container, "ChatListScreen"));
    auto &router = session.t.container.read(routerProvider);
    QVERIFY(host.type("chatSearch", "kuol"));
    // The page creates this object itself, so the test finds it by object name and reads it
    // through its properties.
    QObject *state = host.page->findChild<QObject *>("chatListState");
    QVERIFY(state);
    QTRY_COMPARE(state->property("search").toString(), QStringLiteral("kuol"));
    QVERIFY(host.waitFor("unreadPill"));
    QVERIFY(host.click("contact-c1"));
    QTRY_COMPARE(router.location(), QStringLiteral("/chat/c1"));
    people[0]["unreadCount"] = 0;
    backend.onData("GET", "/messages/contacts", people);
    // The new reply is in place and the count taken before the pop, since the reload may start as
    // soon as the page is back.
    const auto before = requestsUnder(backend, "/messages/contacts").size();
    router.pop();
    QTRY_COMPARE(requestsUnder(backend, "/messages/contacts").size(), before + 1);
    QTRY_VERIFY(!host.find("unreadPill"));
    QVERIFY(!state->property("loading").toBool());
    QVERIFY(host.quiet());
  }

private:
  // The session is declared before the state and so is destroyed after it; the state holds a
  // pointer into the session's container.
  struct OpenedPageFor {
    explicit OpenedPageFor(FakeBackend &backend) : session(backend, userJson("MANAGER")) {}
    // Signs in first, because the container must be ready before the state loads from it. Returns
    // false if sign-in fails or loading takes more than five seconds.
    bool open() {
      if (!session.ready()) return false;
      state.setContainer(&session.t.container);
      state.open();
      return QTest::qWaitFor([this] { return !state.loading(); }, 5000);
    }
    SignedIn session;
    ChatListScreenState state;
  };
  static Timing slowReloads() {
    Timing timing = SignedIn::shortTiming();
    timing.silentReload = std::chrono::hours(1);
    return timing;
  }
};

QTEST_MAIN(TestChatList)
#include "tst_chat_list.moc"
