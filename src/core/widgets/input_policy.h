#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class KeyGuard;
class PointerGuard;

// The application's one filter of input, so its rules keep their order by construction: first
// the keys (KeyGuard: a held key acts once, a confirming key waits until what it answers can have
// been seen), then the pointer (PointerGuard: a click never presses what came under the still
// pointer unseen), then the followers, which see only what the guards let through: those that
// only look where the keyboard goes first (KeyFocus, which must see the Return that ButtonKeys
// turns into a button's press), then the others (ButtonKeys) in the order they joined.
class InputPolicy : public QObject {
  Q_OBJECT
public:
  // Installs the policy on the application, once.
  static void install();
  // `follower`'s eventFilter sees, after the guards, every event of the application; `first`,
  // before the followers that joined without it.
  static void follow(QObject *follower, bool first = false);
  static void unfollow(QObject *follower);

  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  explicit InputPolicy(QObject *parent) : QObject(parent) {}
  static InputPolicy *instance();
  QPointer<KeyGuard> m_keys;
  QPointer<PointerGuard> m_pointer;
  QList<QPointer<QObject>> m_followers;
  qsizetype m_firsts = 0;  // the followers that joined first
};
