#pragma once

// A static library brings the Kelda QML module in a static plugin that every program must import
// once; a shared library registers the module as it loads. Include this in the file holding main.
#ifdef KELDA_STATIC_QML_PLUGIN
#include <QtQml/qqmlextensionplugin.h>
Q_IMPORT_QML_PLUGIN(KeldaPlugin)
#endif
