/*
 * Looks up an account by the typed e-mail and can switch off its two-factor sign-in. search()
 * clears the card and raises m_lookupSeq, and an answer fills the card only if its number is still
 * the current one. disable() works on the account in m_result, goes through m_writes, which may
 * ask first, and on success corrects the card in place.
 */
#include "features/organizations/two_factor_recovery_tab_state.h"

#include "core/api/settled.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/shown_text.h"
#include "features/organizations/organizations_repository.h"

#include <QPointer>
#include <QStringList>

TwoFactorRecoveryTabState::TwoFactorRecoveryTabState(QObject *parent)
    : ScreenState(parent), m_writes(this, [this] {
        // the account shown, looked up again: its card shows what the recovery came to
        const QString email = m_result ? m_result->email : m_email.trimmed();
        // The number is remembered but not raised: a search started meanwhile wins, and this
        // silent answer is then dropped.
        const int seq = m_lookupSeq;
        return silentReloadCameIn(container().read(organizationsRepositoryProvider).lookupUserByEmail(email),
                                  [this, seq](UserLookupResult user) {
                                    if (seq != m_lookupSeq) return;
                                    m_result = std::move(user);
                                    m_writes.loaded();
                                    Q_EMIT changed();
                                  });
      }) {
  m_writes.add(QStringLiteral("totpDisable"), QStringLiteral("We could not confirm whether this account's two-factor authentication "
                                                             "was disabled. Look the account up again before trying again."));
}

// Typing changes neither the card nor the look-up number, so the account found earlier stays until
// search() runs.
void TwoFactorRecoveryTabState::setEmail(const QString &e) {
  if (m_email == e) return;
  m_email = e;
  Q_EMIT emailChanged();
}

QString TwoFactorRecoveryTabState::detailsOf(const UserLookupResult &u) {
  QStringList parts{u.role};
  if (u.organizationName) parts.append(*u.organizationName);
  if (u.merchantName) parts.append(*u.merchantName);
  return parts.join(QStringLiteral(" · "));
}

QString TwoFactorRecoveryTabState::statusTextOf(const UserLookupResult &u) {
  if (!u.totpEnabled) return QStringLiteral("Two-factor authentication is not enabled for this account — nothing to recover.");
  // Only exactly 1 drops the plural: 0 reads "0 backup codes remaining."
  return QStringLiteral("Two-factor authentication is enabled — ") + QString::number(u.backupCodesRemaining) +
         QStringLiteral(" backup code") + (u.backupCodesRemaining == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" remaining.");
}

RecoveryAccount TwoFactorRecoveryTabState::result() const {
  if (!m_result) return {};
  return {.name = m_result->name,
          .email = m_result->email,
          .details = detailsOf(*m_result),
          .totpEnabled = m_result->totpEnabled,
          .statusText = statusTextOf(*m_result)};
}

void TwoFactorRecoveryTabState::search() {
  const QString email = m_email.trimmed();
  // Blank text returns before any state changes, so the card already shown stays.
  if (email.isEmpty()) return;
  m_searching = true;
  m_notFound = false;
  // Emptied before the request, so disable() has no account to act on while the look-up runs.
  m_result.reset();
  Q_EMIT changed();
  // Raised before it is passed: if a first search carries 1 and a second starts, the number
  // becomes 2 and the first answer no longer matches.
  start(runSearch(email, ++m_lookupSeq));
}

QCoro::Task<> TwoFactorRecoveryTabState::runSearch(QString email, int seq) {
  QPointer<TwoFactorRecoveryTabState> self(this);
  const auto outcome = co_await settle(container().read(organizationsRepositoryProvider).lookupUserByEmail(email));
  // a look-up started later owns the card and the searching mark
  if (self && seq == m_lookupSeq) {
    m_result = outcome.value;
    if (m_result) m_writes.loaded();
    // whatever the reason, the account counts as not found
    m_notFound = outcome.refusal.has_value();
    m_searching = false;
    Q_EMIT changed();
  }
  outcome.rethrow();
}

void TwoFactorRecoveryTabState::disable() {
  if (!m_result || m_disabling) return;
  m_writes.runOrAskFirst(QStringLiteral("totpDisable"), [this] {
    // Checked again because the callback may run after a question, and by then a new search may
    // have emptied the card or another request begun.
    if (!m_result || m_disabling) return;
    m_disabling = true;
    Q_EMIT changed();
    // The account is passed by value, so a later look-up cannot change whom the request or its
    // message concerns.
    start(runDisable(*m_result, m_lookupSeq));
  });
}

QCoro::Task<> TwoFactorRecoveryTabState::runDisable(UserLookupResult user, int seq) {
  QPointer<TwoFactorRecoveryTabState> self(this);
  const auto outcome = co_await m_writes.send(QStringLiteral("totpDisable"),
                                              container().read(organizationsRepositoryProvider).disableUserTotp(user.id), user.id);
  if (self) {
    auto &snacks = container().read(snackBarProvider);
    if (outcome.refusal) snacks.show(*outcome.refusal);
    if (outcome.done) {
      snacks.show(QStringLiteral("2FA disabled for ") + shownName(user.name));
      // a newer look-up meanwhile shows another account (or none): leave its card alone
      if (seq == m_lookupSeq && m_result && m_result->id == user.id) {
        // The card is corrected without another look-up, so its status text turns to "not enabled"
        // with the signal below.
        m_result->totpEnabled = false;
        m_result->backupCodesRemaining = 0;
      }
    }
    // Cleared whatever the look-up number, since the mark belongs to the request and not to the
    // card; otherwise a search in between would block disable() for good.
    m_disabling = false;
    Q_EMIT changed();
  }
  outcome.rethrow();
}

#include "moc_two_factor_recovery_tab_state.cpp"
