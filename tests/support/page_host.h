#pragma once

#include "provider_container.h"
#include "qml_container.h"

#include <QDebug>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// One page of the Kelda module in a 1100 × 800 window, its engine reading the given container;
// collects the engine's warnings.
struct PageHost {
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QObject> window;
  std::unique_ptr<QObject> page;
  QList<QQmlError> warnings;

  QQuickWindow *win() const { return qobject_cast<QQuickWindow *>(window.get()); }

  // Builds qrc:/Kelda/<screen>.qml in the window and waits until it shows; null (with the reason
  // logged) when it does not build.
  QQuickItem *open(ProviderContainer &container, const QString &screen, const QVariantMap &props = {}) {
    page.reset();
    window.reset();
    warnings.clear();
    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/"));
    attachContainer(engine.get(), &container);
    QObject::connect(engine.get(), &QQmlEngine::warnings, engine.get(), [this](const QList<QQmlError> &w) { warnings << w; });
    QQmlComponent host(engine.get());
    host.setData("import QtQuick\nimport QtQuick.Controls\nApplicationWindow { width: 1100; height: 800; visible: true }", QUrl());
    window.reset(host.create());
    if (!win()) {
      qWarning().noquote() << host.errorString();
      return nullptr;
    }
    QQmlComponent c(engine.get(), QUrl(QStringLiteral("qrc:/Kelda/%1.qml").arg(screen)));
    page.reset(c.beginCreate(engine->rootContext()));
    auto *item = qobject_cast<QQuickItem *>(page.get());
    if (!item) {
      qWarning().noquote() << c.errorString();
      return nullptr;
    }
    if (!props.isEmpty()) c.setInitialProperties(item, props);
    // parented and sized before it completes, as the router shows its pages
    item->setParentItem(win()->contentItem());
    item->setSize({1100, 800});
    c.completeCreate();
    if (!QTest::qWaitForWindowExposed(win())) return nullptr;
    return item;
  }

  // With KELDA_VIEW_SHOTS=DIR set, saves the window as DIR/<name>.png (run under Xvfb with the xcb
  // platform to see Material drawn fully).
  void shoot(const QString &name) const {
    const QString dir = qEnvironmentVariable("KELDA_VIEW_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    win()->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
  }

  // Logs what the engine warned about; true when it warned about nothing.
  bool quiet() const {
    for (const QQmlError &e : warnings) qWarning().noquote() << e.toString();
    return warnings.isEmpty();
  }
};

// The first item below `root` (itself included) whose QML type name begins with `typePrefix`
// ("ShopCard_QMLTYPE").
inline QQuickItem *findByType(QQuickItem *root, const char *typePrefix) {
  if (QString::fromLatin1(root->metaObject()->className()).startsWith(QLatin1String(typePrefix))) return root;
  for (QQuickItem *child : root->childItems())
    if (QQuickItem *found = findByType(child, typePrefix)) return found;
  return nullptr;
}
