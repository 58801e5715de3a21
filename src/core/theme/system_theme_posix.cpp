/*
 * Makes the palette-based source and reads it once before handing it over.
 */
#include "core/theme/system_theme.h"

std::unique_ptr<SystemTheme> makeSystemTheme() {
  auto t = std::make_unique<SystemTheme>();
  t->refresh();
  return t;
}
