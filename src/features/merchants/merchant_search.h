#pragma once

#include "models/merchant.h"

#include <QString>

// Whether a merchant answers what was typed to find it: the text trimmed and in lower case is
// in its name, or, with its blanks removed, in its Pay ID (so "482 1730" as shown still finds
// it). An empty text matches every merchant.
bool merchantMatchesQuery(const Merchant &merchant, const QString &typed);
