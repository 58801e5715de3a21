#include "app_theme.h"

#include "icon_font.h"
#include "qml_container.h"
#include "theme_mode_notifier.h"
#include "uncaught_error.h"

#include <stdexcept>

AppTheme::AppTheme(ThemeModeNotifier &notifier, QObject *parent) : QObject(parent), m_notifier(&notifier) {
  connect(&notifier, &ThemeModeNotifier::modeChanged, this, &AppTheme::modeChanged);
  connect(&notifier, &ThemeModeNotifier::darkChanged, this, &AppTheme::darkChanged);
}

AppTheme *AppTheme::create(QQmlEngine *qml, QJSEngine *) {
  ProviderContainer *c = containerOf(qml);
  if (!c) throw std::logic_error("QML engine without a container");
  return new AppTheme(c->read(themeModeProvider));
}

QString AppTheme::mode() const { return themeModeText(m_notifier ? m_notifier->mode() : ThemeMode::system); }

bool AppTheme::dark() const { return m_notifier && m_notifier->dark(); }

QString AppTheme::iconFamily() const { return iconFontFamily(); }

void AppTheme::setThemeMode(const QString &mode) {
  const auto m = themeModeFromText(mode);
  if (!m || !m_notifier) return;
  uncaught::runGuarded(m_notifier->setThemeMode(*m));
}
