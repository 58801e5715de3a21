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

// The list `item` lies in and its row there (the delegate), or nulls.
std::pair<QQuickItem *, QQuickItem *> rowOf(QQuickItem *item) {
  for (QQuickItem *p = item; p && p->parentItem(); p = p->parentItem()) {
    QQuickItem *view = p->parentItem()->parentItem();
    if (view && view->inherits("QQuickListView")) return {view, p};
  }
  return {nullptr, nullptr};
}

// The window's own item holds the keyboard: no control does.
bool onNothing(const QQuickItem *f) { return !f || !f->parentItem() || !f->parentItem()->parentItem(); }

// The first Tab stop of a row: the row itself, or one inside it.
QQuickItem *firstStopIn(QQuickItem *row) {
  if (row->activeFocusOnTab() && row->isEnabled()) return row;
  QQuickItem *next = row->nextItemInFocusChain(true);
  return next && row->isAncestorOf(next) ? next : nullptr;
}
// The last Tab stop of a row, or null.
QQuickItem *lastStopIn(QQuickItem *row) {
  QQuickItem *last = row->activeFocusOnTab() && row->isEnabled() ? row : nullptr;
  int left = 500;
  for (QQuickItem *i = row->nextItemInFocusChain(true); i && row->isAncestorOf(i) && left-- > 0; i = i->nextItemInFocusChain(true))
    last = i;
  return last;
}

// The rows of `list` that show in it, top to bottom.
QList<QQuickItem *> shownRows(QQuickItem *list) {
  QList<QQuickItem *> rows;
  auto *content = list->property("contentItem").value<QQuickItem *>();
  if (!content) return rows;
  const QRectF view(0, 0, list->width(), list->height());
  for (QQuickItem *r : content->childItems())
    if (r->isVisible() && r->height() > 0 && view.intersects(r->mapRectToItem(list, QRectF(0, 0, r->width(), r->height())))) rows << r;
  std::stable_sort(rows.begin(), rows.end(), [](const QQuickItem *a, const QQuickItem *b) { return a->y() < b->y(); });
  return rows;
}
}  // namespace

KeyFocus::~KeyFocus() = default;

KeyFocus::KeyFocus(QObject *parent) : QObject(parent) {
  InputPolicy::follow(this, true);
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

void KeyFocus::notePlace(QQuickWindow *window) {
  QQuickItem *focus = window->activeFocusItem();
  watchFocusOf(window);
  const auto [list, row] = rowOf(focus);
  m_list = list;
  m_row = row;
  m_inRow = list ? focus : nullptr;
  if (!list) return;
  m_rowY = row->y();
}

void KeyFocus::watchFocusOf(QQuickWindow *window) {
  if (!window || m_focusWatched.contains(window)) return;
  m_focusWatched.removeAll(nullptr);
  m_focusWatched << window;
  connect(window, &QQuickWindow::activeFocusItemChanged, this, [this, window] { focusMoved(window); });
}

void KeyFocus::focusMoved(const QQuickWindow *window) {
  if (!m_byKeys) return;
  QQuickItem *f = window->activeFocusItem();
  if (!m_list || m_list->window() != window) return;
  // once the row has gone for good: an item is taken away after its focus, which its scope (the
  // row's loader, the list) keeps
  if (onNothing(f) || f == m_list || (m_list->isAncestorOf(f) && !f->activeFocusOnTab()))
    QMetaObject::invokeMethod(this, &KeyFocus::keepInList, Qt::QueuedConnection);
}

void KeyFocus::keepInList() {
  QQuickWindow *window = m_list && m_byKeys ? m_list->window() : nullptr;
  if (!window) return;
  const QQuickItem *f = window->activeFocusItem();
  if (!onNothing(f) && f != m_list && !(m_list->isAncestorOf(f) && !f->activeFocusOnTab())) return;
  // still there (a dialog it opened has closed): FocusRing hands the keyboard back to it
  if (m_inRow && m_inRow->isVisible() && m_inRow->isEnabled() && m_inRow->window() == window) return;
  auto *content = m_list->property("contentItem").value<QQuickItem *>();
  if (!content) return;
  QList<QQuickItem *> below, above;
  for (QQuickItem *r : content->childItems()) {
    if (!r->isVisible() || r->height() <= 0 || r == m_row) continue;
    (r->y() >= m_rowY - 0.5 ? below : above) << r;
  }
  // the row that now stands where it stood, then those below it, then those above, nearest first
  std::stable_sort(below.begin(), below.end(), [](const QQuickItem *a, const QQuickItem *b) { return a->y() < b->y(); });
  std::stable_sort(above.begin(), above.end(), [](const QQuickItem *a, const QQuickItem *b) { return a->y() > b->y(); });
  if (m_row && m_row->isVisible()) below.prepend(m_row);
  for (QQuickItem *row : below + above) {
    if (QQuickItem *stop = firstStopIn(row)) {
      give(stop);
      return;
    }
  }
  m_list->forceActiveFocus(Qt::TabFocusReason);
}

bool KeyFocus::tabsIntoShownRows(QQuickWindow *window, const QKeyEvent &key) {
  if (key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab) return false;
  if (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return false;
  QQuickItem *focus = window->activeFocusItem();
  if (!focus) return false;
  const bool forward = key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier);
  const auto [list, row] = rowOf(focus->nextItemInFocusChain(forward));
  // moving from row to row goes on below the foot, which the view scrolls in
  if (!list || list->isAncestorOf(focus)) return false;
  QList<QQuickItem *> rows = shownRows(list);
  if (rows.contains(row)) return false;
  if (!forward) std::reverse(rows.begin(), rows.end());
  const Qt::FocusReason reason = forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
  for (QQuickItem *r : std::as_const(rows)) {
    if (QQuickItem *stop = forward ? firstStopIn(r) : lastStopIn(r)) {
      stop->forceActiveFocus(reason);
      return true;
    }
  }
  // no row it shows has a stop: past the list to the stop beyond it, or none stays where it is
  int left = 5000;
  for (QQuickItem *i = focus->nextItemInFocusChain(forward); i && i != focus && left-- > 0; i = i->nextItemInFocusChain(forward)) {
    if (list->isAncestorOf(i)) continue;
    i->forceActiveFocus(reason);
    return true;
  }
  return true;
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
    if (auto *window = qobject_cast<QQuickWindow *>(watched)) {
      auto *key = static_cast<QKeyEvent *>(event);
      notePlace(window);
      if (holdsAhead(window, key) || tabsIntoShownRows(window, *key)) return true;
    }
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
