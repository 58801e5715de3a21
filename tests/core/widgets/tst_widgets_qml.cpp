//! ctest-timeout: 60
#include "core/di/qml_container.h"
#include "core/screen/snack_bar_service.h"
#include "core/widgets/hero_balance_card_state.h"
#include "core/widgets/pin_confirm_dialog_state.h"
#include "core/widgets/quick_action.h"
#include "still.h"
#include "test_container.h"
#include "test_paths.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>
#include <functional>

#include "app/qml_module.h"

// Loads every shared widget in one window and fails on any QML warning.
class TestWidgetsQml : public QObject {
  Q_OBJECT

  std::unique_ptr<TestContainer> tc;
  // Declared between the container and the root, so that even without cleanupTestCase() the
  // objects go in the order root, engine, container.
  std::unique_ptr<QQmlEngine> engine;
  // Filled by the engine's signal and not emptied between tests, so one warning fails its own test
  // and those after it.
  QList<QQmlError> warnings;
  std::unique_ptr<QObject> root;

  // The gallery exposes its widgets as properties of its root; a name it does not have gives null.
  QObject *item(const char *name) { return root->property(name).value<QObject *>(); }
  QQuickWindow *window() { return qobject_cast<QQuickWindow *>(root.get()); }
  // A real click on the centre of the shown item of that objectName (popups' buttons included).
  bool click(const char *name) {
    // Popups show their buttons only some time after open(), so the search repeats for up to 3
    // seconds.
    QQuickItem *target = nullptr;
    (void)QTest::qWaitFor(
        [&] {
          // Hidden or disabled items of the same name are passed over; of several that are shown,
          // the last one found is taken.
          for (QQuickItem *i : root->findChildren<QQuickItem *>(QString::fromLatin1(name)))
            if (i->isVisible() && i->isEnabled()) target = i;
          return target != nullptr;
        },
        3000);
    // An item still moving with its popup would have left the point worked out below by the time
    // the click lands.
    if (!target || !waitStill(target)) return false;
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier,
                      target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    return true;
  }

private Q_SLOTS:
  // The order matters. The style has to be chosen before any Qt Quick Controls are loaded, and the
  // container and the warnings signal are connected before the gallery is created, so that
  // warnings from loading count too.
  void initTestCase() {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    tc = std::make_unique<TestContainer>("http://127.0.0.1:9");
    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/"));
    attachContainer(engine.get(), &tc->container);
    engine->setOutputWarningsToStandardError(true);
    connect(engine.get(), &QQmlEngine::warnings, this, [this](const QList<QQmlError> &w) { warnings << w; });
    QQmlComponent c(engine.get(), QUrl::fromLocalFile(sourcePath(QStringLiteral("tests/core/widgets/WidgetGallery.qml"))));
    // Without a colour the tile carries an invalid QColor, which stands for "none given".
    const auto tile = [](const char *label, const char *icon, const char *route, QColor colour = {}) {
      return QuickAction{.label = label, .icon = icon, .route = route, .colour = colour};
    };
    // Seven tiles, so that the grid's row count tells its width: three to a row make 3 rows, while
    // two would make 4 and four would make 2.
    const QList<QuickAction> tiles{tile("New Transfer", "send", "/transactions/new"),
                                   tile("Transfers", "receipt_long", "/transactions", QColor(0x22, 0xC5, 0x5E)),
                                   tile("Branches", "store", "/branches"),
                                   tile("Supply", "local_shipping", "/supply"),
                                   tile("A rather long label that needs two lines", "people", "/agents"),
                                   tile("Reports", "bar_chart", "/reports"),
                                   tile("Chat", "chat", "/chat")};
    // Initial properties are set before creation completes, so the gallery's bindings start with
    // the tiles in place. A failed creation gives null, and the component then holds the reason.
    root.reset(c.createWithInitialProperties({{QStringLiteral("quickTiles"), QVariant::fromValue(tiles)}}));
    QVERIFY2(root, qPrintable(c.errorString()));
    // Clicks, keys and animations in the tests need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(qobject_cast<QQuickWindow *>(root.get())));
    // for looking at the gallery: KELDA_GALLERY_HOLD=ms keeps it on screen
    if (const int hold = qEnvironmentVariableIntValue("KELDA_GALLERY_HOLD")) QTest::qWait(hold);
  }

  // QML objects go before their engine, and the engine before the container attached to it.
  void cleanupTestCase() {
    root.reset();
    engine.reset();
    tc.reset();
  }

  // Runs after each test and each data row. The texts are printed first because a failing QVERIFY
  // returns at once.
  void cleanup() {
    for (const QQmlError &e : warnings) qWarning().noquote() << e.toString();
    QVERIFY(warnings.isEmpty());
  }

  // Walks the view through its phases. The error text is still set when loading is turned on, so
  // "loading" shows that loading wins over an error; with both gone the phase is "data".
  void viewsShowTheirRules() {
    QCOMPARE(item("asyncView")->property("phase").toString(), QStringLiteral("error"));
    item("asyncView")->setProperty("loading", true);
    QCOMPARE(item("asyncView")->property("phase").toString(), QStringLiteral("loading"));
    item("asyncView")->setProperty("loading", false);
    item("asyncView")->setProperty("error", QString());
    QCOMPARE(item("asyncView")->property("phase").toString(), QStringLiteral("data"));
    // The content may appear a moment after the phase has changed, hence the polling.
    QTRY_VERIFY(item("asyncView")->property("contentItem").value<QObject *>());
    // a failure whose text is empty is still an error
    item("asyncView")->setProperty("hasError", true);
    QCOMPARE(item("asyncView")->property("phase").toString(), QStringLiteral("error"));
    item("asyncView")->setProperty("hasError", false);
    QCOMPARE(item("chip")->property("label").toString(), QStringLiteral("PENDING"));
    QVERIFY(item("logoAvatar")->property("logoSource").toUrl().toString().endsWith("/uploads/logos/acme.png"));
    // the unreachable logo leaves the plain circle
    QVERIFY(!item("logoAvatar")->property("logoShown").toBool());
    // The content is as wide as maxWidth allows. Lowering it to 440 must narrow the content at
    // once, and 1100 is put back for the tests that share this window.
    QCOMPARE(qobject_cast<QQuickItem *>(item("body"))->property("contentWidth").toReal(), 1100.0);
    qobject_cast<QQuickItem *>(item("body"))->setProperty("maxWidth", 440);
    QCOMPARE(qobject_cast<QQuickItem *>(item("body"))->property("contentWidth").toReal(), 440.0);
    qobject_cast<QQuickItem *>(item("body"))->setProperty("maxWidth", 1100);
    QVERIFY(!qobject_cast<QQuickItem *>(item("spinnerButton"))->isEnabled());
  }

  // A busy button with a busy text keeps that text beside its spinner; without one the spinner
  // stands alone.
  void busyButtons() {
    auto *plain = qobject_cast<QQuickItem *>(item("spinnerButton"));
    auto *sending = qobject_cast<QQuickItem *>(item("sendingButton"));
    auto *plainLabel = plain->findChild<QQuickItem *>("buttonLabel");
    auto *sendingLabel = sending->findChild<QQuickItem *>("buttonLabel");
    QVERIFY(plainLabel && sendingLabel);
    // Hidden by opacity rather than by visibility, so the label keeps its geometry.
    QCOMPARE(plainLabel->opacity(), 0.0);
    QCOMPARE(sendingLabel->property("text").toString(), QStringLiteral("Sending…"));
    QCOMPARE(sendingLabel->opacity(), 1.0);
    QVERIFY(!sending->findChild<QQuickItem *>("buttonIcon")->isVisible());
    auto *spinner = sending->findChild<QQuickItem *>("buttonSpinner");
    QVERIFY(spinner->isVisible());
    // the spinner stands before the text, not over it
    const qreal textStart =
        sendingLabel->property("leftPadding").toReal() +
        (sendingLabel->width() - sendingLabel->property("leftPadding").toReal() - sendingLabel->property("contentWidth").toReal()) / 2;
    // The text is centred in what the left padding leaves free. With a width of 100, a padding of
    // 20 and a text 40 wide it starts at 20 + (100 - 20 - 40) / 2 = 40, and the spinner must end
    // there or earlier.
    QVERIFY2(spinner->x() + spinner->width() <= textStart,
             qPrintable(QStringLiteral("%1 + %2 > %3").arg(spinner->x()).arg(spinner->width()).arg(textStart)));
    // Leaving the busy state brings back the normal text and the icon; busy is then set again, as
    // the gallery had it.
    sending->setProperty("busy", false);
    QCOMPARE(sendingLabel->property("text").toString(), QStringLiteral("Send"));
    QVERIFY(sending->findChild<QQuickItem *>("buttonIcon")->isVisible());
    sending->setProperty("busy", true);
  }

  // A notes area stays two lines high, however much is typed; the rest scrolls inside it.
  void notesAreaKeepsTwoLines() {
    auto *area = qobject_cast<QQuickItem *>(item("notesArea"));
    // The height of the empty area is the measure for the longer texts.
    const qreal empty = area->implicitHeight();
    QVERIFY(empty > 0);
    area->setProperty("text", QStringLiteral("one\ntwo"));
    // A fixed wait, not a polling compare: that would pass at once on the old height and miss a
    // later growth.
    QTest::qWait(20);
    QCOMPARE(area->implicitHeight(), empty);
    area->setProperty("text", QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix"));
    QTest::qWait(20);
    QCOMPARE(area->implicitHeight(), empty);
    area->setProperty("text", QString());
  }

  // Each popup is opened twice and ended in two different ways. The gallery gathers the answers in
  // lists on its root, so a missing or doubled answer shows in the comparison at the end of each
  // part.
  void dialogAndSheetAnswerOnce() {
    QObject *confirm = item("confirm");
    QMetaObject::invokeMethod(confirm, "open");
    QTRY_VERIFY(confirm->property("opened").toBool());
    QTest::keyClick(window(), Qt::Key_Escape);  // a dismissal
    // "visible" stays true until the closing animation ends, so waiting for it keeps the next
    // open() from running into the fade.
    QTRY_VERIFY(!confirm->property("visible").toBool());
    QMetaObject::invokeMethod(confirm, "open");
    QTRY_VERIFY(confirm->property("opened").toBool());
    // without its opt-in, Enter answers nothing: a destructive question takes a click
    QTest::keyClick(window(), Qt::Key_Return);
    // Return and the keypad's Enter are separate keys in Qt, so both are tried.
    QTest::keyClick(window(), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::qWait(100);
    // "opened" turns false as soon as closing begins, so a dialog that had taken a key would be
    // noticed here.
    QVERIFY(confirm->property("opened").toBool());
    QVERIFY(click("confirm.action"));
    QTRY_VERIFY(!confirm->property("visible").toBool());
    // False from Escape, true from the click, and nothing from the two Enter keys between them.
    QCOMPARE(root->property("answers").toList(), QVariantList({false, true}));

    // with its opt-in, Enter is the action button, once; a dismissal fading out takes none
    QObject *summary = item("summary");
    QMetaObject::invokeMethod(summary, "open");
    QTRY_VERIFY(summary->property("opened").toBool());
    auto *line = root->findChild<QQuickItem *>(QStringLiteral("summaryLine"));
    QVERIFY(line && line->isVisible() && line->height() > 0);
    QTest::keyClick(window(), Qt::Key_Return);
    // This key meets a dialog that the first one is already closing; a second answer would make
    // the list below too long.
    QTest::keyClick(window(), Qt::Key_Enter, Qt::KeypadModifier);
    QTRY_VERIFY(!summary->property("visible").toBool());
    QMetaObject::invokeMethod(summary, "open");
    QTRY_VERIFY(summary->property("opened").toBool());
    QTest::keyClick(window(), Qt::Key_Escape);
    // Escape has begun the closing, but the dialog is still on screen. The Return that follows
    // falls into the fade and must not turn the dismissal into a yes.
    QVERIFY(summary->property("visible").toBool());
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_VERIFY(!summary->property("visible").toBool());
    QCOMPARE(root->property("summaryAnswers").toList(), QVariantList({true, false}));

    QObject *sheet = item("sheet");
    QMetaObject::invokeMethod(sheet, "open");
    QTRY_VERIFY(sheet->property("opened").toBool());
    QVERIFY(click("sheetSave"));
    QTRY_VERIFY(!sheet->property("visible").toBool());
    QMetaObject::invokeMethod(sheet, "open");
    QTRY_VERIFY(sheet->property("opened").toBool());
    QTest::keyClick(window(), Qt::Key_Escape);
    QTRY_VERIFY(!sheet->property("visible").toBool());
    const QVariantList results = root->property("sheetResults").toList();
    QCOMPARE(results.size(), 2);
    QCOMPARE(results.at(0), QVariant(true));
    // A dismissed sheet reports no value at all, which arrives as an invalid QVariant. That
    // differs from a false, which would be valid.
    QVERIFY(!results.at(1).isValid());
  }

  void gridPagerAndDropDown() {
    QCOMPARE(item("quick")->property("rows").toInt(), 3);
    // a tile's colour tints it; one without takes the primary colour
    QObject *quick = item("quick");
    // Kept so that the seven tiles can be put back after the check with two.
    const QVariant gallery = quick->property("items");
    const QColor green(0x22, 0xC5, 0x5E);
    quick->setProperty("items", QVariant::fromValue(QList<QuickAction>{
                                    {.label = "Transfers", .icon = "receipt_long", .route = "/transactions", .colour = green},
                                    {.label = "Chat", .icon = "chat", .route = "/chat"}}));
    QList<QColor> tints;
    // Walks the visual tree, and takes an item for a tile if it has both a "tint" and an "item"
    // property. Parents come before children and siblings in order, so the tints follow the order
    // of the tiles. A std::function is used because the lambda calls itself.
    std::function<void(QQuickItem *)> collect = [&](QQuickItem *it) {
      if (it->property("tint").isValid() && it->property("item").isValid()) tints << it->property("tint").value<QColor>();
      for (QQuickItem *child : it->childItems()) collect(child);
    };
    collect(qobject_cast<QQuickItem *>(quick));
    // Also shows that the seven earlier tiles are gone.
    QCOMPARE(tints.size(), 2);
    QCOMPARE(tints.at(0), green);
    QVERIFY(tints.at(1) != green);
    quick->setProperty("items", gallery);
    QVERIFY(item("pager")->property("visible").toBool());
    QVERIFY(!item("hero")->property("hidden").toBool());
    QObject *dd = item("dropDown");
    // The drop-down shows the label but reports the value: "Wau Market" in the field, "b2" in the
    // picks.
    const QVariant wau = QVariantMap{{"value", "b2"}, {"label", "Wau Market"}};
    QMetaObject::invokeMethod(dd, "choose", Q_ARG(QVariant, wau));
    QCOMPARE(dd->property("searchText").toString(), QStringLiteral("Wau Market"));
    QVERIFY(dd->property("chosen").toBool());
    QMetaObject::invokeMethod(dd, "clear");
    const QVariantList picks = root->property("picks").toList();
    QCOMPARE(picks.size(), 2);
    QCOMPARE(picks.at(0).toString(), QStringLiteral("b2"));
    // Clearing reports a pick too, a JavaScript null, which arrives as a nullptr_t value and not
    // as an invalid QVariant.
    QCOMPARE(picks.at(1).metaType(), QMetaType::fromType<std::nullptr_t>());
    QCOMPARE(dd->property("searchText").toString(), QString());
  }

  // The eye masks every drawn amount and keeps masking when new figures arrive; the chips stay.
  void heroEyeMasksAcrossARefresh() {
    auto *hero = qobject_cast<QQuickItem *>(item("hero"));
    // Reads the card as a user sees it: the texts of the visible currency and amount items, paired
    // by their order in the visual tree.
    auto drawn = [hero] {
      QStringList out;
      QList<QQuickItem *> all;
      std::function<void(QQuickItem *)> walk = [&](QQuickItem *i) {
        all << i;
        for (QQuickItem *c : i->childItems()) walk(c);
      };
      walk(hero);
      QStringList codes, amounts;
      for (QQuickItem *i : all) {
        if (!i->isVisible()) continue;
        if (i->objectName() == QLatin1String("heroLineCurrency")) codes << i->property("text").toString();
        if (i->objectName() == QLatin1String("heroLineAmount")) amounts << i->property("text").toString();
      }
      // While the card rebuilds its lines the two lists can differ in length. Stopping at the
      // shorter one keeps the indexes valid, and the polling compares simply read again.
      for (qsizetype k = 0; k < codes.size() && k < amounts.size(); ++k) out << codes[k] + " " + amounts[k];
      return out;
    };
    // Looks for the eye afresh on each click instead of keeping a pointer. It returns nothing
    // because QVERIFY leaves with a bare return; a failure in here ends the lambda, not the test
    // around it.
    auto clickEye = [hero] {
      QQuickItem *eye = nullptr;
      std::function<void(QQuickItem *)> find = [&](QQuickItem *i) {
        if (i->objectName() == QLatin1String("heroEye")) eye = i;
        for (QQuickItem *c : i->childItems()) find(c);
      };
      find(hero);
      QVERIFY(eye && eye->isVisible());
      QVERIFY(waitStill(eye));
      const QPointF at = eye->mapToScene(QPointF(eye->width() / 2, eye->height() / 2));
      QTest::mouseClick(hero->window(), Qt::LeftButton, {}, at.toPoint());
    };
    // the lines as a screen state hands them over
    const auto lines = [](std::initializer_list<std::pair<const char *, const char *>> l) {
      QList<CurrencyAmount> out;
      for (const auto &[c, a] : l) out << CurrencyAmount{c, a};
      return QVariant::fromValue(out);
    };
    // The amounts are ready-made texts, which the card is expected to draw unchanged.
    hero->setProperty("lines", lines({{"SSP", "12,500"}, {"USD", "40.5"}}));
    QTRY_COMPARE(drawn(), QStringList({"SSP 12,500", "USD 40.5"}));
    clickEye();
    QTRY_VERIFY(hero->property("hidden").toBool());
    // The mask has six dots for "12,500" and for "40.5" alike, so it does not give away an
    // amount's length.
    QTRY_COMPARE(drawn(), QStringList({"SSP ••••••", "USD ••••••"}));
    // the dashboard's silent reload hands the same card new lines
    hero->setProperty("lines", lines({{"SSP", "13,000"}, {"USD", "41"}, {"EUR", "7"}}));
    // The currency that was not there when the eye was clicked must come up masked as well.
    QTRY_COMPARE(drawn(), QStringList({"SSP ••••••", "USD ••••••", "EUR ••••••"}));
    // Uncovering shows the figures that arrived while masked, not those from before.
    clickEye();
    QTRY_COMPARE(drawn(), QStringList({"SSP 13,000", "USD 41", "EUR 7"}));
  }

  // The dialog is moved only through its state object: open() on the state must bring it up, and a
  // finished submit() must take it down. The action here ends without waiting, so only the
  // dialog's own animations take time.
  void pinDialogFollowsItsState() {
    auto *state = qobject_cast<PinConfirmDialogState *>(item("pinState"));
    QVERIFY(state);
    QObject *dialog = item("pinDialog");
    state->open("Release", "Enter your PIN to release this transfer.", [](QString) -> QCoro::Task<> { co_return; });
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("Release"));
    state->setPin("1234");
    state->submit();
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QVERIFY(!state->isOpen());
  }

  void datePickerOpens() {
    QObject *picker = item("datePicker");
    QMetaObject::invokeMethod(picker, "open");
    QTRY_VERIFY(picker->property("opened").toBool());
    const int month = picker->property("shownMonth").toInt();
    QVERIFY(click("datePicker.previous"));
    // Months count from 0, and adding 11 modulo 12 steps one back without going negative: 5 gives
    // 4, and 0 gives 11.
    QTRY_COMPARE(picker->property("shownMonth").toInt(), (month + 11) % 12);
    QVERIFY(click("datePicker.cancel"));
    QTRY_VERIFY(!picker->property("visible").toBool());
  }

  void snackBarShowsAndGoes() {
    SnackBarService &snacks = tc->container.read(snackBarProvider);
    // The first message lasts far longer than the checks, so it cannot run out under them. The
    // second has to wait its turn, and the text stays the first one's.
    snacks.show(QStringLiteral("Branch not found"), std::chrono::seconds(30));
    snacks.show(QStringLiteral("second"), std::chrono::milliseconds(50));
    QCOMPARE(snacks.text(), QStringLiteral("Branch not found"));
    // drawn inside the window, above everything else
    auto *bar = qobject_cast<QQuickItem *>(item("snackBar")->property("bar").value<QObject *>());
    QVERIFY(bar);
    QCOMPARE(bar->window(), qobject_cast<QQuickWindow *>(root.get()));
    // the singleton QML draws is the one the states post to
    QCOMPARE(engine->singletonInstance<SnackBarService *>(qmlTypeId("Kelda.Core", 1, 0, "SnackBars")), &snacks);
    // The bar is measured only once it is fully faded in.
    QTRY_VERIFY(bar->isVisible() && bar->opacity() == 1.0);
    // Scene coordinates are the window's own, so the bar's mapped rectangle can be compared with
    // the window's size.
    const QRectF drawn = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
    QVERIFY2(QRectF(0, 0, bar->window()->width(), bar->window()->height()).contains(drawn), qPrintable(QDebug::toString(drawn)));
    // An empty name matches any object, so this takes the bar's first direct child item, which
    // holds the text.
    QCOMPARE(bar->findChild<QQuickItem *>(QString(), Qt::FindDirectChildrenOnly)->property("text").toString(),
             QStringLiteral("Branch not found"));
    // Ends the 30-second message early. The second then shows and goes by itself after its 50 ms,
    // and the bar hides when nothing is left to show.
    snacks.dismiss();
    QTRY_COMPARE(snacks.text(), QStringLiteral("second"));
    QTRY_VERIFY(!snacks.showing());
    QTRY_VERIFY(!bar->isVisible());
  }

  // Halfway through the move to new values: the bars grow a new value from 0; the line, whose
  // points would all move sideways, shows a different number of values at once.
  void chartsMoveTowardNewValues_data() {
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QVariantList>("before");
    QTest::addColumn<QVariantList>("after");
    QTest::addColumn<QVariantList>("halfway");
    QTest::newRow("bars, same count") << "barChart" << QVariantList{2, 8} << QVariantList{4, 6} << QVariantList{3, 7};
    // The first bar goes from 2 to 4 and stands at 3; the new one goes from 0 to 6 and also stands
    // at 3.
    QTest::newRow("bars, one more") << "barChart" << QVariantList{2} << QVariantList{4, 6} << QVariantList{3, 3};
    QTest::newRow("line, same count") << "lineChart" << QVariantList{2, 8} << QVariantList{4, 6} << QVariantList{3, 7};
    // The number of points changes, so the new values show in full although progress is only 0.5.
    QTest::newRow("line, one more") << "lineChart" << QVariantList{2} << QVariantList{4, 6} << QVariantList{4, 6};
  }
  void chartsMoveTowardNewValues() {
    QFETCH(QString, chart);
    QFETCH(QVariantList, before);
    QFETCH(QVariantList, after);
    QFETCH(QVariantList, halfway);
    QObject *c = item(qPrintable(chart));
    QVERIFY(c);
    c->setProperty("values", before);
    // The move to the first values must be over, or the second would not start from them.
    QTRY_COMPARE(c->property("progress").toReal(), 1.0);
    c->setProperty("values", after);
    // Progress is set by hand and the values are read before control returns to the event loop, so
    // a running animation cannot move it in between.
    c->setProperty("progress", 0.5);
    QVariant shown;
    QVERIFY(QMetaObject::invokeMethod(c, "shownValues", Q_RETURN_ARG(QVariant, shown)));
    QCOMPARE(shown.toList(), halfway);
    // The move must still run to its end after being set halfway, and land exactly on the new
    // values.
    QTRY_COMPARE(c->property("progress").toReal(), 1.0);
    QVERIFY(QMetaObject::invokeMethod(c, "shownValues", Q_RETURN_ARG(QVariant, shown)));
    QCOMPARE(shown.toList(), after);
  }

  // The real check is cleanup(), which fails on any warning raised by the change of theme. Nothing
  // switches the theme back, so this test stays last.
  void darkThemeLoadsClean() {
    QMetaObject::invokeMethod(engine->singletonInstance<QObject *>(qmlTypeId("Kelda.Core", 1, 0, "AppTheme")), "setThemeMode",
                              Q_ARG(QString, QStringLiteral("dark")));
    QTRY_VERIFY(engine->singletonInstance<QObject *>(qmlTypeId("Kelda.Core", 1, 0, "AppTheme"))->property("dark").toBool());
    // Gives the repainting and colour changes time to run, so that their warnings arrive before
    // cleanup() looks.
    QTest::qWait(250);
  }
};

QTEST_MAIN(TestWidgetsQml)
#include "tst_widgets_qml.moc"
