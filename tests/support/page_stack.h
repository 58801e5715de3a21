#pragma once

#include <QList>
#include <QQuickItem>

#include <algorithm>

// The frames of the shell's page stack ("shellPages"), bottom first, without those on their way out.
inline QList<QQuickItem *> stackFrames(QQuickItem *stack) {
  QList<QQuickItem *> out;
  for (QQuickItem *f : stack->childItems())
    if (f->property("entry").isValid() && !f->property("leaving").toBool()) out << f;
  std::sort(out.begin(), out.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
  return out;
}
