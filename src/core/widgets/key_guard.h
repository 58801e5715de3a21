#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSet>

#include <chrono>
#include <optional>
#include <vector>

class Clock;
class QKeyEvent;

// Which keys are down, from the presses and releases the application has seen, so a press of a
// key already down is a repeat whatever the window system's flag says: X11 marks a held key's
// repeats only when it finds the press of a release and press pair already waiting, which a
// busy machine often misses, and a release followed at once by a press of the same key is such
// a pair, no release. Return and Enter, and Space off a text field, act once a press: their
// repeats go nowhere. And these confirming keys wait until the person can have seen what they
// answer: inside a scope given to `settle`, a press does nothing (and is not kept) until the
// scope has been on screen for Timing.keyMoment, and a button that a key has pressed waits that
// moment before it takes another. A click is never held back.
class KeyGuard : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
public:
  static KeyGuard *instance();
  static KeyGuard *create(QQmlEngine *, QJSEngine *);

  // Confirming keys inside `scope` (an item, or a dialog or sheet) wait the moment from now,
  // timed by the clock of the container of the engine that made it.
  Q_INVOKABLE void settle(QObject *scope);
  // The same for the whole window of `from` (a sheet that has closed on its result: the page
  // under it changed, and the keyboard is back on whatever opened it).
  Q_INVOKABLE void settleWindowOf(QObject *from);
  // Whether a confirming key pressed inside `item` now would reach it.
  Q_INVOKABLE bool settled(QQuickItem *item) const;
  bool isDown(int key) const { return m_down.contains(key); }

  // Called by the application's input policy for every event, before anything else sees it; true
  // when the event is to go nowhere.
  bool filter(QObject *watched, QEvent *event);

private:
  explicit KeyGuard(QObject *parent) : QObject(parent) {}
  bool drops(QObject *window, const QKeyEvent &key);
  void settleItem(QQuickItem *item, const QObject *context);

  struct Held {
    ulong since;  // the press that began the hold
  };
  QHash<int, Held> m_down;
  // the keys down whose press was let through: their release may press a button
  QSet<int> m_passed;
  // a release that may be the first half of a pair: the key, its hold and its time
  struct Release {
    QPointer<QObject> window;
    int key;
    Held held;
    ulong at;
  };
  std::optional<Release> m_released;
  // what was decided for a press at its shortcut check, for the press itself, which may come
  // after the release before it (X11 hands presses to the shortcut check at once, the rest later)
  struct Decided {
    int key;
    ulong at;
    Held held;
    bool repeat;
    bool drop;
  };
  std::optional<Decided> m_decided;
  struct Settling {
    QPointer<QQuickItem> scope;
    const Clock *clock;
    std::chrono::steady_clock::time_point until;
  };
  std::vector<Settling> m_settling;
};
