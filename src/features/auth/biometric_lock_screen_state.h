#pragma once

#include "core/screen/screen_state.h"

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QString>

// Covers the window while the restored session is locked. This desktop has no biometric check,
// so every attempt ends in the failure text and only signing out leads on.
class AuthNotifier;

class BiometricLockScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString heading READ heading NOTIFY headingChanged)
  Q_PROPERTY(bool attempting READ attempting NOTIFY attemptChanged)
  Q_PROPERTY(bool failed READ failed NOTIFY attemptChanged)
public:
  static constexpr const char *failedText = "Authentication failed or cancelled. Tap the icon to try again.";

  explicit BiometricLockScreenState(QObject *parent = nullptr);

  QString heading() const;
  bool attempting() const { return m_attempting; }
  bool failed() const { return m_failed; }

  // Starts watching the session; the first attempt runs by itself once the page stands.
  void componentComplete() override;

  Q_INVOKABLE void attempt();
  Q_INVOKABLE void usePassword();

Q_SIGNALS:
  void headingChanged();
  void attemptChanged();

private:
  void watchSession();
  QCoro::Task<> attemptTask();
  void setAttempt(bool attempting, bool failed);

  bool m_attempting = false;
  bool m_failed = false;
  QPointer<AuthNotifier> m_auth;
};
