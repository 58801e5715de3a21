#pragma once

#include "core/api/json.h"

#include <optional>

// Reads a JSON text into a Json, or nothing when it is not JSON. Unlike Json::parse it finds a
// repeated key through a hash once an object grows, so one object of n keys costs n, not n²
// (the ordered object's own look-up is a walk over its keys). A repeated key keeps its first
// place and takes the last value, as Json::parse does.
std::optional<Json> readJson(const char *begin, const char *end);
