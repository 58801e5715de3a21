#pragma once

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QString>

#include <chrono>
#include <optional>

class Clock;

// A click never presses what the person has not seen. Where the pointer has not moved since it was
// last aimed (it moved there, or pressed there), a press does not reach a control that came under
// it since (it arrived: a dialog opened, a list reopened, a page was pushed; or moved there: a row
// above left, the page scrolled a result into view) until that control has lain there for
// Timing.pointerMoment; the press and its release go nowhere. The person's own scrolling (the
// wheel, a scroll bar, keys) shows them what comes under the pointer, so it never counts as such
// a change. Timed by the clock of the container of the engine that made the window.
class PointerGuard : public QObject {
  Q_OBJECT
public:
  static PointerGuard *instance();

  // Where the pointer stays within this many pixels, it has not moved.
  static constexpr qreal stillDistance = 4;

  // Called by the application's input policy for every event, before any item sees it; true
  // when the event is to go nowhere.
  bool filter(QObject *watched, QEvent *event);

  // What a press at `scenePoint` of `window` would press: the topmost visible, enabled item there
  // that takes a left press. Public for tests.
  static QQuickItem *pressedAt(QQuickWindow *window, const QPointF &scenePoint);

private:
  explicit PointerGuard(QObject *parent) : QObject(parent) {}
  using TimePoint = std::chrono::steady_clock::time_point;

  struct Target {
    QPointer<QQuickItem> item;
    QRectF rect;
    QString name;
    QString text;
    bool operator==(const Target &o) const { return item == o.item && rect == o.rect && name == o.name && text == o.text; }
  };
  struct Watch {
    QPointer<QQuickWindow> window;
    QMetaObject::Connection frames;
    bool in = false;
    QPointF pointer;
    Target now;                        // what lies under the pointer, as last looked
    Target seen;                       // what the person last saw there
    std::optional<TimePoint> changed;  // when `now` last changed other than by the person
    bool swallowing = false;           // a press went nowhere: so do its double click and release
    TimePoint ownUntil{};              // the person's own scrolling, and the flickables it moves
    QList<QPointer<QQuickItem>> ownFlicks;
    QList<QPointF> ownPlaces;
  };

  Watch &watchOf(QQuickWindow *window);
  void frame(QQuickWindow *window);
  // Looks again at what lies under the pointer and notes a change.
  void look(Watch &w);
  void aimed(Watch &w, const QPointF &at);
  void ownScroll(Watch &w, QQuickItem *from, std::chrono::milliseconds slack);
  static void ownScrollOver(Watch &w);
  bool ownScrolling(const Watch &w) const;
  const Clock &clockOf(const Watch &w) const;
  std::chrono::milliseconds momentOf(const Watch &w) const;
  static Target targetAt(QQuickWindow *window, const QPointF &scenePoint);

  QHash<QQuickWindow *, Watch> m_windows;
};
