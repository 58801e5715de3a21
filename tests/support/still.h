#pragma once

#include <QDebug>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

// Whether a popup or dim cover that is fading or scaling in or out lies over the item's centre.
inline bool coveredByTransition(QQuickItem *item) {
  QQuickItem *top = item->window()->contentItem();
  while (top->parentItem()) top = top->parentItem();
  const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  for (QQuickItem *layer : top->childItems()) {
    if (!layer->inherits("QQuickOverlay")) continue;
    for (QQuickItem *cover : layer->childItems()) {
      if (!cover->isVisible() || cover == item || cover->isAncestorOf(item)) continue;
      const bool moving = cover->opacity() < 1 || cover->scale() != 1;
      if (moving && cover->mapRectToScene(QRectF(0, 0, cover->width(), cover->height())).contains(at)) return true;
    }
  }
  return false;
}

// Whether every list or flickable around the item is at rest (a press on a moving list only stops it).
inline bool listsResting(QQuickItem *item) {
  for (QQuickItem *p = item->parentItem(); p; p = p->parentItem())
    if (p->inherits("QQuickFlickable") && p->property("moving").toBool()) return false;
  return true;
}

// Whether the popup the item lies in, if any, has finished coming in. While a sheet slides in,
// a loaded machine may draw no frame over several polls, so its place alone can look still.
inline bool popupOpened(QQuickItem *item) {
  for (QQuickItem *p = item; p; p = p->parentItem()) {
    if (!p->inherits("QQuickPopupItem")) continue;
    QObject *popup = p->parent();
    return !popup || !popup->inherits("QQuickPopup") || popup->property("opened").toBool();
  }
  return true;
}

// Waits until `item` is where a person would see it and stays there: no layout pending in its
// window, the lists around it at rest, no popup that is opening or closing over it (its dim
// cover takes clicks while it fades), its own popup fully open, and its place in the window the same over several turns of
// the event loop. A click computed before that lands on whatever the page is still moving out of
// the way. False (with the reason logged) when it never comes to rest.
inline bool waitStill(QQuickItem *item, int timeoutMs = 10000) {
  if (!item || !item->window()) return false;
  QRectF last;
  int same = 0;
  const bool ok = QTest::qWaitFor(
      [&] {
        const QRectF now = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const bool quiet =
            !QQuickTest::qIsPolishScheduled(item->window()) && listsResting(item) && !coveredByTransition(item) && popupOpened(item);
        same = quiet && now == last ? same + 1 : 0;
        last = now;
        return same >= 3;
      },
      timeoutMs);
  if (!ok) qWarning().noquote() << item->objectName() << "never came to rest at" << last;
  return ok;
}
