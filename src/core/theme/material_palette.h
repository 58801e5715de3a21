#pragma once

#include <QColor>

// The primary (500) shades of the Material design palette, for the colour-coded chips and badges.
namespace material {
inline QColor red() { return QColor(0xF4, 0x43, 0x36); }
inline QColor purple() { return QColor(0x9C, 0x27, 0xB0); }
inline QColor indigo() { return QColor(0x3F, 0x51, 0xB5); }
inline QColor blue() { return QColor(0x21, 0x96, 0xF3); }
inline QColor cyan() { return QColor(0x00, 0xBC, 0xD4); }
inline QColor teal() { return QColor(0x00, 0x96, 0x88); }
inline QColor green() { return QColor(0x4C, 0xAF, 0x50); }
inline QColor amber() { return QColor(0xFF, 0xC1, 0x07); }
inline QColor orange() { return QColor(0xFF, 0x98, 0x00); }
inline QColor blueGrey() { return QColor(0x60, 0x7D, 0x8B); }
}  // namespace material
