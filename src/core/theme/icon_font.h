#pragma once

#include <QString>

// The family of the Material Design icon font, registered from the first place that holds it (next to
// the program, then the system's TrueType folder), also when the system knows the family: fontconfig
// may offer its WOFF2 copy first, which FreeType decompresses (Brotli) at every start.
QString iconFontFamily();
