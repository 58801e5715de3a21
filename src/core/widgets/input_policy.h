#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class KeyGuard;
class PointerGuard;

// The application's one filter of input, so its rules keep their order by construction: first
// the keys (KeyGuard: a held key acts once, a confirming key waits until what it answers can have
// been seen), then the pointer (PointerGuard: a click never presses what came under the still
// pointer unseen), then the followers (ButtonKeys, KeyFocus), which see only what the guards let
// through, in the order they joined.
class InputPolicy : public QObject {
  Q_OBJECT
public:
  // Installs the policy on the application, once.
  static void install();
  // `follower`'s eventFilter sees, after the guards, every event of the application.
  static void follow(QObject *follower);
  static void unfollow(QObject *follower);

  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  explicit InputPolicy(QObject *parent) : QObject(parent) {}
  static InputPolicy *instance();
  QPointer<KeyGuard> m_keys;
  QPointer<PointerGuard> m_pointer;
  QList<QPointer<QObject>> m_followers;
};
