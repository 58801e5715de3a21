// Every text of the chat pages reads in both looks: the contact list and a conversation with
// own and others' texts, edits and voice messages reach the body-text contrast of 4.5:1.
#include "chat_test_support.h"
#include "contrast.h"
#include "core/theme/theme_mode_notifier.h"
#include "page_host.h"

#include <QQuickStyle>
#include <QtTest>

#include "app/qml_module.h"

namespace {

// The body stays empty, so the bubble can only fill itself from the two audio fields. The id also
// names the file: "o2" gives "voice/o2.m4a".
Json voiceJson(const QString &id, const QString &from, const QString &to) {
  Json m = chatMessageJson(id, from, to, QString());
  m["audioPath"] = "voice/" + id.toStdString() + ".m4a";
  m["audioDuration"] = 65;
  return m;
}

// Takes the message by value and returns the changed copy. The edit time is five minutes after the
// creation time that chatMessageJson writes.
Json edited(Json m) {
  m["editedAt"] = "2026-03-18T08:05:00Z";
  return m;
}

// One edited text and one voice message from each side, so both bubble kinds are measured in the
// colours of the signed-in u1 and of u2. The last id, m2, is the one the test waits for.
Json conversation() {
  return Json::array({edited(chatMessageJson("o1", "u2", "u1", "Is the float in?")),
                      edited(chatMessageJson("m1", "u1", "u2", "Yes, since nine")), voiceJson("o2", "u2", "u1"),
                      voiceJson("m2", "u1", "u2")});
}

// The entries differ in what they carry: unread and read last messages, a role with a branch but
// no message, and bare names. Six people are one more than the list shows without a search box,
// and the contacts rows wait for that box.
Json contacts() {
  return Json::array({{{"id", "u2"},
                       {"name", "Bol Akot Ring"},
                       {"role", "MANAGER"},
                       {"lastMessage", "Is the float in?"},
                       {"lastMessageAt", "2026-03-18T08:00:00Z"},
                       {"unreadCount", 3}},
                      {{"id", "u3"},
                       {"name", "Achol Mabior"},
                       {"role", "AGENT"},
                       {"lastMessage", "Thanks"},
                       {"lastMessageAt", "2026-03-17T08:00:00Z"},
                       {"unreadCount", 0}},
                      {{"id", "u4"}, {"name", "Kuol Akech"}, {"role", "COMPANY"}, {"branchName", "Juba Main"}},
                      // enough people for the search box
                      {{"id", "u5"}, {"name", "Deng Majok"}},
                      {{"id", "u6"}, {"name", "Nyandeng Garang"}},
                      {{"id", "u7"}, {"name", "Lado Deng"}}});
}

}  // namespace

class TestChatContrast : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Qt Quick Controls takes its style when the first control is loaded, so this has to run before
  // a row opens a page.
  void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

  // Two screens in two looks give four rows. waitFor names an item that appears only once the
  // fetched data is on the page; without it an empty page could pass.
  void everyTextReads_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("waitFor");
    for (const bool dark : {false, true}) {
      const char *look = dark ? "dark" : "light";
      QTest::addRow("conversation, %s", look) << "ChatThreadScreen" << dark << "bubble-m2";
      QTest::addRow("contacts, %s", look) << "ChatListScreen" << dark << "chatSearch";
    }
  }
  void everyTextReads() {
    QFETCH(QString, screen);
    QFETCH(bool, dark);
    QFETCH(QString, waitFor);
    FakeBackend backend;
    backend.onData("GET", "/messages/u2", conversation());
    backend.onData("GET", "/messages/contacts", contacts());
    backend.onData("PUT", "/messages/u2/read", nullptr);
    backend.onData("POST", "/messages/u2/typing", nullptr);
    backend.onData("GET", "/messages/u2/typing", {{"typing", true}});
    backend.onData("GET", "/messages/unread-count", {{"count", 3}});
    SignedIn session(backend, userJson("MANAGER"), chatTiming(std::chrono::milliseconds(100), std::chrono::milliseconds(150)));
    // Replaced before the page opens, so that the voice bubbles get the fake recorder and player.
    session.t.container.override(voiceMediaProvider, std::unique_ptr<VoiceMedia>(std::make_unique<FakeVoiceMedia>()));
    QVERIFY(session.ready());
    ThemeModeNotifier &theme = session.t.container.read(themeModeProvider);
    run(theme.setThemeMode(dark ? ThemeMode::dark : ThemeMode::light));
    QCOMPARE(theme.dark(), dark);
    PageHost host;
    // Only the conversation takes a userId and has a typing strip. The strip depends on the typing
    // reply above, and waiting for it brings its text into the measurement.
    const bool thread = screen == QLatin1String("ChatThreadScreen");
    QVERIFY(host.open(session.t.container, screen, thread ? QVariantMap{{"userId", "u2"}} : QVariantMap()));
    QVERIFY(host.waitFor(waitFor));
    if (thread) QVERIFY(host.waitFor("typingStrip"));
    QVERIFY(host.calm());  // the colours' change of look has run its course
    host.shoot(QStringLiteral("chat-%1-%2").arg(screen, dark ? "dark" : "light"));
    // Poor texts are collected and reported together, so one run names them all. A ratio of
    // exactly 4.5 passes; 4.496 fails although the report prints it as 4.50.
    QStringList poor;
    for (const contrast::Reading &r : contrast::readings(host.win()->contentItem()))
      if (r.ratio < 4.5)
        poor << QStringLiteral("%1 (%2): %3 %4 on %5")
                    .arg(r.text, r.item->objectName())
                    .arg(r.ratio, 0, 'f', 2)
                    .arg(r.item->property("color").value<QColor>().name(QColor::HexArgb), contrast::backdropOf(r.item).name());
    QVERIFY2(poor.isEmpty(), qPrintable(poor.join(QLatin1Char('\n'))));
    QVERIFY(host.quiet());
  }
};

QTEST_MAIN(TestChatContrast)
#include "tst_chat_contrast.moc"
