#pragma once

#include "core/auth/auth_state.h"

#include <QString>

#include <functional>
#include <optional>

// The nine pages open to everybody.
bool isPublicLocation(const QString &path);
// The location without its query or fragment.
QString pathOf(const QString &location);

// Whether a role may open a path (without its query). The menus decide it; they sit above the
// core, so the rule is handed in.
using RouteAccess = std::function<bool(AppRole role, const QString &path)>;

// Where the session sends a path it may not show; nothing when the path may be shown.
std::optional<QString> redirect(const QString &path, const AuthState &state, const RouteAccess &mayOpen);

using RedirectRule = std::function<std::optional<QString>(const QString &path)>;
struct Resolved {
  QString location;
  bool tooManyRedirects = false;
};
constexpr int redirectLimit = 5;
// Applies the rule again to every location it returns, at most `limit` times in a row.
Resolved resolveRedirects(const QString &location, const RedirectRule &rule, int limit = redirectLimit);
