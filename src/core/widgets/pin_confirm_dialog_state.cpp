/*
 * Runs the PIN dialog from opening to outcome: `open` starts a session, `submit` hands the typed
 * PIN to the action, and `confirm` awaits that action and then closes the dialog or shows the
 * refusal. While it is busy, typing, submitting and cancelling are refused. State changes go
 * through small setters that signal only on a real change.
 */
#include "core/widgets/pin_confirm_dialog_state.h"

#include "core/api/api_exception.h"
#include "core/api/settled.h"
#include "core/api/uncaught_error.h"

#include <qcoro/qcorosignal.h>

#include <QPointer>

namespace {
const QString kPinMessage = QStringLiteral("Enter your 4-digit PIN");

// Compares with ASCII digits, as QChar::isDigit would also take those of other scripts. An empty
// text passes, which lets the user clear the field.
bool digitsOnly(const QString &s) {
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}
}  // namespace

void PinConfirmDialogState::open(const QString &title, const QString &message, ConfirmAction action, const QString &detail) {
  // From here on, an action still running for an earlier opening fails the `current` test in
  // `confirm`.
  ++m_session;
  m_action = std::move(action);
  m_title = title;
  m_message = message;
  m_detail = detail;
  Q_EMIT textsChanged();
  setPinText(QString());
  setError(QString());
  m_answerShown = false;
  setBusy(false);
  if (!m_open) {
    m_open = true;
    Q_EMIT isOpenChanged();
  }
}

void PinConfirmDialogState::setPin(const QString &pin) {
  if (m_busy || pin.size() > 4 || !digitsOnly(pin)) {
    Q_EMIT pinChanged();  // the field goes back to what it held
    return;
  }
  if (pin != m_pin) m_answerShown = false;
  setPinText(pin);
}

void PinConfirmDialogState::submit() {
  if (!m_open || m_busy) return;
  if (m_pin.size() != 4 || !digitsOnly(m_pin)) {
    // the server's answer stays until the user types: a second quick Return does not hide it
    if (m_answerShown) return;
    setError(kPinMessage);
    return;
  }
  setBusy(true);
  setError(QString());
  uncaught::runGuarded(confirm(m_action, m_pin, m_session));
}

void PinConfirmDialogState::cancel() {
  if (m_busy) return;
  close();
}

// Action and PIN are taken by value: the coroutine frame keeps both alive across the await, even
// when `close` or another `open` replaces the members.
QCoro::Task<> PinConfirmDialogState::confirm(ConfirmAction action, QString pin, int session) {
  QPointer<PinConfirmDialogState> self(this);
  // `self` is tested first because the dialog may be destroyed during the await, and its members
  // can be read only while it lives.
  auto current = [&] { return self && m_session == session && m_open; };
  try {
    if (!action) throw std::logic_error("PIN dialog without a confirm action");
    co_await action(pin);
    if (current()) {
      setBusy(false);
      close();
    }
  } catch (const ApiException &e) {
    if (current()) {
      setError(e.message);
      // Emptied through `setPinText`, since `setPin` refuses while busy and would clear
      // `m_answerShown`.
      setPinText(QString());
      m_answerShown = true;
      setBusy(false);
    }
  } catch (const UnknownOutcome &) {
    // the screen says where to look; the same request is not left one press away
    if (current()) {
      setBusy(false);
      close();
    }
  } catch (...) {
    if (current()) {
      setBusy(false);
      close();
    }
    // Rethrown for an outdated session too, so the failure still reaches `runGuarded`.
    throw;
  }
}

void PinConfirmDialogState::close() {
  if (!m_open) return;
  m_open = false;
  m_action = nullptr;
  // the PIN is not kept once the dialog is gone
  setPinText(QString());
  // `m_open` is already false when these signals go out, so a waiter woken by `closed` sees the
  // dialog shut.
  Q_EMIT isOpenChanged();
  Q_EMIT closed();
}

void PinConfirmDialogState::setError(const QString &e) {
  if (e == m_error) return;
  m_error = e;
  Q_EMIT errorChanged();
}

void PinConfirmDialogState::setBusy(bool b) {
  if (b == m_busy) return;
  m_busy = b;
  Q_EMIT busyChanged();
}

void PinConfirmDialogState::setPinText(const QString &p) {
  if (p == m_pin) return;
  m_pin = p;
  Q_EMIT pinChanged();
}

QCoro::Task<> showPinConfirmDialog(PinConfirmDialogState &dialog, QString message, PinConfirmDialogState::ConfirmAction action,
                                   QString title, QString detail) {
  // Lets the loop below notice a dialog destroyed while it waited. `isOpen` is read again after
  // each wake, so a dialog reopened by then is waited for as well.
  QPointer<PinConfirmDialogState> d(&dialog);
  dialog.open(title, message, std::move(action), detail);
  while (d && d->isOpen()) co_await qCoro(d.data(), &PinConfirmDialogState::closed);
}

#include "moc_pin_confirm_dialog_state.cpp"
