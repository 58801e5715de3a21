#pragma once

#include <QString>

#include <optional>

enum class ThemeMode { system, light, dark };

// "system", "light" or "dark": the stored and the shown text.
QString themeModeText(ThemeMode mode);
// The three texts only; anything else is no mode.
std::optional<ThemeMode> themeModeFromText(const QString &text);
