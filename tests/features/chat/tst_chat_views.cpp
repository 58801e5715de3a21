// The conversation in a window, pressed through real mouse and key events: its place kept through
// reloads that bring nothing, markup shown as text, sending, holding the microphone.
#include "chat_test_support.h"
#include "core/platform/image_picker.h"
#include "fake_image_picker.h"
#include "image_bytes.h"
#include "page_host.h"

#include <QQmlProperty>
#include <QtTest>

#include "app/qml_module.h"

namespace {

using namespace std::chrono_literals;

struct OpenThread {
  FakeBackend backend;
  std::unique_ptr<SignedIn> session;
  FakeVoiceMedia *media = nullptr;
  PageHost host;

  explicit OpenThread(const Json &thread) {
    backend.onData("GET", "/messages/u2", thread);
    backend.onData("GET", "/messages/contacts", Json::array({{{"id", "u2"}, {"name", "Bol Akot Ring"}}}));
    backend.onData("PUT", "/messages/u2/read", nullptr);
    backend.onData("POST", "/messages/u2/typing", nullptr);
    backend.onData("GET", "/messages/u2/typing", {{"typing", true}});
    backend.onData("GET", "/messages/unread-count", {{"count", 0}});
    session = std::make_unique<SignedIn>(backend, userJson("MANAGER"), chatTiming(60ms, 150ms));
    auto m = std::make_unique<FakeVoiceMedia>();
    media = m.get();
    session->t.container.override(voiceMediaProvider, std::unique_ptr<VoiceMedia>(std::move(m)));
  }
  bool open() { return session->ready() && host.open(session->t.container, "ChatThreadScreen", {{"userId", "u2"}}); }
  QQuickItem *list() const { return host.waitFor("threadMessages"); }
  int reloads() const {
    int n = 0;
    for (const auto &r : backend.requests()) n += r.method == "GET" && r.path == "/messages/u2";
    return n;
  }
};

// Whether an item of that name is drawn, enabled or not.
bool shown(QQuickItem *root, const QString &name) {
  if (!root->isVisible()) return false;
  if (root->objectName() == name) return true;
  for (QQuickItem *c : root->childItems())
    if (shown(c, name)) return true;
  return false;
}

}  // namespace

class TestChatViews : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void readerKeepsTheirPlaceUntilSomethingArrives() {
    OpenThread t(chatThreadJson(40));
    QVERIFY(t.open());
    QQuickItem *list = t.list();
    QVERIFY(list);
    QTRY_VERIFY(list->property("atYEnd").toBool());  // opened at the newest message
    QTRY_VERIFY(t.host.find("typingStrip"));
    // the reader scrolls up to an older message
    const qreal top = list->property("originY").toReal() - list->property("topMargin").toReal();
    list->setProperty("contentY", top + 300);
    QVERIFY(listSettled(list));
    const qreal place = list->property("contentY").toReal();
    QQuickItem *older = t.host.waitFor("bubble-m005");
    QVERIFY(older);
    const int before = t.reloads();
    QTRY_VERIFY(t.reloads() >= before + 4);
    QVERIFY(listSettled(list));
    QCOMPARE(list->property("contentY").toReal(), place);
    QCOMPARE(t.host.waitFor("bubble-m005"), older);  // the same bubble, not a new one
    QVERIFY(!list->property("atYEnd").toBool());
    // a reload that brings a message takes the reader to it
    t.backend.onData("GET", "/messages/u2", chatThreadJson(41));
    QTRY_VERIFY(t.host.find("bubble-m040"));
    QTRY_VERIFY(list->property("atYEnd").toBool());
    QVERIFY(t.host.quiet());
  }

  void markupIsShownAsTextAndTheComposerSends() {
    Json thread = Json::array({chatMessageJson("h1", "u2", "u1", "<b>Cash</b> &amp; <i>float</i>")});
    OpenThread t(thread);
    QVERIFY(t.open());
    QQuickItem *bubble = t.host.waitFor("bubble-h1");
    QVERIFY(bubble);
    QQuickItem *body = t.host.waitFor("bubbleBody", bubble);
    QVERIFY(body);
    QCOMPARE(QQmlProperty::read(body, "text").toString(), QStringLiteral("<b>Cash</b> &amp; <i>float</i>"));
    QCOMPARE(QQmlProperty::read(body, "textFormat").toInt(), int(Qt::PlainText));
    QCOMPARE(QQmlProperty::read(t.host.waitFor("threadTitle"), "text").toString(), QStringLiteral("Bol Akot Ring"));

    t.backend.on("POST", "/messages",
                 FakeBackend::json(200, {{"success", true}, {"data", chatMessageJson("s1", "u1", "u2", "On my way")}}, 200));
    QVERIFY(t.host.type("composerField", "On my way"));
    QVERIFY(t.host.click("sendButton"));
    // disabled, with a spinner, while it goes
    QTRY_VERIFY(shown(t.host.win()->contentItem(), "sendSpinner"));
    QVERIFY(!t.host.waitFor("sendButton", nullptr, 50));
    // the server keeps it: the reloads bring it too
    QTRY_VERIFY(!t.backend.last("/messages").method.empty());
    t.backend.onData("GET", "/messages/u2", Json::array({thread[0], chatMessageJson("s1", "u1", "u2", "On my way")}));
    QTRY_VERIFY(t.host.find("bubble-s1"));
    QCOMPARE(QString::fromStdString(t.backend.last("/messages").body), QStringLiteral(R"({"recipientId":"u2","body":"On my way"})"));
    QTRY_COMPARE(QQmlProperty::read(t.host.find("composerField"), "text").toString(), QString());
    QVERIFY(t.host.quiet());
  }

  // A megabyte in one message shows cut, through reloads: laid out whole on each 3 s reload it
  // held the window for a minute and grew the client to gigabytes.
  void aMegabyteBodyShowsCut() {
    const QString megabyte = QStringLiteral("Float ").repeated(180000);
    OpenThread t(Json::array({chatMessageJson("h1", "u2", "u1", megabyte), chatMessageJson("h2", "u2", "u1", "Thanks")}));
    QVERIFY(t.open());
    QQuickItem *bubble = t.host.waitFor("bubble-h1");
    QVERIFY(bubble);
    QQuickItem *body = t.host.waitFor("bubbleBody", bubble);
    QVERIFY(body);
    const QString shown = QQmlProperty::read(body, "text").toString();
    QCOMPARE(shown.size(), 4001);
    QVERIFY(shown.endsWith(QChar(0x2026)));
    QVERIFY(megabyte.startsWith(shown.chopped(1)));
    const int before = t.reloads();
    QTRY_VERIFY(t.reloads() >= before + 2);
    QVERIFY(t.host.find("bubble-h2"));
    QCOMPARE(QQmlProperty::read(t.host.find("bubbleBody", bubble), "text").toString(), shown);
  }

  // Typing on while a message goes: once it has gone the composer holds what came after it, and
  // the next keys go at its end.
  void typingOnWhileSending() {
    OpenThread t(Json::array());
    t.backend.on("POST", "/messages",
                 FakeBackend::json(200, {{"success", true}, {"data", chatMessageJson("s1", "u1", "u2", "On my way")}}, 300));
    QVERIFY(t.open());
    QVERIFY(t.host.type("composerField", "On my way"));
    t.host.press(Qt::Key_Return);
    QTRY_VERIFY(shown(t.host.win()->contentItem(), "sendSpinner"));
    for (const QChar c : QStringLiteral(" then call"))
      QTest::sendKeyEvent(QTest::Click, t.host.win(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    QQuickItem *field = t.host.waitFor("composerField");
    QTRY_COMPARE(QQmlProperty::read(field, "text").toString(), QStringLiteral("then call"));
    QTest::sendKeyEvent(QTest::Click, t.host.win(), Qt::Key_unknown, QStringLiteral("!"), Qt::NoModifier);
    QCOMPARE(QQmlProperty::read(field, "text").toString(), QStringLiteral("then call!"));
    QVERIFY(t.host.quiet());
  }

  // The composer grows to four whole lines, the fourth not cut, and no further.
  void theComposerShowsFourWholeLines() {
    OpenThread t(Json::array());
    QVERIFY(t.open());
    QVERIFY(t.host.type("composerField", "one"));
    QQuickItem *field = t.host.waitFor("composerField");
    QVERIFY(field);
    const auto newLine = [&t](const QString &text) {
      t.host.press(Qt::Key_Return, Qt::ShiftModifier);
      for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, t.host.win(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    };
    for (const char *line : {"two", "three", "four"}) newLine(QString::fromLatin1(line));
    QTRY_COMPARE(field->property("lineCount").toInt(), 4);
    QVERIFY(t.host.calm());
    const qreal padding = field->property("topPadding").toReal() + field->property("bottomPadding").toReal();
    const qreal content = field->property("contentHeight").toReal();
    QVERIFY2(field->height() + 0.5 >= content + padding,
             qPrintable(QStringLiteral("%1 high for %2 of lines").arg(field->height()).arg(content + padding)));
    const qreal four = field->height();
    newLine(QStringLiteral("five"));
    QTRY_COMPARE(field->property("lineCount").toInt(), 5);
    QVERIFY(t.host.calm());
    QCOMPARE(field->height(), four);
    QVERIFY(t.host.quiet());
  }

  // The composer has the keyboard as the thread opens: the first words typed go into it.
  void theComposerTakesTheFirstKeys() {
    OpenThread t(Json::array({chatMessageJson("h1", "u2", "u1", "Are you open?")}));
    QVERIFY(t.open());
    QQuickItem *field = t.host.waitFor("composerField");
    QVERIFY(field);
    QTRY_VERIFY(field->hasActiveFocus());
    for (const QChar c : QStringLiteral("Yes, until six"))
      QTest::sendKeyEvent(QTest::Click, t.host.win(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(QQmlProperty::read(field, "text").toString(), QStringLiteral("Yes, until six"));
    QVERIFY(t.host.quiet());
  }

  // The inline editor keeps the keyboard, its text and its caret while a reload brings a new
  // message and builds the bubbles anew; Return then saves all that was typed.
  void editingGoesOnThroughAnArrival() {
    const Json mine = chatMessageJson("e1", "u1", "u2", "Float arrives");
    OpenThread t(Json::array({mine}));
    t.backend.onData("PUT", "/messages/edit/e1", chatMessageJson("e1", "u1", "u2", "Float arrives at noon today"));
    QVERIFY(t.open());
    QQuickItem *bubble = t.host.waitFor("bubbleCard", t.host.waitFor("bubble-e1"));
    QVERIFY(bubble);
    QVERIFY(waitStill(bubble));
    const QPoint at = bubble->mapToScene(QPointF(bubble->width() / 2, bubble->height() / 2)).toPoint();
    QTest::mousePress(t.host.win(), Qt::LeftButton, Qt::NoModifier, at);
    QQuickItem *editor = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((editor = t.host.find("editField")) && editor->hasActiveFocus(), 3000);
    QTest::mouseRelease(t.host.win(), Qt::LeftButton, Qt::NoModifier, at);
    const auto typeKeys = [&](const QString &text) {
      for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, t.host.win(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    };
    typeKeys(" at noon");
    t.backend.onData("GET", "/messages/u2", Json::array({mine, chatMessageJson("n1", "u2", "u1", "Thanks")}));
    QTRY_VERIFY(t.host.find("bubble-n1"));
    QTRY_VERIFY((editor = t.host.find("editField")) && editor->hasActiveFocus());
    typeKeys(" today");
    QCOMPARE(QQmlProperty::read(editor, "text").toString(), QStringLiteral("Float arrives at noon today"));
    t.host.press(Qt::Key_Return);
    QTRY_COMPARE(QString::fromStdString(t.backend.last("/messages/edit/e1").body),
                 QStringLiteral(R"({"body":"Float arrives at noon today"})"));
    QVERIFY(t.host.quiet());
  }

  // An image covers its bubble's width in its own shape, at most 220 high; one that cannot be
  // fetched shows the broken-image icon with 24 around it.
  void imageHeights() {
    Json thread = Json::array();
    for (const char *id : {"wide", "tall", "gone"}) {
      Json m = chatMessageJson(id, "u2", "u1", "");
      m["imagePath"] = std::string("chat/") + id + ".png";
      thread.push_back(m);
    }
    OpenThread t(thread);
    t.backend.on("GET", "/uploads/chat/wide.png", FakeBackend::Reply{200, imageBytes({400, 100}), "image/png"});
    t.backend.on("GET", "/uploads/chat/tall.png", FakeBackend::Reply{200, imageBytes({100, 400}), "image/png"});
    t.backend.onJson("GET", "/uploads/chat/gone.png", 404, {{"success", false}});
    QVERIFY(t.open());
    auto image = [&](const char *id) { return t.host.waitFor("bubbleImage", t.host.waitFor(QStringLiteral("bubble-") + id)); };
    QQuickItem *wide = image("wide");
    QVERIFY(wide);
    QVERIFY(wide->width() > 100);
    QTRY_COMPARE(wide->height(), wide->width() / 4);
    QQuickItem *tall = image("tall");
    QVERIFY(tall);
    QTRY_COMPARE(QQmlProperty::read(tall, "status").toInt(), 2);  // ready
    QCOMPARE(tall->height(), 220.0);
    QQuickItem *gone = image("gone");
    QVERIFY(gone);
    QQuickItem *broken = t.host.waitFor("brokenImage", gone);
    QVERIFY(broken);
    QCOMPARE(broken->y(), 24.0);
    // the bubble takes its new height at the next layout pass, after the icon showed
    QTRY_COMPARE(gone->height(), broken->height() + 48);
    QVERIFY(t.host.quiet());
  }

  void holdingTheMicrophoneRecordsAndReleasingSends() {
    OpenThread t(Json::array());
    Json voice = chatMessageJson("v1", "u1", "u2", "");
    voice["audioPath"] = "chat/v.m4a";
    voice["audioDuration"] = 1;
    t.backend.onData("POST", "/messages/audio", voice);
    t.backend.on("GET", "/uploads/chat/v.m4a", FakeBackend::Reply{200, "sound", "audio/mp4"});
    QVERIFY(t.open());
    QQuickItem *mic = t.host.waitFor("microphone");
    QVERIFY(mic);
    QVERIFY(waitStill(mic));
    const QPoint at = mic->mapToScene(QPointF(mic->width() / 2, mic->height() / 2)).toPoint();
    QTest::mousePress(t.host.win(), Qt::LeftButton, Qt::NoModifier, at);
    QQuickItem *bar = t.host.waitFor("recordingBar", nullptr, 3000);
    QVERIFY(bar);
    QTRY_VERIFY(QQmlProperty::read(t.host.find("recordingText"), "text").toString().startsWith(QStringLiteral("Recording… 0:0")));
    QTRY_VERIFY_WITH_TIMEOUT(
        QQmlProperty::read(t.host.find("recordingText"), "text").toString() != QStringLiteral("Recording… 0:00 / 0:45"), 3000);
    QTest::mouseRelease(t.host.win(), Qt::LeftButton, Qt::NoModifier, at);
    QTRY_VERIFY(!t.backend.last("/messages/audio").method.empty());
    t.backend.onData("GET", "/messages/u2", Json::array({voice}));
    QTRY_VERIFY(t.host.find("bubble-v1"));
    QCOMPARE(QQmlProperty::read(t.host.waitFor("voiceDuration"), "text").toString(), QStringLiteral("0:01"));
    QVERIFY(!t.host.waitFor("recordingBar", nullptr, 50));
    QVERIFY(!QFile::exists(t.media->mic.lastPath));
    // a tap on it plays it
    QVERIFY(t.host.click("voiceButton"));
    QTRY_COMPARE(t.media->played.size(), 1);
    QVERIFY(t.host.quiet());
  }
};

QTEST_MAIN(TestChatViews)
#include "tst_chat_views.moc"
