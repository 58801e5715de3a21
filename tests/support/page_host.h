#pragma once

#include "core/di/provider_container.h"
#include "core/di/qml_container.h"
#include "core/router/route_table.h"
#include "core/screen/screen_state.h"
#include "still.h"

#include <QColor>
#include <QDebug>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <memory>

inline QQuickItem *findUsable(QQuickItem *root, const QString &name);
inline QQuickItem *textInputIn(QQuickItem *item);
inline bool listSettled(QQuickItem *list, int timeoutMs = 10000);

// One page of the Kelda module in a 1100 × 800 window, its engine reading the given container;
// collects the engine's warnings.
struct PageHost {
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QObject> window;
  std::unique_ptr<QObject> page;
  QList<QQmlError> warnings;

  QQuickWindow *win() const { return qobject_cast<QQuickWindow *>(window.get()); }

  // Builds the page file of that name (pageUrl) in the window and waits until it shows; null (with the reason
  // logged) when it does not build.
  // `themed`: the window in the theme's colours, as the root window has them (for what a test
  // measures of colours).
  QQuickItem *open(ProviderContainer &container, const QString &screen, const QVariantMap &props = {}, bool themed = false) {
    restart(container);
    QQmlComponent host(engine.get());
    // with the root window's focus ring and button keys
    const QByteArray look = themed ? "Material.theme: Theme.dark ? Material.Dark : Material.Light; Material.primary: Theme.brand; "
                                     "Material.accent: Theme.primary; Material.background: Theme.pageBackground; "
                                     "color: Theme.pageBackground; "
                                   : "";
    host.setData(
        "import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Controls.Material\nimport Kelda.Core\nApplicationWindow { width: 1100; "
        "height: 800; visible: true; " +
            look + "FocusRing {} }",
        QUrl());
    window.reset(host.create());
    if (!win()) {
      qWarning().noquote() << host.errorString();
      return nullptr;
    }
    QQmlComponent c(engine.get(), pageUrl(screen));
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

  // The whole client window (KeldaApp.qml) over the container, as a user meets it: the shell
  // around the router's pages, the banner and the snack bar; null when it does not build.
  QQuickWindow *openApp(ProviderContainer &container) {
    restart(container);
    QQmlComponent c(engine.get(), QUrl(QStringLiteral("qrc:/Kelda/App/KeldaApp.qml")));
    window.reset(c.create());
    if (!win()) {
      qWarning().noquote() << c.errorString();
      return nullptr;
    }
    if (!QTest::qWaitForWindowExposed(win())) return nullptr;
    return win();
  }

  // A new engine over the container, collecting its warnings; the window and page closed.
  void restart(ProviderContainer &container) {
    page.reset();
    window.reset();
    warnings.clear();
    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/"));
    attachContainer(engine.get(), &container);
    QObject::connect(engine.get(), &QQmlEngine::warnings, engine.get(), [this](const QList<QQmlError> &w) { warnings << w; });
  }

  // With KELDA_VIEW_SHOTS=DIR set, saves the window as DIR/<name>.png (run under Xvfb with the xcb
  // platform to see Material drawn fully).
  void shoot(const QString &name) const {
    const QString dir = qEnvironmentVariable("KELDA_VIEW_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    win()->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
  }

  // Real input on the window, so a test fails when a control is hidden, disabled, covered or wired
  // to the wrong handler. Each waits for the item named `name` (its objectName) under `within`
  // (the whole window, dialogs and sheets included, when null) to be visible and enabled, then acts
  // on its centre; false (with the reason logged) when it never becomes so. An item that lies
  // outside the window is first given time to slide in, then scrolled to as a reader would.
  bool click(const QString &name, QQuickItem *within = nullptr) { return click(waitFor(name, within)); }
  bool click(QQuickItem *item) {
    if (!item) return false;
    const auto centre = [item] { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); };
    const QRect inside(QPoint(0, 0), win()->size());
    if (!still(item)) return false;
    if (!inside.contains(centre())) {
      scrollTo(item);
      if (!still(item)) return false;
    }
    const QPoint at = centre();
    if (!inside.contains(at)) {
      qWarning().noquote() << item->objectName() << "lies outside the window at" << at;
      return false;
    }
    QTest::mouseClick(win(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
  }

  // See waitStill().
  bool still(QQuickItem *item, int timeoutMs = 10000) const { return waitStill(item, timeoutMs); }

  // Waits until nothing in the window moves: no layout pending and every visible item's place,
  // size, opacity and scale the same over several turns of the event loop (a sheet sliding in, a
  // colour change of look, a chart growing into place). For what a test measures or grabs
  // without clicking; false (logged) when the window never comes to rest.
  bool calm(int timeoutMs = 10000) const {
    QList<qreal> last;
    int same = 0;
    const bool ok = QTest::qWaitFor(
        [&] {
          QList<qreal> now;
          QQuickItem *top = win()->contentItem();
          while (top->parentItem()) top = top->parentItem();
          snapshot(top, now);
          same = !QQuickTest::qIsPolishScheduled(win()) && now == last ? same + 1 : 0;
          last = now;
          return same >= 3;
        },
        timeoutMs);
    if (!ok) qWarning().noquote() << "the window never came to rest";
    return ok;
  }
  static void snapshot(QQuickItem *item, QList<qreal> &into) {
    // a text cursor blinks for as long as its field has the keyboard
    if (!item->isVisible() || QLatin1String(item->metaObject()->className()).startsWith(QLatin1String("CursorDelegate"))) return;
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    into << r.x() << r.y() << r.width() << r.height() << item->opacity() << item->scale();
    // a colour that changes its look (the theme's switch) is an animation too
    if (const QVariant c = item->property("color"); c.isValid()) into << qreal(c.value<QColor>().rgba());
    for (QQuickItem *child : item->childItems()) snapshot(child, into);
  }
  // Clicks the field to focus it, then types `text` key by key. A named wrapper (a labelled field)
  // is typed into through the first text input inside it.
  bool type(const QString &name, const QString &text, QQuickItem *within = nullptr) { return typeInto(name, text, within, false); }
  // As type(), over whatever the field held (selected first, as Ctrl+A does).
  bool retype(const QString &name, const QString &text, QQuickItem *within = nullptr) { return typeInto(name, text, within, true); }
  bool typeInto(const QString &name, const QString &text, QQuickItem *within, bool replace) {
    QQuickItem *field = textInputIn(waitFor(name, within));
    if (!click(field)) return false;
    if (!QTest::qWaitFor([field] { return field->hasActiveFocus(); }, 2000)) {
      qWarning().noquote() << name << "did not take the keyboard focus";
      return false;
    }
    if (replace) QTest::keyClick(win(), Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, win(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    return true;
  }
  // A key press and release delivered to the window (to whatever holds the focus).
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(win(), key, modifiers); }

  // The popup (a sheet or dialog) shown over `root`, if any; sheets made at run time hang on their
  // page. A popup that is closing stays shown, and its dim cover eats clicks, until it has faded out.
  static QObject *popupShown(QObject *root) {
    for (QObject *o : root->findChildren<QObject *>())
      if (o->inherits("QQuickPopup") && o->property("visible").toBool()) return o;
    return nullptr;
  }

  // The popup over `root` that has finished coming in (its keys and clicks reach it), if any.
  static QObject *popupOpen(QObject *root) {
    for (QObject *o : root->findChildren<QObject *>())
      if (o->inherits("QQuickPopup") && o->property("opened").toBool()) return o;
    return nullptr;
  }

  // Whether a screen state of the window or the page is loading.
  bool stateLoading() const {
    QList<ScreenState *> states = win()->findChildren<ScreenState *>();
    if (page) states += page->findChildren<ScreenState *>();
    return std::any_of(states.begin(), states.end(), [](ScreenState *s) { return s->loading(); });
  }

  // Waits until no screen state in the window is loading and then nothing moves: the answers a
  // page asked for at opening have arrived and been laid out. False (logged) when they never do.
  bool loaded(int timeoutMs = 10000) const {
    if (!QTest::qWaitFor([&] { return !stateLoading(); }, timeoutMs)) {
      qWarning().noquote() << "a screen state is still loading";
      return false;
    }
    return calm(timeoutMs);
  }

  // Scrolls each list or flickable around `item` so that its centre shows.
  static void scrollTo(QQuickItem *item) {
    for (QQuickItem *f = flickableAround(item); f; f = flickableAround(f)) {
      const QPointF at = item->mapToItem(f, QPointF(item->width() / 2, item->height() / 2));
      const auto move = [f](const char *pos, const char *origin, const char *size, const char *before, const char *after, qreal by,
                            qreal view) {
        const qreal low = f->property(origin).toReal() - f->property(before).toReal();
        const qreal high = std::max(low, f->property(origin).toReal() + f->property(size).toReal() + f->property(after).toReal() - view);
        f->setProperty(pos, std::clamp(f->property(pos).toReal() + by, low, high));
      };
      if (at.y() < 1 || at.y() > f->height() - 1)
        move("contentY", "originY", "contentHeight", "topMargin", "bottomMargin", at.y() - f->height() / 2, f->height());
      if (at.x() < 1 || at.x() > f->width() - 1)
        move("contentX", "originX", "contentWidth", "leftMargin", "rightMargin", at.x() - f->width() / 2, f->width());
    }
  }
  static QQuickItem *flickableAround(QQuickItem *item) {
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem())
      if (p->inherits("QQuickFlickable")) return p;
    return nullptr;
  }

  // Scrolls `list` from its top down a view at a time until an item named `name` is built and
  // usable in it; that item, or null when the list ends without one.
  QQuickItem *scrollToNamed(QQuickItem *list, const QString &name) {
    // an empty list before the page's first load has nothing to scroll through
    (void)QTest::qWaitFor([&] { return findUsable(list, name) || (list->property("count").toInt() > 0 && !stateLoading()); }, 10000);
    if (QQuickItem *found = findUsable(list, name)) return found;
    list->setProperty("contentY", list->property("originY").toReal() - list->property("topMargin").toReal());
    for (int i = 0; i < 50; ++i) {
      (void)listSettled(list);
      if (QQuickItem *found = findUsable(list, name)) return found;
      if (list->property("atYEnd").toBool()) break;
      list->setProperty("contentY", list->property("contentY").toReal() + list->height() * 0.8);
    }
    QQuickItem *found = findUsable(list, name);
    if (!found) qWarning().noquote() << "no item named" << name << "in the list";
    return found;
  }

  // The item named `name`, visible and enabled, as it is now; null when there is none. This is the
  // one to use inside QTRY_*: it retries itself, and a lookup that waited would multiply its budget.
  QQuickItem *find(const QString &name, QQuickItem *within = nullptr) const {
    QQuickItem *root = within ? within : (win() ? win()->contentItem() : nullptr);
    return root ? findUsable(root, name) : nullptr;
  }

  // As find(), waiting up to `timeoutMs` for the item to show; never inside QTRY_* (see find()).
  QQuickItem *waitFor(const QString &name, QQuickItem *within = nullptr, int timeoutMs = 3000) const {
    QQuickItem *root = within ? within : (win() ? win()->contentItem() : nullptr);
    QQuickItem *found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
          found = root ? findUsable(root, name) : nullptr;
          return found != nullptr;
        },
        timeoutMs);
    if (!found) qWarning().noquote() << "no visible, enabled item named" << name;
    return found;
  }

  // Logs what the engine warned about; true when it warned about nothing.
  bool quiet() const {
    for (const QQmlError &e : warnings) qWarning().noquote() << e.toString();
    return warnings.isEmpty();
  }
};

// `item` itself when it takes typed text, else the first visible descendant that does; null when none.
inline QQuickItem *textInputIn(QQuickItem *item) {
  if (!item || !item->isVisible()) return nullptr;
  for (const QMetaObject *m = item->metaObject(); m; m = m->superClass()) {
    const QLatin1String name(m->className());
    if (name == QLatin1String("QQuickTextInput") || name == QLatin1String("QQuickTextEdit")) return item;
  }
  for (QQuickItem *child : item->childItems())
    if (QQuickItem *found = textInputIn(child)) return found;
  return nullptr;
}

// The first visible, enabled item below `root` (itself included) named `name`.
inline QQuickItem *findUsable(QQuickItem *root, const QString &name) {
  if (!root->isVisible()) return nullptr;
  // a MouseArea's own `enabled` is not the item's
  if (root->objectName() == name && root->isEnabled() && root->property("enabled").toBool()) return root;
  for (QQuickItem *child : root->childItems())
    if (QQuickItem *found = findUsable(child, name)) return found;
  return nullptr;
}

// The first visible item below `root` (itself included) of class `cls` (a QML type's C++ base)
// whose text is `text`.
inline QQuickItem *findWithText(QQuickItem *root, const QString &text, const char *cls = "QQuickText") {
  if (!root->isVisible()) return nullptr;
  if (root->inherits(cls) && root->property("text").toString() == text) return root;
  for (QQuickItem *child : root->childItems())
    if (QQuickItem *found = findWithText(child, text, cls)) return found;
  return nullptr;
}

// The objects of type T held by `root` or any item under it (a helper a page declares, such as a
// state or a guard, hangs on its item, not in the item tree).
template <class T> QList<T *> objectsUnder(QQuickItem *root) {
  QList<T *> out = root->findChildren<T *>(Qt::FindDirectChildrenOnly);
  for (QQuickItem *child : root->childItems()) out += objectsUnder<T>(child);
  return out;
}

// The first item below `root` (itself included) whose QML type name begins with `typePrefix`
// ("ShopCard_QMLTYPE").
inline QQuickItem *findByType(QQuickItem *root, const char *typePrefix) {
  if (QString::fromLatin1(root->metaObject()->className()).startsWith(QLatin1String(typePrefix))) return root;
  for (QQuickItem *child : root->childItems())
    if (QQuickItem *found = findByType(child, typePrefix)) return found;
  return nullptr;
}

// Waits until a list that was just scrolled has made the rows that came into view and measured
// them: no layout pending in its window and its content's extent and place the same over several
// turns of the event loop.
inline bool listSettled(QQuickItem *list, int timeoutMs) {
  QList<qreal> last;
  int same = 0;
  return QTest::qWaitFor(
      [&] {
        QList<qreal> now;
        for (const char *p : {"contentX", "contentY", "contentWidth", "contentHeight", "originX", "originY"})
          now << list->property(p).toReal();
        same = !QQuickTest::qIsPolishScheduled(list->window()) && now == last ? same + 1 : 0;
        last = now;
        return same >= 3;
      },
      timeoutMs);
}

// Scrolls a list view to its very end, bottom margin included, as a reader dragging it down
// would; false when it cannot get there. The heights of delegates not built yet are estimates:
// it goes again until the end holds.
inline bool scrollToEnd(QQuickItem *list) {
  // laid out and taller than the view first
  if (!QTest::qWaitFor([list] { return list->property("contentHeight").toReal() > list->height(); }, 5000)) return false;
  auto end = [list] {
    return list->property("originY").toReal() + list->property("contentHeight").toReal() + list->property("bottomMargin").toReal() -
           list->height();
  };
  for (int i = 0; i < 20 && !list->property("atYEnd").toBool(); ++i) {
    list->setProperty("contentY", end());
    (void)listSettled(list);
  }
  return list->property("atYEnd").toBool();
}
