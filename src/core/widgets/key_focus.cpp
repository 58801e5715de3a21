#include "core/widgets/key_focus.h"

#include "core/widgets/button_keys.h"
#include "core/widgets/input_policy.h"
#include "core/widgets/key_guard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QQuickWindow>

#include <algorithm>
#include <utility>

namespace {
bool insidePopup(const QQuickItem *item) {
  for (const QQuickItem *p = item; p; p = p->parentItem())
    if (p->inherits("QQuickPopupItem")) return true;
  return false;
}

// The views around `item` back at their start: a form shown again in place of its result opens at
// its top, its first label whole, wherever the result had been scrolled to.
void scrollToStart(const QQuickItem *item) {
  for (QQuickItem *p = item->parentItem(); p; p = p->parentItem())
    if (p->inherits("QQuickFlickable")) p->setProperty("contentY", p->property("originY").toReal() - p->property("topMargin").toReal());
}

bool textField(const QQuickItem *item) { return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")); }

// A character typed, not a key that moves, confirms or leaves (Space presses a button).
bool typedCharacter(const QKeyEvent &e, const QQuickItem *focus) {
  if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  if (e.key() == Qt::Key_Space && !textField(focus)) return false;
  return !e.text().isEmpty() && e.text().at(0).isPrint();
}

bool modifierKey(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr ||
         key == Qt::Key_CapsLock;
}

// The window's dialogs and sheets still coming or going: shown, not open.
QList<QObject *> modalsInMotion(const QQuickWindow *window) {
  QList<QObject *> out;
  if (!window) return out;
  for (QQuickItem *layer : window->contentItem()->childItems()) {
    if (!layer->inherits("QQuickOverlay")) continue;
    for (QQuickItem *i : layer->childItems()) {
      QObject *popup = i->inherits("QQuickPopupItem") && i->isVisible() ? i->parent() : nullptr;
      if (popup && popup->property("modal").toBool() && !popup->property("opened").toBool()) out << popup;
    }
  }
  return out;
}

// How long typed characters wait for the field at most: what a form takes to show again.
constexpr int kAheadBoundMs = 1000;
}  // namespace

KeyFocus::~KeyFocus() = default;

KeyFocus::KeyFocus(QObject *parent) : QObject(parent) {
  InputPolicy::follow(this);
  m_aheadBound.setSingleShot(true);
  m_aheadBound.setInterval(kAheadBoundMs);
  connect(&m_aheadBound, &QTimer::timeout, this, &KeyFocus::deliverAhead);
  m_fieldLater.setInterval(20);
  connect(&m_fieldLater, &QTimer::timeout, this, [this] {
    QQuickItem *field = m_fieldWithin ? firstFieldIn(m_fieldWithin) : nullptr;
    if (field) {
      scrollToStart(field);
      giveNow(field);
    }
    // for a second at most: a form that never shows leaves the keyboard where it is
    if (!m_fieldWithin || field || ++m_fieldTries >= 50) {
      m_fieldLater.stop();
      checkAheadSoon();
    }
  });
}

void KeyFocus::giveFirstFieldSoon(QQuickItem *within) {
  m_fieldWithin = within;
  m_fieldTries = 0;
  // at once where the form shows already, so no frame shows it scrolled
  if (QQuickItem *field = firstFieldIn(within)) scrollToStart(field);
  m_fieldLater.start();
}

void KeyFocus::give(QQuickItem *item) {
  m_giveLater = nullptr;
  stopWaiting();
  if (!item || !item->isVisible() || !item->isEnabled()) return;
  if (ButtonKeys::popupShownIn(item->window()) && !insidePopup(item)) {
    m_giveLater = item;
    waitForPopups();
    return;
  }
  giveNow(item);
}

void KeyFocus::stopWaiting() {
  for (const QMetaObject::Connection &c : std::as_const(m_popupWaits)) disconnect(c);
  m_popupWaits.clear();
}

void KeyFocus::waitForPopups() {
  stopWaiting();
  const QQuickWindow *window = m_giveLater ? m_giveLater->window() : nullptr;
  if (!window) return;
  // each shown popup says when it has gone, its fading out included
  for (QQuickItem *layer : window->contentItem()->childItems()) {
    if (!layer->inherits("QQuickOverlay")) continue;
    for (QQuickItem *i : layer->childItems())
      if (i->inherits("QQuickPopupItem") && i->isVisible() && i->parent())
        m_popupWaits << connect(i->parent(), SIGNAL(closed()), this, SLOT(popupClosed()));
  }
}

void KeyFocus::popupClosed() {
  if (!m_giveLater) return stopWaiting();
  // another may still show, or have opened meanwhile
  if (ButtonKeys::popupShownIn(m_giveLater->window())) return waitForPopups();
  stopWaiting();
  QQuickItem *item = std::exchange(m_giveLater, nullptr);
  if (item->isVisible() && item->isEnabled()) giveNow(item);
}

void KeyFocus::giveNow(QQuickItem *item) {
  item->forceActiveFocus(m_byKeys ? Qt::TabFocusReason : Qt::OtherFocusReason);
  // a button the keyboard was moved to (a result's next action) takes no key before it is seen
  if (item->inherits("QQuickAbstractButton")) KeyGuard::instance()->settle(item);
  checkAheadSoon();
}

bool KeyFocus::onItsWay(QQuickWindow *window) {
  // a button still down under the key that pressed it acts as the key comes up
  if (KeyGuard::instance()->confirmingDown() && !textField(window->activeFocusItem())) return true;
  return m_fieldLater.isActive() || m_giveLater || !modalsInMotion(window).isEmpty();
}

bool KeyFocus::holdsAhead(QQuickWindow *window, QKeyEvent *event) {
  // each engine's own windows: its pages ask it where the keyboard goes
  const QQmlEngine *mine = qmlEngine(this), *theirs = qmlEngine(window);
  if (mine && theirs && mine != theirs) return false;
  if (m_delivering) return false;
  const int key = event->key();
  if (event->type() == QEvent::KeyRelease) {
    if (!m_aheadDown.contains(key) || window != m_aheadWindow) {
      // the key that pressed the button coming up: what follows may show the field
      if (!m_ahead.empty()) checkAheadSoon();
      return false;
    }
    m_aheadDown.removeOne(key);
  } else if (!typedCharacter(*event, window->activeFocusItem()) || event->isAutoRepeat()) {
    // any other key goes in its turn, after what was typed before it; Shift is part of typing
    if (!m_ahead.empty() && !modifierKey(key)) deliverAhead();
    return false;
  } else if (m_ahead.empty()) {
    if (!onItsWay(window)) return false;
    m_aheadWindow = window;
    m_aheadBound.start();
    m_aheadDown.clear();
  } else if (window != m_aheadWindow) {
    deliverAhead();
    return false;
  }
  if (event->type() == QEvent::KeyPress) m_aheadDown << key;
  m_ahead.push_back(std::make_unique<QKeyEvent>(event->type(), key, event->modifiers(), event->nativeScanCode(), event->nativeVirtualKey(),
                                                event->nativeModifiers(), event->text(), false, event->count(), event->device()));
  // a dialog or sheet says when it has come or gone
  for (QObject *popup : modalsInMotion(window)) {
    m_aheadWaits << connect(popup, SIGNAL(opened()), this, SLOT(checkAhead()),
                            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    m_aheadWaits << connect(popup, SIGNAL(closed()), this, SLOT(checkAhead()),
                            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
  }
  return true;
}

void KeyFocus::checkAheadSoon() {
  if (!m_ahead.empty()) QMetaObject::invokeMethod(this, &KeyFocus::checkAhead, Qt::QueuedConnection);
}

void KeyFocus::checkAhead() {
  if (m_ahead.empty()) return;
  if (m_aheadWindow && onItsWay(m_aheadWindow)) return;
  deliverAhead();
}

void KeyFocus::deliverAhead() {
  m_aheadBound.stop();
  for (const QMetaObject::Connection &c : std::as_const(m_aheadWaits)) disconnect(c);
  m_aheadWaits.clear();
  auto ahead = std::exchange(m_ahead, {});
  m_aheadDown.clear();
  // in their turn, as if they came now: to the field the keyboard reached, or wherever it is
  const QPointer<QQuickWindow> window = m_aheadWindow;
  m_delivering = true;
  for (const auto &e : ahead)
    if (window) QCoreApplication::sendEvent(window, e.get());
  m_delivering = false;
}

void KeyFocus::tabBefore(QQuickItem *item, QQuickItem *other) const {
  // the focus chain follows the order of a parent's children
  if (item && other && item != other && item->parentItem() == other->parentItem()) item->stackBefore(other);
}

void KeyFocus::tabInPlaceOrder(QQuickItem *parent) const {
  if (!parent) return;
  QList<QQuickItem *> items = parent->childItems();
  const auto above = [](const QQuickItem *a, const QQuickItem *b) { return a->y() < b->y() || (a->y() == b->y() && a->x() < b->x()); };
  if (std::is_sorted(items.begin(), items.end(), above)) return;
  std::stable_sort(items.begin(), items.end(), above);
  for (qsizetype i = 1; i < items.size(); ++i) items[i]->stackAfter(items[i - 1]);
}

QQuickItem *KeyFocus::firstFieldIn(QQuickItem *within) {
  if (!within || !within->isVisible()) return nullptr;
  QQuickItem *first = nullptr;
  // the chain is a ring through the whole window; a bound in case it is not
  int left = 5000;
  for (QQuickItem *i = within->nextItemInFocusChain(true); i && i != first && left-- > 0; i = i->nextItemInFocusChain(true)) {
    if (!first) first = i;
    if (!within->isAncestorOf(i)) continue;
    if ((i->inherits("QQuickTextInput") || i->inherits("QQuickTextEdit")) && i->isVisible() && i->isEnabled()) return i;
  }
  return nullptr;
}

bool KeyFocus::giveFirstField(QQuickItem *within) {
  QQuickItem *field = firstFieldIn(within);
  if (field) giveNow(field);
  return field;
}

void KeyFocus::setStrayKeys(QQuickItem *item) {
  if (m_strayKeys == item) return;
  m_strayKeys = item;
  Q_EMIT strayKeysChanged();
}

bool KeyFocus::eventFilter(QObject *watched, QEvent *event) {
  // every event of the application passes here: only the kind is read
  switch (event->type()) {
  case QEvent::KeyRelease:
    if (auto *window = qobject_cast<QQuickWindow *>(watched); window && holdsAhead(window, static_cast<QKeyEvent *>(event))) return true;
    break;
  case QEvent::KeyPress:
    m_byKeys = true;
    if (auto *window = qobject_cast<QQuickWindow *>(watched); window && holdsAhead(window, static_cast<QKeyEvent *>(event))) return true;
    if (m_strayKeys && watched == m_strayKeys->window()) {
      // the window's own item holds the keyboard: no control would see the key
      const QQuickItem *f = m_strayKeys->window()->activeFocusItem();
      if (!f || !f->parentItem() || !f->parentItem()->parentItem()) {
        QCoreApplication::sendEvent(m_strayKeys, event);
        return event->isAccepted();
      }
    }
    break;
  case QEvent::MouseButtonPress:
  case QEvent::TouchBegin:
    m_byKeys = false;
    break;
  default:
    break;
  }
  return QObject::eventFilter(watched, event);
}

#include "moc_key_focus.cpp"
