#include "app/window_fit.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

#include <algorithm>

WindowPlace placeWindow(QSize preferred, QSize minimum, QRect available, QMargins frame) {
  const QSize room = available.marginsRemoved(frame).size().expandedTo(QSize(1, 1));
  const QSize least = minimum.boundedTo(room);
  const QSize size = preferred.expandedTo(least).boundedTo(room);
  const QPoint at(available.x() + frame.left() + (room.width() - size.width()) / 2,
                  available.y() + frame.top() + (room.height() - size.height()) / 2);
  return {QRect(at, size), least};
}

WindowFit::WindowFit(QObject *parent) : QObject(parent) {}

QQuickWindow *WindowFit::window() const { return m_window; }

void WindowFit::setWindow(QQuickWindow *window) {
  if (m_window == window) return;
  if (m_window) disconnect(m_window, nullptr, this, nullptr);
  m_window = window;
  m_placed = false;
  if (m_window) {
    connect(m_window, &QWindow::screenChanged, this, &WindowFit::followScreen);
    // a frame the system draws only once the window shows (X11) may push it off the area
    connect(m_window, &QWindow::visibleChanged, this, [this] { fit(false); });
  }
  Q_EMIT windowChanged();
  if (m_complete) fit(true);
}

void WindowFit::componentComplete() {
  m_complete = true;
  fit(true);
}

QMargins WindowFit::frame(bool create) const {
  // where the system knows its frame once the window exists (Windows), it is known from here
  if (create && !m_window->handle()) m_window->create();
  const QMargins drawn = m_window->handle() ? m_window->frameMargins() : QMargins();
  if (!drawn.isNull() || m_window->isVisible()) return drawn;
  // not drawn yet: a usual title bar and borders, so the first size already fits
  return {8, 32, 8, 8};
}

void WindowFit::followScreen() {
  if (m_screen) disconnect(m_screen, nullptr, this, nullptr);
  m_screen = m_window ? m_window->screen() : nullptr;
  if (m_screen) connect(m_screen, &QScreen::availableGeometryChanged, this, [this] { fit(false); });
  fit(false);
}

void WindowFit::fit(bool first) {
  if (!m_window) return;
  if (m_screen != m_window->screen()) {
    followScreen();
    return;
  }
  QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  // the least size before the window exists, with a usual frame: a platform window is told once
  const QSize least = placeWindow(m_preferred, m_minimum, available, frame(false)).minimum;
  if (!m_window->handle() || m_window->minimumSize().width() > least.width() || m_window->minimumSize().height() > least.height())
    m_window->setMinimumSize(least);
  const WindowPlace place = placeWindow(m_preferred, m_minimum, available, frame(true));
  if (first || !m_placed) {
    m_placed = true;
    m_window->setGeometry(place.geometry);
    return;
  }
  // the user's own size and place stay while they fit
  if (available.contains(m_window->frameGeometry())) return;
  const QSize size = m_window->size().boundedTo(place.geometry.size()).expandedTo(least);
  const QRect room = available.marginsRemoved(frame(true));
  const QPoint at(std::clamp(m_window->x(), room.left(), room.right() + 1 - size.width()),
                  std::clamp(m_window->y(), room.top(), room.bottom() + 1 - size.height()));
  m_window->setGeometry(QRect(at, size));
}

#include "moc_window_fit.cpp"
