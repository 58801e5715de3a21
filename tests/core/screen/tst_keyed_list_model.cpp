//! ctest-timeout: 60
#include "core/di/qml_container.h"
#include "core/screen/keyed_list_model.h"
#include "page_host.h"
#include "test_container.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>

#include "app/qml_module.h"

namespace {

// "a:1" is the row {id: "a", v: "1"}; ":1" a row without an id.
QVariantList rowsOf(const QStringList &specs) {
  QVariantList out;
  for (const QString &s : specs) {
    // Only the first colon separates: "a:1" gives id "a" and v "1", and any later colon stays in
    // v. Values are strings throughout, so a changed figure is a changed string.
    const QString id = s.section(QLatin1Char(':'), 0, 0);
    QVariantMap m{{QStringLiteral("v"), s.section(QLatin1Char(':'), 1)}};
    if (!id.isEmpty()) m.insert(QStringLiteral("id"), id);
    out.append(m);
  }
  return out;
}

// Every change the model announces, in order.
struct SignalLog {
  QStringList entries;
  // The connections capture this and last as long as the model, so the log must stay at its
  // address and the model must not emit after the log is gone. Declaring the log after the model
  // keeps that order.
  explicit SignalLog(KeyedListModel &m) {
    QObject::connect(&m, &QAbstractItemModel::rowsInserted, &m,
                     [this](const QModelIndex &, int a, int b) { entries << QStringLiteral("insert %1-%2").arg(a).arg(b); });
    QObject::connect(&m, &QAbstractItemModel::rowsRemoved, &m,
                     [this](const QModelIndex &, int a, int b) { entries << QStringLiteral("remove %1-%2").arg(a).arg(b); });
    // Qt gives the target in the numbering from before the move: of four rows, the first going to
    // the end is logged as "move 0-0 to 4", though it ends as row 3.
    QObject::connect(&m, &QAbstractItemModel::rowsMoved, &m, [this](const QModelIndex &, int a, int b, const QModelIndex &, int to) {
      entries << QStringLiteral("move %1-%2 to %3").arg(a).arg(b).arg(to);
    });
    QObject::connect(&m, &QAbstractItemModel::dataChanged, &m, [this](const QModelIndex &a, const QModelIndex &b) {
      entries << QStringLiteral("change %1-%2").arg(a.row()).arg(b.row());
    });
    QObject::connect(&m, &QAbstractItemModel::modelReset, &m, [this] { entries << QStringLiteral("reset"); });
    // Kept in the same list as the row signals, so a data row also fixes that the count is
    // announced once and after all of them.
    QObject::connect(&m, &KeyedListModel::countChanged, &m, [this] { entries << QStringLiteral("count"); });
  }
};

}  // namespace

class TestKeyedListModel : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The expected sequences share one order: removals, then moves and inserts, then changes, then
  // the count if the size differs. Row numbers in each entry are those valid at that moment, not
  // those of the old list.
  void replacement_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("emitted");
    const QStringList abc{"a:1", "b:1", "c:1"};
    QTest::newRow("same rows: nothing") << abc << abc << QStringList{};
    QTest::newRow("one field changed") << abc << QStringList{"a:1", "b:2", "c:1"} << QStringList{"change 1-1"};
    // The untouched row 1 splits the change in two ranges; a single "change 0-2" would announce a
    // row that did not change.
    QTest::newRow("two apart changed") << abc << QStringList{"a:2", "b:1", "c:2"} << QStringList{"change 0-0", "change 2-2"};
    QTest::newRow("inserted at the top") << abc << QStringList{"x:1", "a:1", "b:1", "c:1"} << QStringList{"insert 0-0", "count"};
    QTest::newRow("two inserted in the middle")
        << abc << QStringList{"a:1", "x:1", "y:1", "b:1", "c:1"} << QStringList{"insert 1-2", "count"};
    QTest::newRow("appended") << abc << QStringList{"a:1", "b:1", "c:1", "x:1"} << QStringList{"insert 3-3", "count"};
    QTest::newRow("removed in the middle") << abc << QStringList{"a:1", "c:1"} << QStringList{"remove 1-1", "count"};
    // Removals run from the bottom up, so taking out d at row 3 leaves b at row 1 and the second
    // number needs no correction.
    QTest::newRow("removed in two places") << QStringList{"a:1", "b:1", "c:1", "d:1", "e:1"} << QStringList{"a:1", "c:1", "e:1"}
                                           << QStringList{"remove 3-3", "remove 1-1", "count"};
    QTest::newRow("last moved to the top") << QStringList{"a:1", "b:1", "c:1", "d:1"} << QStringList{"d:1", "a:1", "b:1", "c:1"}
                                           << QStringList{"move 3-3 to 0"};
    // One move of a suffices, since b, c and d keep their order among themselves. Pulling each of
    // the three up would give the same list with three signals.
    QTest::newRow("first moved to the end") << QStringList{"a:1", "b:1", "c:1", "d:1"} << QStringList{"b:1", "c:1", "d:1", "a:1"}
                                            << QStringList{"move 0-0 to 4"};
    QTest::newRow("moved and changed") << abc << QStringList{"c:9", "a:1", "b:1"} << QStringList{"move 2-2 to 0", "change 0-0"};
    // Traced: removing b leaves a c d; d moves from 2 to 0, giving d a c; x goes in at 1, giving d
    // x a c; a, now at row 2, changes from 1 to 2. Four rows before and after, so no count.
    QTest::newRow("removed, moved, inserted, changed") << QStringList{"a:1", "b:1", "c:1", "d:1"} << QStringList{"d:1", "x:1", "a:2", "c:1"}
                                                       << QStringList{"remove 1-1", "move 2-2 to 0", "insert 1-1", "change 2-2"};
    // No key survives, so the old rows go as one range and the new ones come as another. The size
    // is two on both sides, hence no count.
    QTest::newRow("all new") << QStringList{"a:1", "b:1"} << QStringList{"x:1", "y:1"} << QStringList{"remove 0-1", "insert 0-1"};
    QTest::newRow("from empty") << QStringList{} << abc << QStringList{"insert 0-2", "count"};
    QTest::newRow("to empty") << abc << QStringList{} << QStringList{"remove 0-2", "count"};
    QTest::newRow("repeated key: one more") << QStringList{"a:1", "a:2"} << QStringList{"a:1", "a:2", "a:3"}
                                            << QStringList{"insert 2-2", "count"};
    // Equal keys are paired by occurrence, not by content: the second "a" stays and changes from 2
    // to 3, while the third is removed, although its content is what the new list ends with.
    QTest::newRow("repeated key: by order") << QStringList{"a:1", "a:2", "a:3"} << QStringList{"a:1", "a:3"}
                                            << QStringList{"remove 2-2", "change 1-1", "count"};
    // Rows without an id are paired the same way, first with first and second with second, so an
    // unchanged list stays silent.
    QTest::newRow("missing keys, same") << QStringList{":1", ":2"} << QStringList{":1", ":2"} << QStringList{};
    QTest::newRow("missing keys, one more") << QStringList{":1", ":2"} << QStringList{":1", ":2", ":3"}
                                            << QStringList{"insert 2-2", "count"};
    // Swapping two rows could be announced by moving either one; the expected signal is the keyed
    // row going down past the one without an id.
    QTest::newRow("missing beside keyed") << QStringList{"a:1", ":1"} << QStringList{":1", "a:1"} << QStringList{"move 0-0 to 2"};
  }
  void replacement() {
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QStringList, emitted);
    KeyedListModel m;
    // The tester listens to the model throughout and fails the test when a signal and the model's
    // state disagree, which comparing the log alone would not notice.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.setRows(rowsOf(before));
    // Attached after the first setRows, so that filling the model is not part of the compared
    // entries.
    SignalLog log(m);
    m.setRows(rowsOf(after));
    QCOMPARE(log.entries, emitted);
    QCOMPARE(m.rows(), rowsOf(after));
    QCOMPARE(m.count(), after.size());
  }

  // Keys the state gives, and rows that are not maps, do not crash and end as given.
  void givenKeysAndOddRows() {
    KeyedListModel m;
    // The second argument gives a key per row: a gets "2" and b gets "1". The next call lists b
    // under "1" and then a under "2", so both rows are recognised and only the order changes.
    m.setRows(rowsOf({"a:1", "b:2"}), {QStringLiteral("2"), QStringLiteral("1")});
    SignalLog log(m);
    m.setRows(rowsOf({"b:2", "a:1"}), {QStringLiteral("1"), QStringLiteral("2")});
    QCOMPARE(log.entries, QStringList{QStringLiteral("move 0-0 to 2")});
    m.setRows(rowsOf({"a:1"}), {});  // too few keys: the row has none
    // Each entry still counts as a row even though it is no map; reading it gives an empty map,
    // the same answer as for row 7, which is out of range.
    m.setRows({QVariant(3), QVariant(), QVariant(QStringLiteral("x"))});
    QCOMPARE(m.count(), 3);
    QCOMPARE(m.get(0), QVariantMap());
    QCOMPARE(m.get(7), QVariantMap());
    QCOMPARE(m.data(m.index(0), Qt::DisplayRole), QVariant());
  }

  // A list of titles and cards: a card that moves to another section is moved, not rebuilt,
  // and a title and a card with the same text or id are told apart.
  void mixedKinds() {
    auto title = [](const char *t) { return QVariantMap{{"kind", "title"}, {"text", t}}; };
    auto card = [](const char *id, int v) { return QVariantMap{{"kind", "card"}, {"card", QVariantMap{{"id", id}, {"v", v}}}}; };
    KeyedListModel m(nullptr, KeyedListModel::kindKey);
    // The card's id and the last title's text are both "7". In the new list the card goes below
    // "History" and its v turns from 1 to 2: it moves to before old row 3, so it lands at row 2,
    // and the change is announced there.
    m.setRows({title("Pending"), card("7", 1), title("History"), QVariantMap{{"kind", "title"}, {"text", "7"}}});
    SignalLog log(m);
    const QVariantList after{title("Pending"), title("History"), card("7", 2), QVariantMap{{"kind", "title"}, {"text", "7"}}};
    m.setRows(after);
    QCOMPARE(log.entries, (QStringList{"move 1-1 to 3", "change 2-2"}));
    QCOMPARE(m.rows(), after);
  }

  // Random replacements: the model ends with the new rows, and every row that stayed is the same
  // row (its persistent index followed it), which is what keeps a view's delegates.
  void randomReplacementsKeepRows() {
    // A fixed seed gives the same 300 rounds on each run, so a failure can be repeated.
    QRandomGenerator rng(20);
    KeyedListModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (int round = 0; round < 300; ++round) {
      QStringList keys;
      for (int i = 0; i < 26; ++i)
        if (rng.bounded(3) != 0) keys << QString(QChar(u'a' + i));
      std::shuffle(keys.begin(), keys.end(), rng);
      // The upper bound is exclusive, so the + 1 lets the full list through; 0 gives an empty
      // list. Letters are unique within a round, which lets the id stand for the row below.
      keys = keys.mid(0, rng.bounded(int(keys.size()) + 1));
      QStringList next;
      for (const QString &k : keys) next << k + QLatin1Char(':') + QString::number(rng.bounded(3));
      QHash<QString, QPersistentModelIndex> held;
      // Taken before the replacement, from the rows of the previous round. A model that reset
      // itself would invalidate these indexes and fail the check below even with the right
      // contents.
      for (int i = 0; i < m.count(); ++i) held.insert(m.get(i).value(QStringLiteral("id")).toString(), QPersistentModelIndex(m.index(i)));
      m.setRows(rowsOf(next));
      QCOMPARE(m.rows(), rowsOf(next));
      for (auto it = held.cbegin(); it != held.cend(); ++it) {
        // A key that is gone gives -1 from indexOf, matching the -1 used for an invalid index, so
        // one comparison covers rows that stayed and rows that were removed.
        const qsizetype now = keys.indexOf(it.key());
        QCOMPARE(it.value().isValid() ? it.value().row() : -1, int(now));
      }
    }
  }

  // A scrolled list of 60 cards keeps its place and its delegates across a reload with one
  // changed figure, and the changed card shows it.
  void viewKeepsItsPlace() {
    // The style has to be chosen before any QML that imports Qt Quick Controls is loaded; later
    // calls have no effect.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    KeyedListModel model;
    // The warnings handler writes here by reference, so the list must outlive the engine and is
    // declared before it.
    QList<QQmlError> warnings;
    TestContainer tc("http://127.0.0.1:9");
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    attachContainer(&engine, &tc.container);
    connect(&engine, &QQmlEngine::warnings, this, [&](const QList<QQmlError> &w) { warnings << w; });
    // Builds the same 60 rows with one figure swapped. No index equals -1, so cards(-1) is the
    // plain list, and cards(58) differs from it in row 58 alone.
    auto cards = [](int changed) {
      QVariantList out;
      for (int i = 0; i < 60; ++i)
        out.append(
            QVariantMap{{QStringLiteral("id"), QStringLiteral("b%1").arg(i)},
                        {QStringLiteral("name"), QStringLiteral("Branch %1").arg(i)},
                        {QStringLiteral("figure"), i == changed ? QStringLiteral("SSP 9,999.00") : QStringLiteral("SSP %1.00").arg(i)}});
      return out;
    };
    model.setRows(cards(-1));
    // Set before the component is created, because the QML below resolves the name cards while it
    // is being built.
    engine.rootContext()->setContextProperty(QStringLiteral("cards"), &model);
    QQmlComponent c(&engine);
    c.setData(R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
ApplicationWindow {
    width: 600; height: 500; visible: true
    property alias list: list
    RefreshList {
        id: list
        model: cards
        delegate: ListCard {
            required property var modelData
            objectName: modelData.id
            width: ListView.view.width - 32
            Label { text: modelData.name; textFormat: Text.PlainText }
            Label { objectName: "figure"; text: modelData.figure; textFormat: Text.PlainText }
        }
    }
})",
              QUrl());
    std::unique_ptr<QObject> root(c.create());
    QVERIFY2(root, qPrintable(c.errorString()));
    auto *win = qobject_cast<QQuickWindow *>(root.get());
    QVERIFY(QTest::qWaitForWindowExposed(win));
    auto *list = root->property("list").value<QQuickItem *>();
    QVERIFY(list);
    QVERIFY(scrollToEnd(list));
    QTest::qWait(50);
    const qreal y = list->property("contentY").toReal();
    // Guards against an empty check: a list that never scrolled would keep its place at 0 whatever
    // the reload did.
    QVERIFY(y > 1000);
    // Maps the id of each visible card to its delegate object. The values are pointers, so
    // comparing two snapshots tells whether the very same delegates are on screen, not just equal
    // ones. The prefix leaves out other children of the content item.
    auto shown = [&] {
      QHash<QString, QObject *> out;
      const auto *contentItem = list->property("contentItem").value<QQuickItem *>();
      for (QQuickItem *child : contentItem->childItems())
        if (child->objectName().startsWith(QLatin1Char('b')) && child->isVisible()) out.insert(child->objectName(), child);
      return out;
    };
    const auto before = shown();
    // The changed card has to be on screen, or the reload would not touch a live delegate and the
    // lookup of its figure would start from a null pointer.
    QVERIFY(before.contains(QStringLiteral("b58")));

    model.setRows(cards(58));
    QTest::qWait(50);
    QCOMPARE(list->property("contentY").toReal(), y);
    // Comes before the figure is read: a mismatch ends the test here, so the pointers in before
    // are used only while their delegates are still shown.
    QCOMPARE(shown(), before);
    auto *figure = before.value(QStringLiteral("b58"))->findChild<QObject *>(QStringLiteral("figure"));
    QVERIFY(figure);
    QCOMPARE(figure->property("text").toString(), QStringLiteral("SSP 9,999.00"));
    for (const QQmlError &e : warnings) qWarning().noquote() << e.toString();
    QVERIFY(warnings.isEmpty());
  }

  // An offered key reaches a delegate that requires it, typed, and follows the row through a
  // reload; a delegate that requires a key the model does not offer (a mistyped name) is refused
  // with a warning that names it.
  void offeredKeys_data() {
    QTest::addColumn<QString>("required");
    QTest::addColumn<bool>("made");
    QTest::newRow("offered") << "name" << true;
    QTest::newRow("mistyped") << "nmae" << false;
  }
  void offeredKeys() {
    QFETCH(QString, required);
    QFETCH(bool, made);
    KeyedListModel model;
    // The row below has no "late" field, which makes it the case of a key that is offered but has
    // no value. The keys are set before a view attaches, since views take the role names at that
    // point.
    model.offerKeys({QStringLiteral("name"), QStringLiteral("late")});
    QList<QQmlError> warnings;
    QQmlEngine engine;
    connect(&engine, &QQmlEngine::warnings, this, [&](const QList<QQmlError> &w) { warnings << w; });
    const auto rows = [](const QString &name) {
      return QVariantList{QVariantMap{{QStringLiteral("id"), QStringLiteral("a")}, {QStringLiteral("name"), name}}};
    };
    model.setRows(rows(QStringLiteral("Juba")));
    engine.rootContext()->setContextProperty(QStringLiteral("rows"), &model);
    QQmlComponent c(&engine);
    // A single arg call replaces both %1 markers, so the required property and the text binding
    // use the same name.
    c.setData(QStringLiteral(R"(
import QtQuick
Item {
    property Item first: shown.count > 0 ? shown.itemAt(0) : null
    Repeater {
        id: shown
        model: rows
        Text { required property string %1; required property var late; text: %1 }
    }
})")
                  .arg(required)
                  .toUtf8(),
              QUrl());
    std::unique_ptr<QObject> root(c.create());
    QVERIFY2(root, qPrintable(c.errorString()));
    // With a good name this passes at once; with the mistyped one it gives the engine time to
    // report the refused delegate.
    QTRY_VERIFY(made || !warnings.isEmpty());
    auto *row = root->property("first").value<QObject *>();
    if (!made) {
      // the engine names the property it could not fill, which a view test turns into a failure
      QVERIFY(std::any_of(warnings.cbegin(), warnings.cend(), [&](const QQmlError &e) { return e.toString().contains(required); }));
      return;
    }
    QVERIFY(row);
    QCOMPARE(row->property("text").toString(), QStringLiteral("Juba"));
    // a key offered but absent from the row reads as undefined
    QVERIFY(!row->property("late").isValid() || row->property("late").isNull());
    // The id stays "a", so the row is kept and only its name changes. The comparison of first with
    // row then proves that the text was updated in the existing delegate rather than in a new one.
    model.setRows(rows(QStringLiteral("Wau")));
    QTRY_COMPARE(row->property("text").toString(), QStringLiteral("Wau"));
    QCOMPARE(root->property("first").value<QObject *>(), row);
    for (const QQmlError &e : warnings) qWarning().noquote() << e.toString();
    QVERIFY(warnings.isEmpty());
  }
};

// Opening a window needs a GUI application, which the guiless main does not create.
QTEST_MAIN(TestKeyedListModel)
#include "tst_keyed_list_model.moc"
