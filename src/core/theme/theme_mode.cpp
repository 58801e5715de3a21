/*
 * Turns a theme mode into its text and back, so that a written mode reads as the same one.
 */
#include "core/theme/theme_mode.h"

QString themeModeText(ThemeMode mode) {
  switch (mode) {
  case ThemeMode::light:
    return QStringLiteral("light");
  case ThemeMode::dark:
    return QStringLiteral("dark");
  case ThemeMode::system:
    break;
  }
  return QStringLiteral("system");
}

std::optional<ThemeMode> themeModeFromText(const QString &text) {
  if (text == QLatin1String("system")) return ThemeMode::system;
  if (text == QLatin1String("light")) return ThemeMode::light;
  if (text == QLatin1String("dark")) return ThemeMode::dark;
  // The match is exact: "Dark" or an empty text gives no mode.
  return std::nullopt;
}
