// Only this small file knows where the checkout lies, so every other file compiles alike in every
// clone and can be compiled together with the rest.
#include "data_dir.h"

const char *defaultDataDir() { return KELDA_DEMO_DATA; }
