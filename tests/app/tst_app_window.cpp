// The root window as the client builds it: the controls inside it, popups included, show their
// texts as written where the style would capitalise them; a text that asks for capitals keeps them.
#include "core/di/qml_container.h"
#include "fake_backend.h"
#include "test_container.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

#include "app/qml_module.h"

namespace {
void gather(QObject *o, QList<QObject *> &out) {
  out << o;
  for (QObject *c : o->children()) gather(c, out);
  if (auto *item = qobject_cast<QQuickItem *>(o))
    for (QQuickItem *c : item->childItems())
      if (c->parent() != o) gather(c, out);
}
}  // namespace

class TestAppWindow : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

  void textsAsWritten_data() {
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<int>("capitalization");
    // the controls Material writes in capitals
    QTest::newRow("button") << QByteArray("Button { text: 'Money Transfer' }") << int(QFont::MixedCase);
    QTest::newRow("tab") << QByteArray("TabBar { TabButton { text: 'Money Transfer' } }") << int(QFont::MixedCase);
    QTest::newRow("tool button") << QByteArray("ToolButton { text: 'Money Transfer' }") << int(QFont::MixedCase);
    QTest::newRow("round button") << QByteArray("RoundButton { text: 'Money Transfer' }") << int(QFont::MixedCase);
    QTest::newRow("in a popup") << QByteArray("Popup { visible: true; Button { text: 'Cancel' } }") << int(QFont::MixedCase);
    QTest::newRow("capitals asked for") << QByteArray("Label { text: 'Appearance'; font.capitalization: Font.AllUppercase }")
                                        << int(QFont::AllUppercase);
  }
  void textsAsWritten() {
    QFETCH(QByteArray, control);
    QFETCH(int, capitalization);
    FakeBackend backend;
    TestContainer t(backend.serverBase());
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    attachContainer(&engine, &t.container);
    QQmlComponent app(&engine, QUrl(QStringLiteral("qrc:/Kelda/App/KeldaApp.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(app.create()));
    QVERIFY2(window, qPrintable(app.errorString()));
    QQmlComponent c(&engine);
    c.setData("import QtQuick\nimport QtQuick.Controls\n" + control, QUrl());
    std::unique_ptr<QObject> made(c.beginCreate(engine.rootContext()));
    QVERIFY2(made, qPrintable(c.errorString()));
    if (auto *item = qobject_cast<QQuickItem *>(made.get()))
      item->setParentItem(window->contentItem());
    else
      made->setProperty("parent", QVariant::fromValue(window->contentItem()));  // a popup, shown over it
    c.completeCreate();
    // every text-bearing control of what was made
    QList<QObject *> parts;
    gather(made.get(), parts);
    int checked = 0;
    for (QObject *o : parts) {
      if (!o->inherits("QQuickAbstractButton") && !o->inherits("QQuickLabel")) continue;
      QCOMPARE(int(o->property("font").value<QFont>().capitalization()), capitalization);
      ++checked;
    }
    QVERIFY(checked > 0);
  }
};

QTEST_MAIN(TestAppWindow)
#include "tst_app_window.moc"
