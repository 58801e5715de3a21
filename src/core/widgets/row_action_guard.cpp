/*
 * Tells a button the pointer moved to from one that came to the pointer. Pointer events, seen
 * through a filter on the area's window, record the button they aim at. Each frame then looks
 * again at the same point, and a different button found there counts as arrived and starts the
 * timer that accepts() reads. The filter itself lets every event through.
 */
#include "row_action_guard.h"

#include <QEnterEvent>
#include <QMouseEvent>

namespace {

bool pressable(const QQuickItem *item) { return item->isVisible() && item->isEnabled() && item->opacity() > 0.01; }

// The last button painted at `scenePoint` under `item`: the one a click there presses.
QQuickItem *buttonAt(QQuickItem *item, const QPointF &scenePoint) {
  if (!pressable(item)) return nullptr;
  if (item->clip() && !item->contains(item->mapFromScene(scenePoint))) return nullptr;
  QList<QQuickItem *> children = item->childItems();
  // Siblings with equal z keep their child order, so walking the sorted list backwards meets the
  // one painted last first.
  std::stable_sort(children.begin(), children.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
  for (auto it = children.crbegin(); it != children.crend(); ++it)
    if (QQuickItem *found = buttonAt(*it, scenePoint)) return found;
  if (item->inherits("QQuickAbstractButton") && item->contains(item->mapFromScene(scenePoint))) return item;
  return nullptr;
}

}  // namespace

void RowActionGuard::setArea(QQuickItem *area) {
  if (m_area == area) return;
  if (m_area) disconnect(m_area, &QQuickItem::windowChanged, this, nullptr);
  m_area = area;
  if (m_area) connect(m_area, &QQuickItem::windowChanged, this, &RowActionGuard::watch);
  watch(m_area ? m_area->window() : nullptr);
  Q_EMIT areaChanged();
}

void RowActionGuard::watch(QQuickWindow *window) {
  if (m_window == window) return;
  if (m_window) m_window->removeEventFilter(this);
  disconnect(m_frames);
  m_window = window;
  // The pointer position and the target belong to the old window, so tracking starts empty until
  // the new window reports the pointer.
  m_pointerIn = false;
  m_arrived = false;
  m_last = {};
  if (!m_window) return;
  m_window->installEventFilter(this);
  // after the frame's polish, so the rows stand where they are drawn
  m_frames = connect(m_window, &QQuickWindow::afterAnimating, this, &RowActionGuard::frame);
}

bool RowActionGuard::eventFilter(QObject *watched, QEvent *event) {
  if (watched != m_window) return false;
  switch (event->type()) {
  case QEvent::MouseMove:
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::Enter: {
    const auto *e = static_cast<QSinglePointEvent *>(event);
    m_pointer = e->scenePosition();
    m_pointerIn = true;
    // The distance is the sum of both axes: 3 across and 2 down make 5, which is over 4 and ends
    // the wait, while 2 and 2 do not.
    if (m_arrived && (m_pointer - m_arrivedAt).manhattanLength() > stillDistance) m_arrived = false;
    // a pointer that moves onto a button is aimed there
    if (!m_arrived) m_last = underPointer();
    break;
  }
  case QEvent::Leave:
    m_pointerIn = false;
    m_arrived = false;
    m_last = {};
    break;
  default:
    break;
  }
  return false;
}

RowActionGuard::Target RowActionGuard::underPointer() const {
  if (!m_area || !m_pointerIn) return {};
  QQuickItem *button = buttonAt(m_area, m_pointer);
  if (!button) return {};
  return {button, button->mapRectToScene(QRectF(0, 0, button->width(), button->height())), button->property("text").toString()};
}

void RowActionGuard::frame() {
  if (!m_pointerIn) return;
  const Target now = underPointer();
  if (now == m_last) return;
  // Kept even when no button is there, so a button that later appears at this point differs from
  // it and counts as arrived.
  m_last = now;
  if (!now.button) return;
  m_arrived = true;
  m_arrivedAt = m_pointer;
  // Another change under the still pointer restarts the wait from zero.
  m_since.start();
}

bool RowActionGuard::accepts() const {
  if (!m_arrived || !m_pointerIn) return true;
  // With the default of 700, a click 699 ms after the arrival is refused and one at 700 ms is
  // accepted.
  return m_since.elapsed() >= m_settleMs;
}

#include "moc_row_action_guard.cpp"
