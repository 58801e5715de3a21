#pragma once

#include <QString>

// Paths of this checkout and build, compiled into one file only so that the test sources do not
// depend on where the checkout lies (which lets a compiler cache serve another clone).
QString sourcePath(const QString &relative);  // under the checkout's root
QString demoBackendProgram();
