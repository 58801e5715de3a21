#pragma once

#include <QString>

// The family of the Material Design icon font, registered from the first place that holds it
// (next to the program, then the system's font folders) unless the system already knows it.
QString iconFontFamily();
