#pragma once

#include <QColor>
#include <QFont>
#include <QJSValue>
#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

// How well a text reads: the contrast of the colour it is drawn in against the colours really
// drawn under its letters, fills, tints and gradients alike (WCAG 2: 4.5 for body text, 3 for
// large text).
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

// The stops of a Gradient (a Rectangle's or a shape's), by position.
inline QList<std::pair<qreal, QColor>> stopsOf(const QObject *gradient) {
  QList<std::pair<qreal, QColor>> stops;
  if (!gradient) return stops;
  for (const QObject *s : gradient->children())
    if (s->inherits("QQuickGradientStop")) stops.append({s->property("position").toReal(), s->property("color").value<QColor>()});
  std::stable_sort(stops.begin(), stops.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  return stops;
}

inline QColor alongStops(const QList<std::pair<qreal, QColor>> &stops, qreal t) {
  if (t <= stops.first().first) return stops.first().second;
  for (qsizetype i = 1; i < stops.size(); ++i) {
    const auto &[p0, c0] = stops[i - 1];
    const auto &[p1, c1] = stops[i];
    if (t > p1) continue;
    const qreal k = p1 > p0 ? (t - p0) / (p1 - p0) : 1;
    const auto mix = [k](float a, float b) { return float(a + (b - a) * k); };
    return QColor::fromRgbF(mix(c0.redF(), c1.redF()), mix(c0.greenF(), c1.greenF()), mix(c0.blueF(), c1.blueF()),
                            mix(c0.alphaF(), c1.alphaF()));
  }
  return stops.last().second;
}

// What `item` paints at `local` (its own coordinates), alpha included; nothing where it paints
// nothing: a Rectangle's colour or gradient, a Shape's fill colour or linear gradient.
inline std::optional<QColor> fillAt(const QQuickItem *item, const QPointF &local) {
  if (!QRectF(0, 0, item->width(), item->height()).contains(local)) return std::nullopt;
  if (item->inherits("QQuickRectangle")) {
    const QObject *gradient = item->property("gradient").value<QJSValue>().toQObject();
    if (const auto stops = stopsOf(gradient); !stops.isEmpty()) {
      const bool horizontal = gradient->property("orientation").toInt() == Qt::Horizontal;
      return alongStops(stops, horizontal ? local.x() / item->width() : local.y() / item->height());
    }
    return item->property("color").value<QColor>();
  }
  if (item->inherits("QQuickShape")) {
    std::optional<QColor> out;
    for (const QObject *path : item->children()) {
      if (!path->inherits("QQuickShapePath")) continue;
      const QObject *gradient = path->property("fillGradient").value<QObject *>();
      const auto stops = stopsOf(gradient);
      if (gradient && gradient->inherits("QQuickShapeLinearGradient") && !stops.isEmpty()) {
        const QPointF a(gradient->property("x1").toReal(), gradient->property("y1").toReal());
        const QPointF b(gradient->property("x2").toReal(), gradient->property("y2").toReal());
        const QPointF d = b - a;
        const qreal length = QPointF::dotProduct(d, d);
        out = alongStops(stops, length > 0 ? QPointF::dotProduct(local - a, d) / length : 0);
      } else {
        out = path->property("fillColor").value<QColor>();
      }
    }
    return out;
  }
  return std::nullopt;
}

// The colour painted under `scenePoint` before `text`: the window's, then every fill painted
// before the text that covers that point, each over the last.
inline QColor backdropAt(QQuickItem *text, const QPointF &scenePoint) {
  QQuickWindow *window = text->window();
  QColor under = window ? window->color() : QColor(Qt::white);
  if (!window) return under;
  QList<QQuickItem *> order;
  paintOrder(window->contentItem(), order);
  for (QQuickItem *i : order) {
    if (i == text) break;
    if (!drawn(i)) continue;
    const auto fill = fillAt(i, i->mapFromScene(scenePoint));
    if (fill) under = over(*fill, fill->alphaF() * opacityOf(i), under);
  }
  return under;
}

// The rectangle, in `text`'s coordinates, its letters take: its content, placed by its alignment
// inside its padding.
inline QRectF paintedArea(const QQuickItem *text) {
  const qreal w = std::min<qreal>(text->property("contentWidth").toReal(), text->width());
  const qreal h = std::min<qreal>(text->property("contentHeight").toReal(), text->height());
  const qreal left = text->property("leftPadding").toReal(), right = text->property("rightPadding").toReal();
  const qreal top = text->property("topPadding").toReal(), bottom = text->property("bottomPadding").toReal();
  const int hAlign = text->property("effectiveHorizontalAlignment").isValid() ? text->property("effectiveHorizontalAlignment").toInt()
                                                                              : text->property("horizontalAlignment").toInt();
  const int vAlign = text->property("verticalAlignment").toInt();
  const qreal roomW = std::max<qreal>(0, text->width() - left - right), roomH = std::max<qreal>(0, text->height() - top - bottom);
  const qreal x = left + (hAlign & Qt::AlignRight ? roomW - w : hAlign & Qt::AlignHCenter ? (roomW - w) / 2 : 0);
  const qreal y = top + (vAlign & Qt::AlignBottom ? roomH - h : vAlign & Qt::AlignVCenter ? (roomH - h) / 2 : 0);
  return QRectF(x, y, std::max<qreal>(w, 1), std::max<qreal>(h, 1));
}

// Points over the painted area of `text`, in the scene: its corners (a little inside) and middle.
inline QList<QPointF> samplesOf(const QQuickItem *text) {
  const QRectF r = paintedArea(text).adjusted(1, 1, -1, -1);
  QList<QPointF> out;
  for (const qreal fx : {0.0, 0.5, 1.0})
    for (const qreal fy : {0.0, 0.5, 1.0}) out << text->mapToScene(QPointF(r.left() + r.width() * fx, r.top() + r.height() * fy));
  return out;
}

// The colour under the middle of `text`'s letters.
inline QColor backdropOf(QQuickItem *text) {
  const QRectF r = paintedArea(text);
  return backdropAt(text, text->mapToScene(r.center()));
}

// Large text (24 px, or 18.66 px bold) reads at 3:1, the rest at 4.5:1.
inline double minimumFor(const QQuickItem *text) {
  const QFont f = text->property("font").value<QFont>();
  const qreal px = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * 96 / 72;
  return px >= 24 || (px >= 18.66 && f.weight() >= QFont::Bold) ? 3.0 : 4.5;
}

// Every text drawn under `root` that shows something (a field's placeholder hint included), with
// how it reads at the worst point of its letters; icons (glyphs of the icon font) are pictures,
// not text.
struct Reading {
  QQuickItem *item;
  QString text;
  double ratio;
  double minimum;
  QColor under;  // where it reads worst
};
inline void collectTexts(QQuickItem *item, QList<QQuickItem *> &out) {
  if (!item->isVisible()) return;
  const bool icon = QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("Icon_QMLTYPE")) ||
                    item->property("font").value<QFont>().family() == QLatin1String("Material Icons");
  const bool textual = item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
  if (textual && !icon && !item->property("text").toString().isEmpty()) out << item;
  for (QQuickItem *c : item->childItems()) collectTexts(c, out);
}
inline QList<Reading> readings(QQuickItem *root) {
  QList<QQuickItem *> texts;
  collectTexts(root, texts);
  QList<Reading> out;
  for (QQuickItem *t : texts) {
    if (!drawn(t) || t->width() <= 0) continue;
    const QColor ink = t->property("color").value<QColor>();
    Reading worst{t, t->property("text").toString(), 21, minimumFor(t), {}};
    for (const QPointF &p : samplesOf(t)) {
      const QColor under = backdropAt(t, p);
      const double r = ratio(over(ink, ink.alphaF() * opacityOf(t), under), under);
      if (r < worst.ratio) {
        worst.ratio = r;
        worst.under = under;
      }
    }
    out << worst;
  }
  return out;
}

// The readings below their minimum, one line each.
inline QStringList poorReadings(QQuickItem *root) {
  QStringList poor;
  for (const Reading &r : readings(root))
    if (r.ratio < r.minimum)
      poor << QStringLiteral("\"%1\" (%2): %3 on %4 reads %5, %6 wanted")
                  .arg(r.text.left(60), r.item->objectName(), r.item->property("color").value<QColor>().name(QColor::HexArgb),
                       r.under.name())
                  .arg(r.ratio, 0, 'f', 2)
                  .arg(r.minimum, 0, 'f', 1);
  return poor;
}

}  // namespace contrast
