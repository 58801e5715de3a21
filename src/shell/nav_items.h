#pragma once

#include "core/auth/app_user.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// One menu entry. The icon is a glyph of the Material Icons font.
struct NavItem {
  QString label;
  QString icon;
  QString route;
  std::optional<QColor> colour;  // tints the entry's quick-action tile

  QVariantMap toVariantMap() const;
};

// The role's menu, in order; never holds "/scan-ticket".
QList<NavItem> roleNavItems(AppRole role);
// The role's main entries, in order.
QList<NavItem> tabItemsForRole(AppRole role);
// Whether the role may open the path (without its query).
bool roleCanAccess(AppRole role, const QString &path);
// Whether the role's menu has the receiving list.
bool roleHasReceivingList(AppRole role);
