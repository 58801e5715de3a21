#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

// The window's focus ring, shown round the control that has the keyboard (or round the frame that
// control names); null while it shows round nothing.
inline QQuickItem *shownFocusRing(QQuickWindow *window) {
  auto *ring = window ? window->findChild<QQuickItem *>(QStringLiteral("focusRing")) : nullptr;
  QQuickItem *focused = window ? window->activeFocusItem() : nullptr;
  if (!ring || !focused || !ring->isVisible() || !ring->parentItem()) return nullptr;
  return ring->parentItem() == focused || focused->isAncestorOf(ring->parentItem()) ? ring : nullptr;
}

// The first item around `item` that clips it (its drawn rectangle reaches past that item's edges),
// or null when it shows whole.
inline QQuickItem *clipCutting(QQuickItem *item) {
  const QRectF drawn = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
  for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
    if (!p->clip()) continue;
    const QRectF room = p->mapRectToScene(QRectF(0, 0, p->width(), p->height()));
    // half a pixel for rounding
    if (!room.adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn)) return p;
  }
  return nullptr;
}
