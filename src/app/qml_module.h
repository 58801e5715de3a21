#pragma once

// Static libraries bring the client's QML modules in static plugins that every program must import
// once; shared ones register their module as they load. Include this in the file holding main.
#ifdef KELDA_STATIC_QML_PLUGIN
#include "kelda_qml_plugins.h"
#endif
