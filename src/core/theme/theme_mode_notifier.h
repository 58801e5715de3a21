#pragma once

#include "core/di/provider_container.h"
#include "core/theme/system_theme.h"
#include "core/theme/theme_mode.h"

#include <qcoro/qcorotask.h>

#include <QObject>

#include <memory>

class SecureStorageService;

// The chosen theme mode of the installation: system until the stored choice has been read,
// then that choice; every change is stored. `dark` is the mode resolved against the desktop,
// following the desktop live while the mode is system.
class ThemeModeNotifier : public QObject {
  Q_OBJECT
public:
  ThemeModeNotifier(SecureStorageService &storage, std::unique_ptr<SystemTheme> system);

  ThemeMode mode() const { return m_mode; }
  bool dark() const;

  // Applies the mode at once, then stores it.
  QCoro::Task<> setThemeMode(ThemeMode mode);

Q_SIGNALS:
  void modeChanged();
  void darkChanged();

private:
  QCoro::Task<> load();
  void apply(ThemeMode mode);

  SecureStorageService &m_storage;
  std::unique_ptr<SystemTheme> m_system;
  ThemeMode m_mode = ThemeMode::system;
  // a choice made before the stored one arrives wins over it
  bool m_chosen = false;
};

extern const Provider<ThemeModeNotifier> themeModeProvider;
