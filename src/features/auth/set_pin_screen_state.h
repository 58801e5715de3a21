#pragma once

#include "core/screen/screen_state.h"

#include <QString>

#include <optional>

// Sets the transaction PIN for the first time (one field) or changes it (current, new, confirm).
// The mode follows the signed-in user as it is at each rebuild: a user still told to set a PIN,
// or no user, gets the first-time form.
class SetPinScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString currentPin READ currentPin WRITE setCurrentPin NOTIFY inputsChanged)
  Q_PROPERTY(QString newPin READ newPin WRITE setNewPin NOTIFY inputsChanged)
  Q_PROPERTY(QString confirmPin READ confirmPin WRITE setConfirmPin NOTIFY inputsChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  Q_PROPERTY(bool done READ done NOTIFY doneChanged)
  Q_PROPERTY(bool changeMode READ changeMode NOTIFY modeChanged)
  Q_PROPERTY(QString title READ title NOTIFY modeChanged)
public:
  static constexpr int pinLength = 4;

  using ScreenState::ScreenState;

  QString currentPin() const { return m_current; }
  QString newPin() const { return m_new; }
  QString confirmPin() const { return m_confirm; }
  // Digits only, at most four: what the field admits of a typed or pasted text.
  void setCurrentPin(const QString &v);
  void setNewPin(const QString &v);
  void setConfirmPin(const QString &v);
  bool busy() const { return m_busy; }
  bool done() const { return m_done; }
  bool changeMode() const { return m_changeMode; }
  QString title() const;

  // The first local check that fails for the mode, in their order.
  std::optional<QString> check(bool changeMode) const;

  Q_INVOKABLE void submit();
  // "Change Again": an empty form in the mode of this moment.
  Q_INVOKABLE void reset();
  Q_INVOKABLE void back();
  // Reads the mode from the session again (at page start and after each change of the page).
  Q_INVOKABLE void refreshMode();

  // Before the page's bindings run: fields that only appear once the page is complete are not
  // laid out.
  void classBegin() override {
    ScreenState::classBegin();
    refreshMode();
  }

Q_SIGNALS:
  void inputsChanged();
  void busyChanged();
  void doneChanged();
  void modeChanged();

private:
  QCoro::Task<> submitTask(QString pin, std::optional<QString> current);
  bool hasPinAlready();
  void setBusy(bool v);
  void clearBusy() { setBusy(false); }
  void setDone(bool v);
  void setField(QString &field, const QString &v);

  QString m_current, m_new, m_confirm;
  bool m_busy = false;
  bool m_done = false;
  bool m_changeMode = false;
};
