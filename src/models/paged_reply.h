#pragma once

#include "models/record_reader.h"

#include <QList>

// One page of a paged list reply: the list under a key of its own beside `total`, `page` and
// `pages`, of which only `pages` is kept.
template <class T> struct PagedReply {
  QList<T> items;
  int pages = 1;  // cut to a whole number; 1 when the reply has none
};

namespace rec {

// Checks a paged reply's shape and returns its page count. The part must be an object holding
// a list under `listKey`; `total`, `page` and `pages`, when present, must be numbers.
// Anything else raises DataError naming `what` and the key.
int pagedShape(const Json &part, const char *listKey, const char *what);

template <class T> PagedReply<T> paged(const Json &part, const char *listKey, const char *what) {
  const int pages = pagedShape(part, listKey, what);
  return {recordsOf<T>(part.at(listKey), what), pages};
}

}  // namespace rec
