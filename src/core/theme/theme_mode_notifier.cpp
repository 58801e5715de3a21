/*
 * Holds the theme mode, loads and stores it, and resolves it to dark or light. A loaded and a
 * chosen mode both pass through apply, which signals just what differs.
 */
#include "core/theme/theme_mode_notifier.h"

#include "core/api/uncaught_error.h"
#include "core/auth/secure_storage_service.h"

#include <QPointer>

ThemeModeNotifier::ThemeModeNotifier(SecureStorageService &storage, std::unique_ptr<SystemTheme> system)
    : m_storage(storage), m_system(std::move(system)) {
  connect(m_system.get(), &SystemTheme::darkChanged, this, [this] {
    // Under a fixed mode the desktop's change leaves dark() as it was.
    if (m_mode == ThemeMode::system) Q_EMIT darkChanged();
  });
  uncaught::runGuarded(load());
}

bool ThemeModeNotifier::dark() const {
  switch (m_mode) {
  case ThemeMode::light:
    return false;
  case ThemeMode::dark:
    return true;
  case ThemeMode::system:
    break;
  }
  return m_system->dark();
}

void ThemeModeNotifier::apply(ThemeMode mode) {
  if (mode == m_mode) return;
  // Taken before the switch: going from system on a dark desktop to dark emits modeChanged alone.
  const bool wasDark = dark();
  m_mode = mode;
  Q_EMIT modeChanged();
  if (dark() != wasDark) Q_EMIT darkChanged();
}

QCoro::Task<> ThemeModeNotifier::load() {
  QPointer<ThemeModeNotifier> self(this);
  const std::optional<QString> stored = co_await m_storage.readThemeMode();
  // The object may be gone after the wait, so self is tested before the member is read.
  if (!self || m_chosen) co_return;
  apply(themeModeFromText(stored.value_or(QString())).value_or(ThemeMode::system));
}

QCoro::Task<> ThemeModeNotifier::setThemeMode(ThemeMode mode) {
  // A flag is needed because choosing system leaves m_mode at its initial value, and load() could
  // not tell that a choice was made.
  m_chosen = true;
  apply(mode);
  co_await m_storage.writeThemeMode(themeModeText(mode));
}

const Provider<ThemeModeNotifier> themeModeProvider{
    "themeModeProvider",
    [](ProviderContainer &c) { return std::make_unique<ThemeModeNotifier>(c.read(secureStorageProvider), makeSystemTheme()); }};

#include "moc_theme_mode_notifier.cpp"
