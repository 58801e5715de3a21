/*
 * Passes each application event through the two guards and then the followers, until one returns
 * true and so ends its way. The policy is made on first use, by `follow` and `unfollow` too, and
 * needs the application object to exist by then.
 */
#include "core/widgets/input_policy.h"

#include "core/widgets/key_guard.h"
#include "core/widgets/pointer_guard.h"

#include <QCoreApplication>

InputPolicy *InputPolicy::instance() {
  static QPointer<InputPolicy> policy;
  if (!policy) {
    policy = new InputPolicy(QCoreApplication::instance());
    // made before the filter goes in: making one sends the application an event of its own
    policy->m_keys = KeyGuard::instance();
    policy->m_pointer = PointerGuard::instance();
    QCoreApplication::instance()->installEventFilter(policy);
  }
  return policy;
}

void InputPolicy::install() { (void)instance(); }

void InputPolicy::follow(QObject *follower, bool first) {
  InputPolicy *p = instance();
  if (!follower || p->m_followers.contains(follower)) return;
  // `m_firsts` is the border between the groups: with A in the list, K joining first gives K, A
  // and a border of 1.
  if (first)
    p->m_followers.insert(p->m_firsts++, follower);
  else
    p->m_followers.append(follower);
}

void InputPolicy::unfollow(QObject *follower) {
  InputPolicy *p = instance();
  const qsizetype at = p->m_followers.indexOf(follower);
  if (at < 0) return;
  p->m_followers.removeAt(at);
  if (at < p->m_firsts) --p->m_firsts;
}

bool InputPolicy::eventFilter(QObject *watched, QEvent *event) {
  if (m_keys && m_keys->filter(watched, event)) return true;
  if (m_pointer && m_pointer->filter(watched, event)) return true;
  // a follower may leave while one before it handles the event
  const QList<QPointer<QObject>> followers = m_followers;
  // A destroyed follower reads as null and is skipped; one that unfollows during the event still
  // gets it from this copy.
  for (const QPointer<QObject> &f : followers)
    if (f && f->eventFilter(watched, event)) return true;
  return false;
}

#include "moc_input_policy.cpp"
