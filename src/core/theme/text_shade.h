#pragma once

#include <QColor>
#include <QList>

// Shades of a colour that text reads in. Contrast as WCAG 2 counts it: 4.5 for body text.
namespace textshade {

double contrast(const QColor &a, const QColor &b);
// `top` at its alpha over the opaque `below`.
QColor over(const QColor &top, const QColor &below);
enum class Towards { black, white };
// `tone` itself when it reads at `minimum` on every one of `surfaces`; else the nearest shade of
// it that does, its hue and saturation kept and its lightness moved towards black (text on light
// surfaces) or white (on dark ones); black or white itself when no shade between does.
QColor readableOn(const QColor &tone, const QList<QColor> &surfaces, Towards towards, double minimum = 4.5);
// `ink` at `alpha`, made more opaque in steps of 5 % until it reads at `minimum` on `surface`
// (a dimmed white on a coloured page): at most `ink` itself.
QColor dimmedOn(const QColor &ink, double alpha, const QColor &surface, double minimum = 4.5);

}  // namespace textshade
