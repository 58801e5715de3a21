/*
 * Finds shades that stay readable on given surfaces. Contrast is a ratio of two luminances, from 1
 * for equal colours to 21 for black on white. readableOn moves the lightness and judges by the
 * worst surface, dimmedOn raises the alpha and judges the blended colour; both stop at a limit, so
 * they return even when the minimum is out of reach.
 */
#include "core/theme/text_shade.h"

#include <algorithm>
#include <cmath>

namespace textshade {

namespace {

// Undoes the sRGB curve in each channel before weighting. Alpha is not counted, so a translucent
// colour must go through over() first.
double luminance(const QColor &c) {
  const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double worst(const QColor &ink, const QList<QColor> &surfaces) {
  // Starts at the highest possible ratio, 1.05 / 0.05, so each surface can only lower it.
  double low = 21;
  for (const QColor &s : surfaces) low = std::min(low, contrast(ink, s));
  return low;
}

}  // namespace

double contrast(const QColor &a, const QColor &b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor over(const QColor &top, const QColor &below) {
  const double a = top.alphaF();
  return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)), float(top.greenF() * a + below.greenF() * (1 - a)),
                          float(top.blueF() * a + below.blueF() * (1 - a)));
}

QColor readableOn(const QColor &tone, const QList<QColor> &surfaces, Towards towards, double minimum) {
  QColor ink = tone;
  ink.setAlphaF(1);
  if (surfaces.isEmpty() || worst(ink, surfaces) >= minimum) return ink;
  const float step = towards == Towards::white ? 0.0025f : -0.0025f;
  const QColor hsl = ink.toHsl();
  // A grey has no hue and gives -1 here, which fromHslF accepts back.
  const float hue = hsl.hslHueF(), saturation = hsl.hslSaturationF();
  float lightness = hsl.lightnessF();
  while (lightness > 0 && lightness < 1) {
    lightness = std::clamp(lightness + step, 0.0f, 1.0f);
    // as it is drawn: eight bits a channel
    const QColor exact = QColor::fromHslF(hue, saturation, lightness).toRgb();
    const QColor shade(exact.red(), exact.green(), exact.blue());
    if (worst(shade, surfaces) >= minimum) return shade;
  }
  return towards == Towards::white ? QColor(Qt::white) : QColor(Qt::black);
}

QColor dimmedOn(const QColor &ink, double alpha, const QColor &surface, double minimum) {
  QColor out = ink;
  for (int step = 0;; ++step) {
    // Counted from the starting alpha: 0.6 is followed by 0.65, then 0.7. At 1 the loop ends
    // whatever the contrast.
    const double a = std::min(1.0, alpha + step * 0.05);
    out.setAlphaF(float(a));
    if (a >= 1 || contrast(over(out, surface), surface) >= minimum) return out;
  }
}

}  // namespace textshade
