/*
 * Decides from the session state, the role and the path whether a page may show or which location
 * takes its place. redirect makes one decision and keeps no state; resolveRedirects repeats such a
 * rule on its own answers until it returns nothing or the limit is reached.
 */
#include "core/router/redirect.h"

#include <QStringList>

bool isPublicLocation(const QString &path) {
  static const QStringList publicRoutes = {QStringLiteral("/login"),
                                           QStringLiteral("/login/business"),
                                           QStringLiteral("/login/shop"),
                                           QStringLiteral("/signup"),
                                           QStringLiteral("/signup/business"),
                                           QStringLiteral("/signup/shop"),
                                           QStringLiteral("/forgot-password/business"),
                                           QStringLiteral("/forgot-password/shop"),
                                           QStringLiteral("/get-in-touch")};
  return publicRoutes.contains(path);
}

QString pathOf(const QString &location) {
  qsizetype cut = location.size();
  // The nearer mark cuts: "/chat#a?b" has "?" at 7 and "#" at 5, so "/chat" is left.
  for (QChar c : {QLatin1Char('?'), QLatin1Char('#')}) {
    const qsizetype at = location.indexOf(c);
    if (at >= 0 && at < cut) cut = at;
  }
  return location.left(cut);
}

std::optional<QString> redirect(const QString &path, const AuthState &s, const RouteAccess &mayOpen) {
  static const QString lock = QStringLiteral("/biometric-lock");
  static const QString login = QStringLiteral("/login");
  static const QString dashboard = QStringLiteral("/dashboard");
  static const QString changePassword = QStringLiteral("/change-password");
  static const QString setPin = QStringLiteral("/set-pin");

  // Nothing is decided yet; the router applies the rule again when the state changes.
  if (s.status == AuthStatus::unknown) return std::nullopt;
  if (s.status == AuthStatus::locked) return path == lock ? std::nullopt : std::optional(lock);
  const bool publicPath = isPublicLocation(path);
  if (!s.signedIn()) return publicPath ? std::nullopt : std::optional(login);
  if (publicPath) return dashboard;

  const AppUser &u = *s.user;
  // A hold page passes the role check while its flag holds the user there; otherwise a role
  // that may not open it would bounce between it and the dashboard.
  const bool heldHere = (u.mustChangePassword && path == changePassword) || (u.mustSetPin && path == setPin);
  // With mustSetPin a refused path takes two steps: first to /dashboard, then, if the role may
  // open that, to /set-pin.
  if (!heldHere && !mayOpen(u.role, path)) return dashboard;
  // The password comes before the PIN: with both flags set, even /set-pin leads to
  // /change-password.
  if (u.mustChangePassword) return path == changePassword ? std::nullopt : std::optional(changePassword);
  if (u.mustSetPin) return path == setPin ? std::nullopt : std::optional(setPin);
  return std::nullopt;
}

Resolved resolveRedirects(const QString &location, const RedirectRule &rule, int limit) {
  Resolved r{location, false};
  for (int redirects = 0;; ++redirects) {
    const std::optional<QString> next = rule(pathOf(r.location));
    if (!next) return r;
    // Tested after the rule has answered, so a chain of exactly `limit` redirects still passes.
    // With 5, the sixth answer sets the flag and the fifth location stays in the result.
    if (redirects == limit) {
      r.tooManyRedirects = true;
      return r;
    }
    r.location = *next;
  }
}
