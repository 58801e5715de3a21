#pragma once

#include "core/auth/app_user.h"
#include "shell/nav_items.h"

#include <QColor>
#include <QString>
#include <QVariantList>

// What the side bar, the top bar and the account page show of the signed-in user.
namespace shell {

// The organization's name, else the shop's, else empty.
QString headerName(const AppUser &user);
QString headerSubtitle(AppRole role);
// The shop's logo for a shop user, the organization's for everybody else.
QString ownLogo(const AppUser &user);
bool ownerVerified(const AppUser &user);
// The branch, else the organization, else the shop; empty when there is none.
QString secondLine(const AppUser &user);

struct RolePill {
  QString text;
  QColor colour;
};
RolePill rolePill(AppRole role);

// A menu entry is active on its own location and on every location below it.
bool entryActive(const QString &location, const QString &route);
// The role's menu as rows for a view: label, icon, route, active, badge (the unread count on
// the Chat entry, 0 elsewhere or when nothing is unread).
QVariantList menuRows(AppRole role, const QString &location, int unreadCount);

}  // namespace shell
