/*
 * Tracks the desktop's dark setting by reading it again whenever the application palette changes.
 * The constructor reads nothing, as readDark is virtual and an override is not reachable yet, so
 * the creator must call refresh() once; that first read sets the value without a signal.
 */
#include "core/theme/system_theme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

SystemTheme::SystemTheme() {
  if (QCoreApplication *app = QCoreApplication::instance()) app->installEventFilter(this);
}

bool SystemTheme::paletteIsDark(const QPalette &palette) { return palette.color(QPalette::Window).lightness() < 128; }

bool SystemTheme::readDark() const {
  // Without a GUI application there is no palette to ask, and the answer is light.
  if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return false;
  return paletteIsDark(QGuiApplication::palette());
}

void SystemTheme::refresh() {
  const bool d = readDark();
  if (m_started && d == m_dark) return;
  const bool changed = m_started && d != m_dark;
  m_started = true;
  m_dark = d;
  if (changed) Q_EMIT darkChanged();
}

bool SystemTheme::eventFilter(QObject *watched, QEvent *event) {
  if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) refresh();
  return QObject::eventFilter(watched, event);
}

#include "moc_system_theme.cpp"
