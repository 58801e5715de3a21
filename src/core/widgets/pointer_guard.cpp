#include "core/widgets/pointer_guard.h"

#include "core/di/core_providers.h"
#include "core/di/qml_container.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {

// The wheel's last step still scrolls a few frames after it.
constexpr std::chrono::milliseconds kWheelSlack{150};
// A key's scroll follows the keyboard to a field or row, animated.
constexpr std::chrono::milliseconds kKeySlack{300};
constexpr std::chrono::milliseconds kDefaultMoment{1000};

bool takesPress(const QQuickItem *item) {
  // a list's content moves as it scrolls: the list is what a press there reaches
  if (const QQuickItem *p = item->parentItem();
      p && p->inherits("QQuickFlickable") && p->property("contentItem").value<QQuickItem *>() == item)
    return false;
  if (item->inherits("QQuickOverlay")) {
    // the popups' layer takes a press outside them only while a modal one shows
    const auto layers = item->childItems();
    return std::any_of(layers.begin(), layers.end(), [](const QQuickItem *i) {
      const QObject *popup = i->parent();
      return i->isVisible() && i->inherits("QQuickPopupItem") && popup && popup->property("modal").toBool();
    });
  }
  if (item->acceptedMouseButtons() & Qt::LeftButton) return true;
  // a card that opens on a tap holds its handler as a child object
  const auto objects = item->children();
  return std::any_of(objects.begin(), objects.end(), [](const QObject *o) {
    return (o->inherits("QQuickTapHandler") || o->inherits("QQuickDragHandler")) && o->property("enabled").toBool();
  });
}

// The last item painted at `scenePoint` under `item` that `wanted` accepts: where the window
// delivers a press there. Opacity does not matter: a control fading in already takes presses.
template <class Wanted> QQuickItem *topAt(QQuickItem *item, const QPointF &scenePoint, const Wanted &wanted) {
  if (!item->isVisible() || !item->isEnabled()) return nullptr;
  const QPointF local = item->mapFromScene(scenePoint);
  if (item->clip() && !item->contains(local)) return nullptr;
  QList<QQuickItem *> children = item->childItems();
  std::stable_sort(children.begin(), children.end(), [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
  for (auto it = children.crbegin(); it != children.crend(); ++it)
    if (QQuickItem *found = topAt(*it, scenePoint, wanted)) return found;
  if (item->contains(local) && wanted(item)) return item;
  return nullptr;
}

bool confirmingKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space; }

QList<QPointF> placesOf(const QList<QPointer<QQuickItem>> &flicks) {
  QList<QPointF> out;
  for (const QPointer<QQuickItem> &f : flicks)
    out << (f ? QPointF(f->property("contentX").toReal(), f->property("contentY").toReal()) : QPointF());
  return out;
}

QList<QPointer<QQuickItem>> flickablesAround(QQuickItem *item) {
  QList<QPointer<QQuickItem>> out;
  for (QQuickItem *p = item; p; p = p->parentItem())
    if (p->inherits("QQuickFlickable")) out << p;
  return out;
}

}  // namespace

PointerGuard *PointerGuard::instance() {
  static QPointer<PointerGuard> guard;
  if (!guard) guard = new PointerGuard(QCoreApplication::instance());
  return guard;
}

QQuickItem *PointerGuard::pressedAt(QQuickWindow *window, const QPointF &scenePoint) {
  if (!window) return nullptr;
  return topAt(window->contentItem(), scenePoint, takesPress);
}

PointerGuard::Target PointerGuard::targetAt(QQuickWindow *window, const QPointF &scenePoint) {
  QQuickItem *item = pressedAt(window, scenePoint);
  if (!item) return {};
  // a button keeps its place and takes another text (a row's toggle after a reload): another control
  const QString text = item->inherits("QQuickAbstractButton") ? item->property("text").toString() : QString();
  return {item, item->mapRectToScene(QRectF(0, 0, item->width(), item->height())), item->objectName(), text};
}

PointerGuard::Watch &PointerGuard::watchOf(QQuickWindow *window) {
  auto found = m_windows.find(window);
  if (found != m_windows.end() && found->window) return *found;
  for (auto it = m_windows.begin(); it != m_windows.end();) it = it->window ? std::next(it) : m_windows.erase(it);
  Watch &w = m_windows[window];
  w = Watch{};
  w.window = window;
  // after the frame's polish, so what it looks at stands where it is drawn
  w.frames = connect(window, &QQuickWindow::afterAnimating, this, [this, window] { frame(window); });
  connect(window, &QObject::destroyed, this, [this, window] { m_windows.remove(window); });
  return w;
}

const Clock &PointerGuard::clockOf(const Watch &w) const {
  static const Clock systemClock;
  if (ProviderContainer *c = containerOf(w.window.data())) return c->read(clockProvider);
  return systemClock;
}

std::chrono::milliseconds PointerGuard::momentOf(const Watch &w) const {
  if (ProviderContainer *c = containerOf(w.window.data())) return c->read(appConfigProvider).timing.pointerMoment;
  return kDefaultMoment;
}

bool PointerGuard::ownScrolling(const Watch &w) const {
  if (clockOf(w).monotonic() < w.ownUntil) return true;
  return std::any_of(w.ownFlicks.begin(), w.ownFlicks.end(),
                     [](const QPointer<QQuickItem> &f) { return f && f->property("moving").toBool(); });
}

void PointerGuard::ownScroll(Watch &w, QQuickItem *from, std::chrono::milliseconds slack) {
  w.ownUntil = clockOf(w).monotonic() + slack;
  w.ownFlicks = flickablesAround(from);
  w.ownPlaces = placesOf(w.ownFlicks);
}

void PointerGuard::ownScrollOver(Watch &w) {
  w.ownUntil = {};
  w.ownFlicks.clear();
  w.ownPlaces.clear();
}

void PointerGuard::look(Watch &w) {
  if (!w.in) return;
  const Target t = targetAt(w.window, w.pointer);
  if (t == w.now) return;
  w.now = t;
  if (ownScrolling(w) || t == w.seen) {
    w.seen = t;
    w.changed.reset();
  } else {
    w.changed = clockOf(w).monotonic();
  }
}

void PointerGuard::aimed(Watch &w, const QPointF &at) {
  w.in = true;
  w.pointer = at;
  w.now = w.seen = targetAt(w.window, at);
  w.changed.reset();
}

void PointerGuard::frame(QQuickWindow *window) {
  auto found = m_windows.find(window);
  if (found == m_windows.end()) return;
  Watch &w = *found;
  // the person's scroll goes on for as long as what it moves moves
  const QList<QPointF> places = placesOf(w.ownFlicks);
  if (places != w.ownPlaces) {
    w.ownPlaces = places;
    w.ownUntil = std::max(w.ownUntil, clockOf(w).monotonic() + kWheelSlack);
  }
  if (w.in && !w.swallowing) look(w);
}

bool PointerGuard::filter(QObject *watched, QEvent *event) {
  const auto type = event->type();
  switch (type) {
  case QEvent::MouseMove:
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseButtonRelease:
  case QEvent::Enter:
  case QEvent::Leave:
  case QEvent::Wheel:
  case QEvent::KeyPress:
  case QEvent::FocusOut:
    break;
  default:
    return false;
  }
  // each event reaches the window first; what the window hands on is decided already
  auto *window = qobject_cast<QQuickWindow *>(watched);
  if (!window) return false;
  Watch &w = watchOf(window);
  const auto moved = [&w](const QPointF &at) { return !w.in || (at - w.pointer).manhattanLength() > stillDistance; };

  switch (type) {
  case QEvent::Leave:
  case QEvent::FocusOut:
    w.in = false;
    w.changed.reset();
    return false;
  case QEvent::Enter:
    aimed(w, static_cast<QEnterEvent *>(event)->scenePosition());
    return false;
  case QEvent::KeyPress: {
    const auto *key = static_cast<QKeyEvent *>(event);
    // a key that scrolls or types: what it brings under the pointer the person watched come
    if (!confirmingKey(key->key())) ownScroll(w, window->activeFocusItem(), kKeySlack);
    return false;
  }
  case QEvent::Wheel: {
    const QPointF at = static_cast<QWheelEvent *>(event)->scenePosition();
    if (moved(at)) aimed(w, at);
    ownScroll(w, topAt(window->contentItem(), at, [](const QQuickItem *) { return true; }), kWheelSlack);
    return false;
  }
  case QEvent::MouseMove: {
    const QPointF at = static_cast<QMouseEvent *>(event)->scenePosition();
    if (!w.swallowing && moved(at)) aimed(w, at);
    return false;
  }
  case QEvent::MouseButtonRelease: {
    if (!w.swallowing) return false;
    w.swallowing = static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton;
    return true;
  }
  default:
    break;
  }
  // a press, or the double click that follows a second press
  if (w.swallowing) return true;
  if (type == QEvent::MouseButtonDblClick) return false;
  const QPointF at = static_cast<QMouseEvent *>(event)->scenePosition();
  if (moved(at)) {
    aimed(w, at);
    ownScrollOver(w);
    return false;
  }
  look(w);
  const bool unseen = w.changed && !(w.now == w.seen) && clockOf(w).monotonic() < *w.changed + momentOf(w);
  if (unseen) {
    w.swallowing = true;
    return true;
  }
  w.seen = w.now;
  w.changed.reset();
  // what this press changes is the page's doing, not the person's scrolling before it
  ownScrollOver(w);
  return false;
}

#include "moc_pointer_guard.cpp"
