#include "core/widgets/key_guard.h"

#include "core/di/core_providers.h"
#include "core/di/qml_container.h"
#include "core/widgets/input_policy.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickWindow>

#include <algorithm>

namespace {

// A pair's press shares its release's time; a test's, sent through the event queue, a few ms on.
// No finger lifts and presses a key again so fast.
constexpr ulong kPairSlack = 30;
// Nor does any system repeat a key held for less than this.
constexpr ulong kShortestDelay = 100;
constexpr std::chrono::milliseconds kDefaultMoment{450};

int keyOf(const QKeyEvent &e) {
  if (e.key() != 0 && e.key() != Qt::Key_unknown) return e.key();
  // a key the platform could not name: its text, else its scan code
  return e.text().isEmpty() ? int(e.nativeScanCode()) | 0x40000000 : int(e.text().at(0).unicode()) | 0x20000000;
}

QQuickItem *focusOf(QObject *window) {
  auto *quick = qobject_cast<QQuickWindow *>(window);
  return quick ? quick->activeFocusItem() : nullptr;
}

// Return and Enter anywhere, Space where it presses rather than types.
bool confirming(const QKeyEvent &e, const QQuickItem *focus) {
  if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) return true;
  if (e.key() != Qt::Key_Space) return false;
  return !focus || !(focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit"));
}

QQuickItem *scopeItem(QObject *scope) {
  if (auto *item = qobject_cast<QQuickItem *>(scope)) return item;
  // a dialog or sheet: its own item holds its content, header and footer
  if (scope && scope->inherits("QQuickPopup")) {
    auto *content = scope->property("contentItem").value<QQuickItem *>();
    return content ? content->parentItem() : nullptr;
  }
  return nullptr;
}

}  // namespace

KeyGuard *KeyGuard::instance() {
  static QPointer<KeyGuard> guard;
  if (!guard) guard = new KeyGuard(QCoreApplication::instance());
  return guard;
}

KeyGuard *KeyGuard::create(QQmlEngine *, QJSEngine *) {
  KeyGuard *guard = instance();
  QJSEngine::setObjectOwnership(guard, QJSEngine::CppOwnership);
  InputPolicy::install();
  return guard;
}

void KeyGuard::settle(QObject *scope) { settleItem(scopeItem(scope), scope); }

void KeyGuard::settleWindowOf(QObject *from) {
  QQuickItem *item = scopeItem(from);
  if (item && item->window()) settleItem(item->window()->contentItem(), from);
}

namespace {
struct MomentOf {
  QPointer<ProviderContainer> container;
  std::chrono::milliseconds length;
};

MomentOf momentNear(const QObject *context) {
  if (ProviderContainer *c = containerOf(context)) return {c, c->read(appConfigProvider).timing.keyMoment};
  return {nullptr, kDefaultMoment};
}

// what a press in `window` answers to: its focus, else the window (an item of a window made in C++)
const QObject *contextOf(QObject *window) {
  if (containerOf(window)) return window;
  QQuickItem *focus = focusOf(window);
  return focus ? static_cast<const QObject *>(focus) : window;
}

// A typed character, not a key that moves, confirms or leaves.
bool typing(const QKeyEvent &e) {
  if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  return !e.text().isEmpty() && e.text().at(0).isPrint();
}
}  // namespace

const Clock *KeyGuard::ClockOf::get() const {
  static const Clock systemClock;
  if (system) return &systemClock;
  return container ? &container->read(clockProvider) : nullptr;
}

bool KeyGuard::ClockOf::operator==(const ClockOf &o) const { return system == o.system && container == o.container; }

void KeyGuard::settleItem(QQuickItem *item, const QObject *context) {
  if (!item) return;
  const MomentOf m = momentNear(context);
  const ClockOf clock{m.container, !m.container};
  const std::chrono::milliseconds moment = m.length;
  const auto now = clock.get()->monotonic();
  // counted from the press that opened it: what the moment tells apart is a second tap of that
  // press from a deliberate one, however long the scope took to show
  auto from = now;
  if (m_press && m_press->clock == clock && m_press->at <= now && now - m_press->at < moment) from = m_press->at;
  // the same opening settled again (a dialog's start and the end of its showing) keeps its moment
  const auto same = std::find_if(m_settling.begin(), m_settling.end(), [&](const Settling &s) { return s.scope == item; });
  if (same != m_settling.end() && same->openedBy == m_presses && same->clock == clock && now < same->until) return;
  std::erase_if(m_settling, [&](const Settling &s) { return !s.scope || !s.clock.get() || s.scope == item; });
  m_settling.push_back({item, clock, from + moment, m_presses});
}

bool KeyGuard::settled(QQuickItem *item) const {
  if (!item) return true;
  return std::none_of(m_settling.begin(), m_settling.end(), [item](const Settling &s) {
    const Clock *clock = s.clock.get();
    return s.scope && clock && !s.typed && (s.scope == item || s.scope->isAncestorOf(item)) && clock->monotonic() < s.until;
  });
}

void KeyGuard::typedIn(const QQuickItem *focus) {
  if (!focus) return;
  for (Settling &s : m_settling)
    if (s.scope && (s.scope == focus || s.scope->isAncestorOf(focus))) s.typed = true;
}

void KeyGuard::notePress(const QObject *context) {
  const MomentOf m = momentNear(context);
  const ClockOf clock{m.container, !m.container};
  m_press = Press{clock, clock.get()->monotonic()};
  ++m_presses;
}

void KeyGuard::passed(QObject *window, const QKeyEvent &key, int id, bool repeat) {
  m_passed.insert(id);
  if (confirming(key, focusOf(window))) {
    m_passedConfirming.insert(id);
    if (!repeat) notePress(contextOf(window));
  } else if (typing(key)) {
    typedIn(focusOf(window));
  }
}

bool KeyGuard::drops(QObject *window, const QKeyEvent &key) {
  const QQuickItem *focus = focusOf(window);
  if (!confirming(key, focus)) return false;
  std::erase_if(m_settling, [](const Settling &s) {
    const Clock *clock = s.clock.get();
    return !s.scope || !clock || clock->monotonic() >= s.until;
  });
  return !settled(const_cast<QQuickItem *>(focus));
}

bool KeyGuard::filter(QObject *watched, QEvent *event) {
  const auto type = event->type();
  if (type == QEvent::MouseButtonPress && watched->isWindowType()) {
    notePress(contextOf(watched));
    return false;
  }
  if (type == QEvent::FocusOut && watched->isWindowType()) {
    // the window no longer hears the keys: what it thought down may come up elsewhere
    m_down.clear();
    m_passed.clear();
    m_passedConfirming.clear();
    m_released.reset();
    m_decided.reset();
    return false;
  }
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
  // each key event reaches the window first; what the window hands on is decided already
  if (!watched->isWindowType()) return false;
  const auto &key = static_cast<const QKeyEvent &>(*event);
  const int id = keyOf(key);
  const ulong at = key.timestamp();

  if (type == QEvent::KeyRelease) {
    // marked, it is half of a pair: the key stays down
    if (key.isAutoRepeat()) return confirming(key, focusOf(watched));
    const auto held = m_down.constFind(id);
    if (held != m_down.cend()) {
      m_released = Release{watched, id, *held, at};
      m_down.erase(held);
    }
    // a button pressed by a key acts as the key comes up: a second tap on it, a moment on, answers
    // what it did (the same row's action again, before the list has changed) and goes nowhere
    QQuickItem *focus = focusOf(watched);
    m_passedConfirming.remove(id);
    if (m_passed.remove(id) && focus && confirming(key, focus) && focus->isEnabled() && focus->inherits("QQuickAbstractButton"))
      settle(focus);
    return false;
  }

  // the shortcut check comes first and decides for the press that follows it
  if (type == QEvent::KeyPress && m_decided && m_decided->key == id && m_decided->at == at) {
    // the key is down again, whatever release came between
    m_down.insert(id, m_decided->held);
    if (m_released && m_released->key == id) m_released.reset();
    // the focus may have moved since (a dialog that opened in between): what it is on now decides too
    const bool repeat = m_decided->repeat;
    const bool drop = m_decided->drop || (repeat && confirming(key, focusOf(watched))) || drops(watched, key);
    m_decided.reset();
    if (!drop) passed(watched, key, id, repeat);
    return drop;
  }
  bool repeat = key.isAutoRepeat();
  Held held{at};
  if (const auto down = m_down.constFind(id); down != m_down.cend()) {
    repeat = true;
    held = *down;
  } else if (m_released && m_released->window == watched && m_released->key == id && at >= m_released->at &&
             at - m_released->at <= kPairSlack && m_released->at - m_released->held.since >= kShortestDelay) {
    // the release was the first half of a pair
    repeat = true;
    held = m_released->held;
  }
  if (m_released && m_released->key == id) m_released.reset();
  m_down.insert(id, held);
  const bool drop = (repeat && confirming(key, focusOf(watched))) || drops(watched, key);
  if (type == QEvent::ShortcutOverride) {
    m_decided = Decided{id, at, held, repeat, drop};
    // accepted, it is no shortcut, and its press, dropped below, reaches nothing
    if (drop) event->accept();
  } else if (!drop) {
    passed(watched, key, id, repeat);
  }
  return drop;
}

#include "moc_key_guard.cpp"
