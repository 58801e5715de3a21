/*
 * Gives "shop" its green and every other door the blue.
 */
#include "features/auth/door_style.h"

QColor DoorStyle::colorOf(const QString &door) { return isShop(door) ? QColor(0xFF26AC41u) : QColor(0xFF0058D0u); }

#include "moc_door_style.cpp"
