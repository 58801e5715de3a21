#pragma once

#include "auth_state.h"

#include <QString>

#include <functional>
#include <optional>

// The nine pages open to everybody.
bool isPublicLocation(const QString &path);
// The location without its query or fragment.
QString pathOf(const QString &location);

// Where the session sends a path it may not show; nothing when the path may be shown.
std::optional<QString> redirect(const QString &path, const AuthState &state);

using RedirectRule = std::function<std::optional<QString>(const QString &path)>;
struct Resolved {
  QString location;
  bool tooManyRedirects = false;
};
constexpr int redirectLimit = 5;
// Applies the rule again to every location it returns, at most `limit` times in a row.
Resolved resolveRedirects(const QString &location, const RedirectRule &rule, int limit = redirectLimit);
