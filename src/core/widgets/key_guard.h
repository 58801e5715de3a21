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
class ProviderContainer;
class QKeyEvent;

// Which keys are down, from the presses and releases the application has seen, so a press of a
// key already down is a repeat whatever the window system's flag says: X11 marks a held key's
// repeats only when it finds the press of a release and press pair already waiting, which a
// busy machine often misses, and a release followed at once by a press of the same key is such
// a pair, no release. Return and Enter, and Space off a text field, act once a press: their
// repeats go nowhere. And these confirming keys wait until the person can have seen what they
// answer: inside a scope given to `settle`, a press does nothing (and is not kept) until
// Timing.keyMoment has passed since the press that opened the scope (a confirming key's or a
// mouse button's; the scope's showing when none did so just before), or until the person types
// in it; and a button that a key has pressed waits that moment before it takes another. A click
// is never held back.
class KeyGuard : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
public:
  static KeyGuard *instance();
  static KeyGuard *create(QQmlEngine *, QJSEngine *);

  // Confirming keys inside `scope` (an item, or a dialog or sheet) wait the moment from the press
  // that opened it, timed by the clock of the container of the engine that made it. Settled again
  // for the same opening (a dialog's start and end of its showing), it keeps the moment it has.
  Q_INVOKABLE void settle(QObject *scope);
  // The same for the whole window of `from` (a sheet that has closed on its result: the page
  // under it changed, and the keyboard is back on whatever opened it).
  Q_INVOKABLE void settleWindowOf(QObject *from);
  // Whether a confirming key pressed inside `item` now would reach it.
  Q_INVOKABLE bool settled(QQuickItem *item) const;
  bool isDown(int key) const { return m_down.contains(key); }
  // Whether a confirming key whose press was let through is still down.
  bool confirmingDown() const { return !m_passedConfirming.isEmpty(); }
  // The person typed into `focus`: the moments of the scopes around it are over.
  void typedIn(const QQuickItem *focus);

  // Called by the application's input policy for every event, before anything else sees it; true
  // when the event is to go nowhere.
  bool filter(QObject *watched, QEvent *event);

private:
  explicit KeyGuard(QObject *parent) : QObject(parent) {}
  bool drops(QObject *window, const QKeyEvent &key);
  void settleItem(QQuickItem *item, const QObject *context);
  void passed(QObject *window, const QKeyEvent &key, int id, bool repeat);
  void notePress(const QObject *context);

  struct Held {
    ulong since;  // the press that began the hold
  };
  QHash<int, Held> m_down;
  // the keys down whose press was let through: their release may press a button
  QSet<int> m_passed;
  QSet<int> m_passedConfirming;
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
  // the last press that may open something: when, and how many came before it
  // whose clock times a moment: a container's (while it lives), else the system's
  struct ClockOf {
    QPointer<ProviderContainer> container;
    bool system = false;
    const Clock *get() const;
    bool operator==(const ClockOf &o) const;
  };
  struct Press {
    ClockOf clock;
    std::chrono::steady_clock::time_point at;
  };
  std::optional<Press> m_press;
  quint64 m_presses = 0;
  struct Settling {
    QPointer<QQuickItem> scope;
    ClockOf clock;
    std::chrono::steady_clock::time_point until;
    quint64 openedBy;    // m_presses when it was settled: its opening
    bool typed = false;  // the person typed in it: its moment is over
  };
  std::vector<Settling> m_settling;
};
