// A reload of a 1,000-row list with one changed row: the keyed model's diff against handing the
// view a new array (a full reset: every delegate in view destroyed and built again). Both run
// against the same ListView in an offscreen window and include the view's layout.
#include "core/screen/keyed_list_model.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace {

// Times the same one-row change by two routes into a ListView: setRows on a model that stays
// bound, and a whole new list assigned to the view's model property. Both benchmarks build two row
// sets that differ in one figure, show the first in a ListWindow and lay it out once outside the
// timing. They then swap the sets on every pass, so each pass has a change to apply. The window
// needs an application object, so ensureApp has to run first.
constexpr int rowCount = 1000;
constexpr int changedRow = 3;  // in view, so its delegate shows the change

void ensureApp() {
  // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so both are
  // static and outlast this call.
  static int argc = 1;
  static char name[] = "kelda_bench";
  static char *argv[] = {name, nullptr};
  if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

QVariantList rows(int variant) {
  QVariantList out;
  out.reserve(rowCount);
  for (int i = 0; i < rowCount; ++i) {
    // Row 3 reads 1000.00 in variant 0 and 1001.00 in variant 1; other rows are equal in both,
    // such as row 4 at 50.00.
    const double figure = i == changedRow ? 1000.0 + variant : i * 12.5;
    out.append(QVariantMap{{QStringLiteral("id"), QStringLiteral("b-%1").arg(i)},
                           {QStringLiteral("name"), QStringLiteral("Branch %1").arg(i)},
                           {QStringLiteral("statusText"), QStringLiteral("Active")},
                           {QStringLiteral("closingText"), QStringLiteral("SSP %1").arg(figure, 0, 'f', 2)},
                           {QStringLiteral("footer"), QStringLiteral("%1 agents · %2 transactions").arg(i % 7).arg(i * 3)}});
  }
  return out;
}

struct ListWindow {
  QQmlEngine engine;
  std::unique_ptr<QObject> window;
  QQuickItem *list = nullptr;

  explicit ListWindow(const QVariant &model) {
    // Set before the component is created, so rowsModel resolves when the view's bindings first
    // run.
    engine.rootContext()->setContextProperty(QStringLiteral("rowsModel"), model);
    QQmlComponent c(&engine);
    c.setData(R"(
import QtQuick
Window {
    width: 600; height: 800; visible: true
    property alias list: list
    ListView {
        id: list
        anchors.fill: parent
        spacing: 12
        model: rowsModel
        delegate: Rectangle {
            required property var modelData
            width: ListView.view.width
            height: 96
            radius: 12
            border.width: 1
            Column {
                x: 16; y: 12; spacing: 4
                Text { text: modelData.name; font.bold: true }
                Text { text: modelData.statusText }
                Text { text: modelData.closingText }
                Text { text: modelData.footer }
            }
        }
    }
})",
              QUrl());
    // create() gives null when the QML fails, which leaves list null; callers test it before
    // layout().
    window.reset(c.create());
    list = window ? window->property("list").value<QQuickItem *>() : nullptr;
  }
  void layout() {
    QMetaObject::invokeMethod(list, "forceLayout");
    QCoreApplication::processEvents();
  }
};

void ReloadKeyedDiff(benchmark::State &state) {
  ensureApp();
  const QVariantList a = rows(0), b = rows(1);
  // Declared before the ListWindow, so the view is destroyed first and does not outlive its model.
  KeyedListModel model;
  model.setRows(a);
  ListWindow w(QVariant::fromValue<QObject *>(&model));
  if (!w.list) return state.SkipWithError("window did not build");
  w.layout();
  bool flip = false;
  for (auto _ : state) {
    // flip starts false, so the first pass applies b and the next a.
    model.setRows((flip = !flip) ? b : a);
    w.layout();
  }
}
BENCHMARK(ReloadKeyedDiff)->Unit(benchmark::kMicrosecond);

void ReloadFullReset(benchmark::State &state) {
  ensureApp();
  const QVariant a = rows(0), b = rows(1);
  ListWindow w(a);
  if (!w.list) return state.SkipWithError("window did not build");
  w.layout();
  bool flip = false;
  for (auto _ : state) {
    w.list->setProperty("model", (flip = !flip) ? b : a);
    w.layout();
  }
}
BENCHMARK(ReloadFullReset)->Unit(benchmark::kMicrosecond);

}  // namespace
