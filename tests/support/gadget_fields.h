#pragma once

#include <QList>

// One field of each typed row, in order: fieldOf(cards, &StatCard::label).
template <class T, class V> QList<V> fieldOf(const QList<T> &rows, V T::*member) {
  QList<V> out;
  for (const T &r : rows) out << r.*member;
  return out;
}
