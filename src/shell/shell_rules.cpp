/*
 * Works out what the shell shows for a signed-in user: header texts, logo, verified mark, role
 * pill and menu rows. The functions keep no state and depend only on their arguments and the role
 * menus.
 */
#include "shell/shell_rules.h"

#include "core/utils/shown_text.h"

namespace shell {

namespace {
// Takes pointers so that no optional is copied into the list. A present but empty text counts as
// found and ends the search.
QString firstOf(std::initializer_list<const std::optional<QString> *> values) {
  for (const auto *v : values)
    if (v->has_value()) return **v;
  return {};
}
}  // namespace

QString headerName(const AppUser &u) { return firstOf({&u.organizationName, &u.merchantName}); }

QString headerSubtitle(AppRole role) {
  return role == AppRole::superAdmin ? QStringLiteral("Platform Admin") : QStringLiteral("Transfer System");
}

// A company shows its merchant's logo, every other role the organization's; neither falls back to
// the other.
QString ownLogo(const AppUser &u) { return (u.role == AppRole::company ? u.merchantLogo : u.organizationLogo).value_or(QString()); }

bool ownerVerified(const AppUser &u) { return u.role == AppRole::company ? u.merchantVerified : u.organizationVerified; }

QString secondLine(const AppUser &u) { return shownName(firstOf({&u.branchName, &u.organizationName, &u.merchantName})); }

RolePill rolePill(AppRole role) {
  switch (role) {
  case AppRole::superAdmin:
    return {QStringLiteral("Super Admin"), QColor(0xF5, 0x9E, 0x0B)};
  case AppRole::admin:
    return {QStringLiteral("Admin"), QColor(0xA8, 0x55, 0xF7)};
  case AppRole::manager:
    return {QStringLiteral("Manager"), QColor(0x3B, 0x82, 0xF6)};
  case AppRole::agent:
    return {QStringLiteral("Agent"), QColor(0x22, 0xC5, 0x5E)};
  case AppRole::company:
    return {QStringLiteral("Business"), QColor(0x22, 0xC5, 0x5E)};
  }
  return {};
}

// The slash keeps "/chat" active on "/chat/12" but not on "/chatter".
bool entryActive(const QString &location, const QString &route) {
  return location == route || location.startsWith(route + QLatin1Char('/'));
}

QVariantList menuRows(AppRole role, const QString &location, int unreadCount) {
  QVariantList rows;
  for (const NavItem &item : roleNavItems(role)) {
    QVariantMap row = item.toVariantMap();
    row.insert(QStringLiteral("active"), entryActive(location, item.route));
    const bool chat = item.route == QLatin1String("/chat");
    // Every row gets a badge, 0 meaning none: with 3 unread, the chat row holds 3 and the others
    // 0. A negative count also becomes 0.
    row.insert(QStringLiteral("badge"), chat && unreadCount > 0 ? unreadCount : 0);
    rows.append(row);
  }
  return rows;
}

}  // namespace shell
