/*
 * Turns two path macros set by the build into strings.
 */
#include "test_paths.h"

QString sourcePath(const QString &relative) { return QStringLiteral(KELDA_SOURCE_DIR "/") + relative; }

QString demoBackendProgram() { return QStringLiteral(KELDA_DEMO_BACKEND); }
