#include "key_focus.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>

KeyFocus::KeyFocus(QObject *parent) : QObject(parent) { QCoreApplication::instance()->installEventFilter(this); }

void KeyFocus::setStrayKeys(QQuickItem *item) {
  if (m_strayKeys == item) return;
  m_strayKeys = item;
  Q_EMIT strayKeysChanged();
}

bool KeyFocus::eventFilter(QObject *watched, QEvent *event) {
  // every event of the application passes here: only the kind is read
  switch (event->type()) {
  case QEvent::KeyPress:
    if (m_strayKeys && watched == m_strayKeys->window()) {
      // the window's own item holds the keyboard: no control would see the key
      const QQuickItem *f = m_strayKeys->window()->activeFocusItem();
      if (!f || !f->parentItem() || !f->parentItem()->parentItem()) {
        QCoreApplication::sendEvent(m_strayKeys, event);
        return event->isAccepted();
      }
    }
    break;
  default:
    break;
  }
  return QObject::eventFilter(watched, event);
}
