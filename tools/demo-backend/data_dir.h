#pragma once

// The folder of the sample data in this checkout, unless --data names another.
const char *defaultDataDir();
