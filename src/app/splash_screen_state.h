#pragma once

#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QVariantList>

#include <array>

// The splash animation: sixteen logo tiles fly in from scattered places, then the wordmark fades
// in and a spinner shows. `progress` is the animation's value, 0 to 1 over the splash.
class SplashScreenState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)
  // one entry per tile: column, row, dx, dy (offset from its place), rotation (degrees), opacity
  Q_PROPERTY(QVariantList tiles READ tiles NOTIFY progressChanged)
  Q_PROPERTY(qreal wordmarkOpacity READ wordmarkOpacity NOTIFY progressChanged)
  Q_PROPERTY(qreal wordmarkOffset READ wordmarkOffset NOTIFY progressChanged)
  Q_PROPERTY(bool spinnerShown READ spinnerShown NOTIFY progressChanged)
public:
  static constexpr int tileCount = 16;
  static constexpr int durationMs = 1400;

  struct Tile {
    QPointF offset;
    qreal rotationDeg = 0;
    qreal opacity = 0;
  };

  // Draws the start places from an unseeded source, so every start looks different.
  explicit SplashScreenState(QObject *parent = nullptr);
  // u and v in [0, 1): each tile's distance and angle draw.
  SplashScreenState(const std::array<qreal, tileCount> &u, const std::array<qreal, tileCount> &v, QObject *parent = nullptr);

  qreal progress() const { return m_t; }
  void setProgress(qreal t);

  Tile tile(int i) const;
  QPointF scatter(int i) const { return m_scatter[i]; }
  qreal startRotation(int i) const { return m_rotations[i]; }  // radians
  QVariantList tiles() const;
  qreal wordmarkOpacity() const;
  qreal wordmarkOffset() const;
  bool spinnerShown() const { return m_t >= 0.85; }

  // Easing curves over 0..1.
  static qreal easeOut(qreal x);
  static qreal easeOutBack(qreal x);
  // t mapped onto [begin, end] through the curve, limited to 0..1.
  static qreal interval(qreal t, qreal begin, qreal end, qreal (*curve)(qreal));

Q_SIGNALS:
  void progressChanged();

private:
  void place(const std::array<qreal, tileCount> &u, const std::array<qreal, tileCount> &v);

  qreal m_t = 0;
  std::array<QPointF, tileCount> m_scatter;
  std::array<qreal, tileCount> m_rotations{};
};
