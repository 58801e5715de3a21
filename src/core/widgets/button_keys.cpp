#include "core/widgets/button_keys.h"

#include "core/widgets/input_policy.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>

void ButtonKeys::setWindow(QQuickWindow *window) {
  if (m_window == window) return;
  m_window = window;
  // the shortcut check goes to the focused item, not to the window: watch both
  if (m_window)
    InputPolicy::follow(this);
  else
    InputPolicy::unfollow(this);
  Q_EMIT windowChanged();
}

bool ButtonKeys::popupShownIn(const QQuickWindow *window) {
  if (!window) return false;
  // a shown popup's own item lies on the window's overlay until it has faded out
  for (QQuickItem *layer : window->contentItem()->childItems()) {
    if (!layer->inherits("QQuickOverlay")) continue;
    const auto items = layer->childItems();
    return std::any_of(items.begin(), items.end(), [](QQuickItem *i) { return i->inherits("QQuickPopupItem") && i->isVisible(); });
  }
  return false;
}

QQuickItem *ButtonKeys::buttonFor(const QKeyEvent &event, QQuickItem *focused) {
  if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter) return nullptr;
  if (event.modifiers() & ~Qt::KeypadModifier) return nullptr;
  if (!focused || !focused->isEnabled() || !focused->inherits("QQuickAbstractButton")) return nullptr;
  return focused;
}

bool ButtonKeys::eventFilter(QObject *watched, QEvent *event) {
  const auto type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
  if (!m_window || (watched != m_window && watched != m_window->activeFocusItem())) return false;
  const auto &key = static_cast<const QKeyEvent &>(*event);
  if (type == QEvent::KeyRelease && watched == m_window && m_pressed && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)) {
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(std::exchange(m_pressed, nullptr).data(), &release);
    return true;
  }
  QQuickItem *button = buttonFor(key, m_window->activeFocusItem());
  if (!button) return false;
  if (type == QEvent::ShortcutOverride) {
    // the focused button takes the key before any Return shortcut of the window
    event->accept();
    return true;
  }
  if (type == QEvent::KeyPress && watched == m_window) {
    // held down, it presses once: KeyGuard lets no repeat of Return through
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    m_pressed = button;
    QCoreApplication::sendEvent(button, &press);
    return true;
  }
  return false;
}

#include "moc_button_keys.cpp"
