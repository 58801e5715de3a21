#pragma once

#include "core/screen/screen_state.h"
#include "core/screen/write_outcomes.h"
#include "models/user_lookup_result.h"

#include <qcoro/qcorotask.h>

#include <optional>

// The account a look-up found, as its card shows it.
struct RecoveryAccount {
  Q_GADGET
  QML_VALUE_TYPE(recoveryAccount)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString email MEMBER email)
  Q_PROPERTY(QString details MEMBER details)
  Q_PROPERTY(bool totpEnabled MEMBER totpEnabled)
  Q_PROPERTY(QString statusText MEMBER statusText)
public:
  QString name;
  QString email;
  QString details;
  bool totpEnabled = false;
  QString statusText;
  bool operator==(const RecoveryAccount &) const = default;
};

// Finds any account by e-mail and turns its two-factor sign-in off. Only the newest look-up
// fills the card, so turning off always acts on the account last looked up.
class TwoFactorRecoveryTabState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
  Q_PROPERTY(bool searching READ searching NOTIFY changed)
  Q_PROPERTY(bool notFound READ notFound NOTIFY changed)
  Q_PROPERTY(bool disabling READ disabling NOTIFY changed)
  Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
  // empty without a result
  Q_PROPERTY(RecoveryAccount result READ result NOTIFY changed)
  // A recovery whose outcome is unknown: said on the card, the account looked up again, asked
  // about before the next.
  Q_PROPERTY(WriteOutcomes *writes READ writes CONSTANT)
public:
  explicit TwoFactorRecoveryTabState(QObject *parent = nullptr);
  WriteOutcomes *writes() { return &m_writes; }

  QString email() const { return m_email; }
  void setEmail(const QString &e);
  bool searching() const { return m_searching; }
  bool notFound() const { return m_notFound; }
  bool disabling() const { return m_disabling; }
  bool hasResult() const { return m_result.has_value(); }
  RecoveryAccount result() const;

  Q_INVOKABLE void search();
  Q_INVOKABLE void disable();

  // The role, then the organization and the merchant where known, joined by " · ".
  static QString detailsOf(const UserLookupResult &user);
  // "Two-factor authentication is enabled — 1 backup code remaining."
  static QString statusTextOf(const UserLookupResult &user);

Q_SIGNALS:
  void emailChanged();
  void changed();

private:
  QCoro::Task<> runSearch(QString email, int seq);
  QCoro::Task<> runDisable(UserLookupResult user, int seq);

  QString m_email;
  bool m_searching = false;
  bool m_notFound = false;
  bool m_disabling = false;
  std::optional<UserLookupResult> m_result;
  int m_lookupSeq = 0;
  WriteOutcomes m_writes;
};
