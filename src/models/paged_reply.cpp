/*
 * Validates a paged reply before its items are read, so that paged() can fetch the list with at()
 * knowing the key exists.
 */
#include "models/paged_reply.h"

#include <cmath>
#include <limits>

namespace rec {

namespace {
[[noreturn]] void fail(const char *what, const char *key, const char *problem) {
  throw DataError(QStringLiteral("%1.%2: %3").arg(QLatin1String(what), QLatin1String(key), QLatin1String(problem)));
}

// Null counts as absent, so callers test one pointer for both cases.
const Json *present(const Json &part, const char *key) {
  const auto it = part.find(key);
  return it == part.end() || it->is_null() ? nullptr : &*it;
}

// Drops the fraction, 2.9 giving 2, and clamps first because casting a double outside int's range
// is undefined: 3e9 gives 2147483647.
int wholeOf(double n) {
  const double cut = std::trunc(n);
  if (cut >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (cut <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(cut);
}
}  // namespace

int pagedShape(const Json &part, const char *listKey, const char *what) {
  object(part, what);
  const Json *list = present(part, listKey);
  if (!list) fail(what, listKey, "missing");
  if (!list->is_array()) fail(what, listKey, "not a list");
  for (const char *key : {"total", "page", "pages"}) {
    const Json *n = present(part, key);
    if (n && !n->is_number()) fail(what, key, "not a number");
  }
  const Json *pages = present(part, "pages");
  return pages ? wholeOf(pages->get<double>()) : 1;
}

}  // namespace rec
