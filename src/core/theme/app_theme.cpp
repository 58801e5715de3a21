/*
 * Gives QML the theme mode, whether it is dark, and colours checked for contrast. Mode and
 * darkness are read from the notifier and its signals are forwarded, while a mode set here goes
 * back to it, so no second copy of the mode exists. The colour methods work from their arguments,
 * and readable() keeps its results because its search is costly.
 */
#include "core/theme/app_theme.h"

#include "core/api/uncaught_error.h"
#include "core/di/qml_container.h"
#include "core/theme/icon_font.h"
#include "core/theme/text_shade.h"
#include "core/theme/theme_mode_notifier.h"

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

// The notifier is held weakly: once it is destroyed the mode reads "system" and dark() is false.
QString AppTheme::mode() const { return themeModeText(m_notifier ? m_notifier->mode() : ThemeMode::system); }

bool AppTheme::dark() const { return m_notifier && m_notifier->dark(); }

QString AppTheme::iconFamily() const { return iconFontFamily(); }

void AppTheme::setThemeMode(const QString &mode) {
  const auto m = themeModeFromText(mode);
  if (!m || !m_notifier) return;
  uncaught::runGuarded(m_notifier->setThemeMode(*m));
}

QColor AppTheme::readable(const QColor &tone, const QVariantList &surfaces, double tint, bool lighter) const {
  // Tone, tint and direction start the key and the surfaces follow in order, so the same surfaces
  // in another order make a second entry.
  QString key = tone.name(QColor::HexArgb) + QString::number(tint) + QLatin1String(lighter ? "+" : "-");
  QList<QColor> under;
  for (const QVariant &v : surfaces) {
    const QColor s = v.value<QColor>();
    key += s.name(QColor::HexArgb);
    under << s;
  }
  if (const auto found = m_shades.constFind(key); found != m_shades.cend()) return *found;
  QList<QColor> all = under;
  for (const QColor &s : under)
    for (const double a : {0.10, 0.15, 0.20, 0.25}) {
      // With a tint of 0.15 the steps 0.10 and 0.15 are added and 0.20 ends the loop, so each
      // surface is tested bare and under two tints.
      if (a > tint) break;
      QColor t = tone;
      t.setAlphaF(float(a));
      all << textshade::over(t, s);
    }
  const QColor shade = textshade::readableOn(tone, all, lighter ? textshade::Towards::white : textshade::Towards::black);
  // a change of look asks for every step of the surfaces' colour animation once
  if (m_shades.size() > 1024) m_shades.clear();
  // The check above runs before this insert, so the cache holds at most 1025 shades.
  m_shades.insert(key, shade);
  return shade;
}

QColor AppTheme::dimmed(const QColor &ink, double alpha, const QColor &surface) const { return textshade::dimmedOn(ink, alpha, surface); }

#include "moc_app_theme.cpp"
