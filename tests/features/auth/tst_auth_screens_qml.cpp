/*
 * Loads the real account pages in a window and works them with keys and clicks, against the fake
 * backend of the fixture. For each test or row, init() builds a fresh container and QML engine,
 * open() wraps a page in a window, and cleanup() fails the test if the engine reported any
 * warning. Tests reach a page's state through its "form" property and its parts by type or object
 * name, then compare what is drawn with what the state holds.
 */
#include "auth_screens_fixture.h"
#include "core/di/qml_container.h"
#include "core/widgets/qr_code_view.h"
#include "features/auth/sign_up_screen_state.h"
#include "features/auth/two_factor_screen_state.h"
#include "still.h"

#include <ZXing/ReadBarcode.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/qml_module.h"

using Json = nlohmann::ordered_json;

namespace {
// Reads a QR code from an image. Failure gives a marker instead of an empty string, so a failed
// comparison shows that nothing could be read.
QString decodeQr(const QImage &image) {
  // The reader is told to expect one brightness byte per pixel, hence the conversion. The view
  // only points into these pixels, so the gray image must live until the reading is done.
  const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
  // The row length is passed on because QImage pads rows to four bytes: an image 201 pixels wide
  // takes 204 bytes a row, and without it each row would be read further out of place.
  ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  const auto result = ZXing::ReadBarcode(view, hints);
  return result.isValid() ? QString::fromStdWString(result.text()) : QStringLiteral("<unreadable>");
}
}  // namespace

// The account pages load without a QML warning, and the code boxes follow the user's keys.
class TestAuthScreensQml : public QObject {
  Q_OBJECT

  std::unique_ptr<AuthScreens> a;
  std::unique_ptr<QQmlEngine> engine;
  // Filled by the engine's signal during a test and judged in cleanup(), so a test need not look
  // for warnings itself.
  QList<QQmlError> warnings;

  // Returns the window, which the caller owns and must drop before cleanup() destroys the engine;
  // a local in the test does that. Null means the QML did not load, with the reason in the log.
  // The properties go to the page, not the window, and only after creation, so
  // Component.onCompleted still sees the defaults.
  std::unique_ptr<QObject> open(const QString &screen, const QVariantMap &props = {}) {
    QQmlComponent c(engine.get());
    c.setData(QStringLiteral("import QtQuick\nimport Kelda.Core\nimport Kelda.Auth\nWindow { width: 480; height: 900; visible: true; "
                             "property Item page: shown; %1 { id: shown; anchors.fill: parent } }")
                  .arg(screen)
                  .toUtf8(),
              QUrl(QStringLiteral("qrc:/tests/Host.qml")));
    std::unique_ptr<QObject> w(c.createWithInitialProperties({}));
    if (!w) qWarning().noquote() << c.errorString();
    if (w)
      for (auto it = props.begin(); it != props.end(); ++it) pageOf(w.get())->setProperty(it.key().toLatin1(), it.value());
    return w;
  }
  static QObject *pageOf(QObject *window) { return window->property("page").value<QObject *>(); }

private Q_SLOTS:
  void init() {
    a = std::make_unique<AuthScreens>();
    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/"));
    // The pages find their providers through the engine, so the container must be attached before
    // any page is created.
    attachContainer(engine.get(), &a->container());
    warnings.clear();
    // Connected before the first page loads, so warnings raised while loading are caught as well.
    connect(engine.get(), &QQmlEngine::warnings, this, [this](const QList<QQmlError> &w) { warnings << w; });
  }
  void cleanup() {
    // The engine goes first, since what lives in it may still use the container. A failed check in
    // cleanup() counts against the test that has just run.
    engine.reset();
    a.reset();
    for (const QQmlError &e : warnings) qWarning().noquote() << e.toString();
    QVERIFY(warnings.isEmpty());
  }

  void everyPageLoads_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("door");
    QTest::newRow("sign-up shop") << "SignUpScreen"
                                  << "shop";
    QTest::newRow("sign-up business") << "SignUpScreen"
                                      << "business";
    QTest::newRow("forgot password") << "ForgotPasswordScreen"
                                     << "shop";
    QTest::newRow("change password") << "ChangePasswordScreen"
                                     << "";
    QTest::newRow("set PIN") << "SetPinScreen"
                             << "";
    QTest::newRow("two-factor") << "TwoFactorScreen"
                                << "";
  }
  void everyPageLoads() {
    QFETCH(QString, screen);
    QFETCH(QString, door);
    a->signIn(testUser("COMPANY"));
    a->backend.onData("GET", "/auth/2fa/status", Json{{"enabled", true}, {"backupCodesRemaining", 2}});
    // An empty door means the page has no such property to set.
    auto w = open(screen, door.isEmpty() ? QVariantMap{} : QVariantMap{{"door", door}});
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(qobject_cast<QQuickWindow *>(w.get())));
    // Gives late replies and bindings time to run, so that their warnings arrive before cleanup()
    // looks.
    QTest::qWait(50);
  }

  void codeBoxesFollowTheKeys() {
    a->backend.onData("POST", "/auth/signup/request-otp", Json::object());
    // The refusal keeps the page on the code step, with the digits still in their boxes for the
    // Backspace check.
    a->backend.on("POST", "/auth/signup/check-otp", refusal("Invalid or expired code"));
    auto w = open(QStringLiteral("SignUpScreen"), {{"door", "shop"}});
    QVERIFY(w);
    auto *window = qobject_cast<QQuickWindow *>(w.get());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *form = pageOf(w.get())->property("form").value<SignUpScreenState *>();
    form->setProperty("email", QStringLiteral("new@shop.test"));
    form->requestOtp();
    QTRY_COMPARE(form->step(), QStringLiteral("code"));
    auto *boxes = pageOf(w.get())->property("codeBoxes").value<QQuickItem *>();
    // Asks the repeater for the item at that index and takes the text box inside it. The index
    // must be from 0 to 5: itemAt gives null outside its range, and the result is dereferenced.
    auto box = [&](int i) {
      QQuickItem *slot = nullptr;
      QMetaObject::invokeMethod(boxes, "itemAt", Q_RETURN_ARG(QQuickItem *, slot), Q_ARG(int, i));
      return slot->property("box").value<QQuickItem *>();
    };
    QTRY_VERIFY(box(0)->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_4);
    QCOMPARE(box(0)->property("text").toString(), QStringLiteral("4"));
    QTRY_VERIFY(box(1)->hasActiveFocus());
    // A letter leaves the box empty and must not move the focus on, or the next digit would skip a
    // box.
    QTest::keyClick(window, Qt::Key_A);  // dropped
    QCOMPARE(box(1)->property("text").toString(), QString());
    QVERIFY(box(1)->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_2);
    QTRY_VERIFY(box(2)->hasActiveFocus());
    // No waiting for focus between these four keys: each digit has to move the focus on before the
    // next key arrives, or two would meet in one box.
    QTest::keyClick(window, Qt::Key_6);
    QTest::keyClick(window, Qt::Key_8);
    QTest::keyClick(window, Qt::Key_1);
    QTest::keyClick(window, Qt::Key_0);
    // Keys 4, A, 2, 6, 8, 1, 0 were pressed; the A is gone and the six digits fill the six boxes
    // in order.
    QCOMPARE(form->codeDigits(), (QStringList{"4", "2", "6", "8", "1", "0"}));
    for (int i = 0; i < 6; ++i) QCOMPARE(box(i)->property("text").toString(), form->codeDigits()[i]);
    // Nothing here submits the code: the sixth digit sets off the check on its own, and the
    // refusal is the proof that it was sent.
    QTRY_COMPARE(form->error(), QStringLiteral("Invalid or expired code"));
    QTest::keyClick(window, Qt::Key_Backspace);  // in box 5: empties it, focus to box 4
    QCOMPARE(form->codeDigits()[5], QString());
    QTRY_VERIFY(box(4)->hasActiveFocus());
    // One Backspace empties one box. The focus has moved to box 4, but its "1" is still there.
    QCOMPARE(box(4)->property("text").toString(), QStringLiteral("1"));
  }

  // A user with a PIN opens the three-field form: each field laid out at the form's width, one
  // under the other, the current PIN focused.
  void pinChangeFormIsLaidOut() {
    // testUser leaves mustSetPin false unless told otherwise, so this user already has a PIN and
    // gets the change form.
    a->signIn(testUser("AGENT"));
    auto w = open(QStringLiteral("SetPinScreen"));
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(qobject_cast<QQuickWindow *>(w.get())));
    QList<QQuickItem *> fields;
    for (QQuickItem *item : w->findChildren<QQuickItem *>())
      if (item->inherits("QQuickTextField") && item->isVisible()) fields << item;
    QCOMPARE(fields.size(), 3);
    // findChildren follows the object tree, not the screen, so the fields are sorted by their
    // height in the scene. After that fields[0] is the topmost one, the current PIN.
    std::sort(fields.begin(), fields.end(),
              [](QQuickItem *l, QQuickItem *r) { return l->mapToScene(QPointF()).y() < r->mapToScene(QPointF()).y(); });
    QTRY_VERIFY(fields[0]->hasActiveFocus());
    for (int i = 0; i < 3; ++i) {
      QVERIFY2(fields[i]->width() > 300, qPrintable(QString::number(fields[i]->width())));
      // A field may start no higher than the bottom edge of the one above; fields piled on each
      // other would fail here.
      if (i > 0) QVERIFY(fields[i]->mapToScene(QPointF()).y() >= fields[i - 1]->mapToScene(QPointF(0, fields[i - 1]->height())).y());
    }
  }

  // The PIN fields admit digits only: a letter typed on the keyboard never shows.
  void pinFieldsAdmitDigitsOnly() {
    a->signIn(testUser("AGENT"));
    auto w = open(QStringLiteral("SetPinScreen"));
    QVERIFY(w);
    auto *window = qobject_cast<QQuickWindow *>(w.get());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto focused = [&]() -> QQuickItem * {
      for (QQuickItem *item : w->findChildren<QQuickItem *>())
        if (item->inherits("QQuickTextField") && item->hasActiveFocus()) return item;
      return nullptr;
    };
    QTRY_VERIFY(focused());
    // Taken once before typing, so the check stays with this field even if a key were to move the
    // focus.
    QQuickItem *current = focused();
    // Of the five keys, the A and the blank are dropped, which leaves "123", short of the four
    // digits that fill the field.
    for (Qt::Key k : {Qt::Key_1, Qt::Key_A, Qt::Key_2, Qt::Key_Space, Qt::Key_3}) QTest::keyClick(window, k);
    QCOMPARE(current->property("text").toString(), QStringLiteral("123"));
    auto *form = pageOf(w.get())->property("form").value<QObject *>();
    QCOMPARE(form->property("currentPin").toString(), QStringLiteral("123"));
  }

  // The reset step: one eye button, on "New Password", shows and hides both password fields.
  void resetPasswordsShareOneEye() {
    a->backend.onData("POST", "/auth/forgot-password", Json::object());
    auto w = open(QStringLiteral("ForgotPasswordScreen"), {{"door", "shop"}});
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(qobject_cast<QQuickWindow *>(w.get())));
    auto *form = pageOf(w.get())->property("form").value<QObject *>();
    form->setProperty("email", QStringLiteral("ann@x.test"));
    QMetaObject::invokeMethod(form, "requestCode", Q_ARG(bool, false));
    QTRY_COMPARE(form->property("step").toString(), QStringLiteral("reset"));
    constexpr int normal = 0, password = 2;  // TextInput.Normal, TextInput.Password
    QList<QQuickItem *> eyes, secrets;
    for (QQuickItem *item : w->findChildren<QQuickItem *>()) {
      if (!item->isVisible()) continue;
      // An eye is a tool button placed directly inside a text field, which leaves out the page's
      // other tool buttons.
      if (item->inherits("QQuickToolButton") && item->parentItem() && item->parentItem()->inherits("QQuickTextField")) eyes << item;
      // Collected while the text is still hidden. After the click the mode has changed, so the
      // same two items are checked through this list rather than searched for again.
      if (item->inherits("QQuickTextField") && item->property("echoMode").toInt() == password) secrets << item;
    }
    QCOMPARE(secrets.size(), 2);
    QCOMPARE(eyes.size(), 1);
    // The click goes to a point worked out once, so the button must have stopped moving before
    // that.
    QVERIFY(waitStill(eyes.first()));
    QTest::mouseClick(qobject_cast<QQuickWindow *>(w.get()), Qt::LeftButton, Qt::NoModifier,
                      eyes.first()->mapToScene(QPointF(eyes.first()->width() / 2, eyes.first()->height() / 2)).toPoint());
    for (QQuickItem *field : secrets) QCOMPARE(field->property("echoMode").toInt(), normal);
  }

  // The done step's "Go to Login" carries the sign-in icon.
  void signUpDoneHasTheSignInIcon() {
    auto w = open(QStringLiteral("SignUpScreen"), {{"door", "shop"}});
    QVERIFY(w);
    // No sign-up is carried out: findChild also finds hidden items, so the button can be checked
    // before its step is shown.
    auto *button = w->findChild<QQuickItem *>(QStringLiteral("goToLogin"));
    QVERIFY(button);
    QCOMPARE(button->property("iconName").toString(), QStringLiteral("login"));
    auto *icon = button->findChild<QQuickItem *>(QStringLiteral("buttonIcon"));
    QVERIFY(icon);
    QCOMPARE(icon->property("name").toString(), QStringLiteral("login"));
  }

  // A status that cannot be loaded shows the error with "Retry" in place of the status card.
  void twoFactorStatusFailureOffersRetry() {
    a->signIn(testUser("ADMIN"));
    a->backend.on("GET", "/auth/2fa/status", refusal("Service unavailable", 503));
    auto w = open(QStringLiteral("TwoFactorScreen"));
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(qobject_cast<QQuickWindow *>(w.get())));
    auto *form = pageOf(w.get())->property("form").value<TwoFactorScreenState *>();
    QTRY_VERIFY(!form->loading());
    // Both items exist whichever one is shown, so the test has to compare their visibility, not
    // whether they are found.
    auto *errorView = w->findChild<QQuickItem *>(QStringLiteral("statusError"));
    auto *card = w->findChild<QQuickItem *>(QStringLiteral("statusCard"));
    QVERIFY(errorView && card);
    QVERIFY(errorView->isVisible());
    QVERIFY(!card->isVisible());
    QCOMPARE(errorView->property("phase").toString(), QStringLiteral("error"));
    QCOMPARE(errorView->property("error").toString(), QStringLiteral("Service unavailable"));
    // The new reply must be in place before the click, or the retry would meet the 503 again.
    a->backend.onData("GET", "/auth/2fa/status", Json{{"enabled", false}});
    auto *retry = w->findChild<QQuickItem *>(QStringLiteral("statusError.retry"));
    QVERIFY(retry && retry->isVisible());
    QVERIFY(waitStill(retry));
    QTest::mouseClick(qobject_cast<QQuickWindow *>(w.get()), Qt::LeftButton, Qt::NoModifier,
                      retry->mapToScene(QPointF(retry->width() / 2, retry->height() / 2)).toPoint());
    QTRY_VERIFY(card->isVisible());
    QVERIFY(!errorView->isVisible());
  }

  // The scan card's QR code, as the page draws it, reads back to the provisioning address.
  void twoFactorQrReadsBack() {
    const char *url = "otpauth://totp/Zarvo:ann%40x.test?secret=JBFHX9CSUMMI2IFV&issuer=Zarvo";
    a->signIn(testUser("ADMIN"));
    a->backend.onData("GET", "/auth/2fa/status", Json{{"enabled", false}});
    a->backend.onData("POST", "/auth/2fa/setup", Json{{"secret", "JBFHX9CSUMMI2IFV"}, {"otpauthUrl", url}});
    auto w = open(QStringLiteral("TwoFactorScreen"));
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(qobject_cast<QQuickWindow *>(w.get())));
    auto *form = pageOf(w.get())->property("form").value<TwoFactorScreenState *>();
    QTRY_VERIFY(!form->loading());
    auto *qr = w->findChild<QrCodeView *>();
    QVERIFY(qr);
    // The code is part of the page from the start but stays hidden until the set-up reply brings
    // an address to draw.
    QVERIFY(!qr->isVisible());
    form->startEnable();
    QTRY_COMPARE(form->step(), QStringLiteral("enableScan"));
    QVERIFY(qr->isVisible());
    QCOMPARE(QSizeF(qr->width(), qr->height()), QSizeF(200, 200));
    // As large as the item, so the code is painted at the size it has on the page.
    QImage image(200, 200, QImage::Format_RGB32);
    // Starting from red, a light background around the code can only come from paint() itself.
    image.fill(Qt::red);
    QPainter p(&image);
    qr->paint(&p);
    // Painting has to be finished before the image is converted and read.
    p.end();
    QCOMPARE(decodeQr(image), QString::fromLatin1(url));
  }

  // The set-up key opens the account: no field of the page holds it for selecting and copying
  // unmarked, and its button copies it marked secret, as the backup codes are.
  void twoFactorKeyIsCopiedAsASecret() {
    const QString key = QStringLiteral("JBFHX9CSUMMI2IFV");
    a->signIn(testUser("ADMIN"));
    a->backend.onData("GET", "/auth/2fa/status", Json{{"enabled", false}});
    a->backend.onData("POST", "/auth/2fa/setup", Json{{"secret", key.toStdString()}, {"otpauthUrl", "otpauth://totp/Zarvo"}});
    auto w = open(QStringLiteral("TwoFactorScreen"));
    QVERIFY(w);
    auto *window = qobject_cast<QQuickWindow *>(w.get());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *form = pageOf(w.get())->property("form").value<TwoFactorScreenState *>();
    QTRY_VERIFY(!form->loading());
    form->startEnable();
    QTRY_COMPARE(form->step(), QStringLiteral("enableScan"));
    QList<QQuickItem *> items{window->contentItem()};
    // Walks the visual tree breadth first. The list grows while it is read, so the loop uses an
    // index: appending may move the list's storage and would invalidate iterators.
    for (qsizetype i = 0; i < items.size(); ++i) items << items[i]->childItems();
    QQuickItem *copy = nullptr;
    for (QQuickItem *item : items) {
      if (item->objectName() == QLatin1String("copySetupKey")) copy = item;
      // QML's TextField and TextArea derive from these two types, so they are covered as well. A
      // plain Text may show the key, since its text cannot be selected.
      const bool editable = item->inherits("QQuickTextEdit") || item->inherits("QQuickTextInput");
      QVERIFY2(!(editable && item->isVisible() && item->property("text").toString().contains(key)), item->metaObject()->className());
    }
    QVERIFY(copy);
    // Until the layout has given the button a width, its centre would be the wrong place to click.
    QTRY_VERIFY(copy->isVisible() && copy->width() > 0);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, copy->mapToScene(QPointF(copy->width() / 2, copy->height() / 2)).toPoint());
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), key);
    // Clipboard managers such as Klipper read this mark and keep the entry out of their history,
    // so comparing the text alone would not be enough.
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
  }
};

// The windows and the clipboard need at least a QGuiApplication, which this macro creates when the
// test is built with Qt GUI.
QTEST_MAIN(TestAuthScreensQml)
#include "tst_auth_screens_qml.moc"
