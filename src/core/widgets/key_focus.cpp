#include "core/widgets/key_focus.h"

#include "core/widgets/button_keys.h"
#include "core/widgets/input_policy.h"
#include "core/widgets/key_guard.h"

#include <QCoreApplication>
#include <QEvent>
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
}  // namespace

KeyFocus::KeyFocus(QObject *parent) : QObject(parent) {
  InputPolicy::follow(this);
  m_fieldLater.setInterval(20);
  connect(&m_fieldLater, &QTimer::timeout, this, [this] {
    QQuickItem *field = m_fieldWithin ? firstFieldIn(m_fieldWithin) : nullptr;
    if (field) {
      scrollToStart(field);
      giveNow(field);
    }
    // for a second at most: a form that never shows leaves the keyboard where it is
    if (!m_fieldWithin || field || ++m_fieldTries >= 50) m_fieldLater.stop();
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

void KeyFocus::giveNow(QQuickItem *item) const {
  item->forceActiveFocus(m_byKeys ? Qt::TabFocusReason : Qt::OtherFocusReason);
  // a button the keyboard was moved to (a result's next action) takes no key before it is seen
  if (item->inherits("QQuickAbstractButton")) KeyGuard::instance()->settle(item);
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

bool KeyFocus::giveFirstField(QQuickItem *within) const {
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
  case QEvent::KeyPress:
    m_byKeys = true;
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
