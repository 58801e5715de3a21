#pragma once

#include "core/screen/screen_state.h"

#include <QString>

#include <optional>

// The password change: local checks in their order, the request, then the user is reloaded so
// the router re-applies its holds.
class ChangePasswordScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString currentPassword READ currentPassword WRITE setCurrentPassword NOTIFY inputsChanged)
  Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY inputsChanged)
  Q_PROPERTY(QString confirmPassword READ confirmPassword WRITE setConfirmPassword NOTIFY inputsChanged)
  Q_PROPERTY(bool currentHidden MEMBER m_currentHidden NOTIFY hiddenChanged)
  Q_PROPERTY(bool newHidden MEMBER m_newHidden NOTIFY hiddenChanged)
  Q_PROPERTY(bool confirmHidden MEMBER m_confirmHidden NOTIFY hiddenChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  Q_PROPERTY(bool done READ done NOTIFY doneChanged)
public:
  using ScreenState::ScreenState;

  QString currentPassword() const { return m_current; }
  QString newPassword() const { return m_new; }
  QString confirmPassword() const { return m_confirm; }
  void setCurrentPassword(const QString &v);
  void setNewPassword(const QString &v);
  void setConfirmPassword(const QString &v);
  bool busy() const { return m_busy; }
  bool done() const { return m_done; }

  // The first local check that fails, in their order; nothing when the form may be sent.
  std::optional<QString> check() const;

  Q_INVOKABLE void submit();
  // "Change Again": an empty form; the show/hide flags stay.
  Q_INVOKABLE void reset();
  // Closes the page when one lies beneath it; otherwise "/", where the redirect decides.
  Q_INVOKABLE void back();

Q_SIGNALS:
  void inputsChanged();
  void hiddenChanged();
  void busyChanged();
  void doneChanged();

private:
  QCoro::Task<> submitTask(QString current, QString next);
  void setBusy(bool v);
  void clearBusy() { setBusy(false); }
  void setDone(bool v);

  QString m_current, m_new, m_confirm;
  bool m_currentHidden = true, m_newHidden = true, m_confirmHidden = true;
  bool m_busy = false;
  bool m_done = false;
};
