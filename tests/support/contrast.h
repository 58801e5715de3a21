#pragma once

#include <QColor>
#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <algorithm>
#include <cmath>

// How well a text reads: the contrast of the colour it is drawn in against the colour drawn under
// it (WCAG 2: 4.5 for body text).
namespace contrast {

inline double luminance(const QColor &c) {
  const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

inline double ratio(const QColor &a, const QColor &b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `top` drawn at `alpha` (its own alpha times the item's opacity) over the opaque `below`.
inline QColor over(const QColor &top, double alpha, const QColor &below) {
  const double a = std::clamp(alpha, 0.0, 1.0);
  return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)), float(top.greenF() * a + below.greenF() * (1 - a)),
                          float(top.blueF() * a + below.blueF() * (1 - a)));
}

inline double opacityOf(const QQuickItem *item) {
  double o = 1;
  for (const QQuickItem *i = item; i; i = i->parentItem()) o *= i->opacity();
  return o;
}

inline bool drawn(const QQuickItem *item) { return item->isVisible() && opacityOf(item) > 0.01; }

// The items under `item` in the order they are painted: children below 0 in z first, then the
// item, then the others, each set by z and then by their order.
inline void paintOrder(QQuickItem *item, QList<QQuickItem *> &out) {
  if (!item->isVisible()) return;
  QList<QQuickItem *> children = item->childItems();
  std::stable_sort(children.begin(), children.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
  for (QQuickItem *c : children)
    if (c->z() < 0) paintOrder(c, out);
  out << item;
  for (QQuickItem *c : children)
    if (c->z() >= 0) paintOrder(c, out);
}

inline bool isRectangle(const QQuickItem *item) { return item->inherits("QQuickRectangle"); }

// The colour painted under the centre of `text`: the window's, then every rectangle painted
// before the text that covers that point, each over the last.
inline QColor backdropOf(QQuickItem *text) {
  QQuickWindow *window = text->window();
  QColor under = window ? window->color() : QColor(Qt::white);
  if (!window) return under;
  const QPointF centre = text->mapToScene(QPointF(text->width() / 2, text->height() / 2));
  QList<QQuickItem *> order;
  paintOrder(window->contentItem(), order);
  for (QQuickItem *i : order) {
    if (i == text) break;
    if (!isRectangle(i) || !drawn(i)) continue;
    const QRectF area = i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
    if (!area.contains(centre)) continue;
    const QColor fill = i->property("color").value<QColor>();
    under = over(fill, fill.alphaF() * opacityOf(i), under);
  }
  return under;
}

// Every text drawn under `root` that shows something, with how it reads; icons (glyphs of the icon
// font) are pictures, not text.
struct Reading {
  QQuickItem *item;
  QString text;
  double ratio;
};
inline void collectTexts(QQuickItem *item, QList<QQuickItem *> &out) {
  if (!item->isVisible()) return;
  const bool icon = QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("Icon_QMLTYPE"));
  if (item->inherits("QQuickText") && !icon && !item->property("text").toString().isEmpty()) out << item;
  for (QQuickItem *c : item->childItems()) collectTexts(c, out);
}
inline QList<Reading> readings(QQuickItem *root) {
  QList<QQuickItem *> texts;
  collectTexts(root, texts);
  QList<Reading> out;
  for (QQuickItem *t : texts) {
    if (!drawn(t) || t->width() <= 0) continue;
    const QColor under = backdropOf(t);
    const QColor ink = t->property("color").value<QColor>();
    out << Reading{t, t->property("text").toString(), ratio(over(ink, ink.alphaF() * opacityOf(t), under), under)};
  }
  return out;
}

}  // namespace contrast
