/*
 * Supplies the wording shared by every place that pays out a withdrawal code, namely the PIN
 * question, the completion line and the paying branch's name, and keeps no state of its own.
 */
#include "features/merchants/withdrawal_payout.h"

#include "core/auth/auth_notifier.h"
#include "core/di/provider_container.h"
#include "core/utils/formatters.h"

#include <utility>

QCoro::Task<> confirmPayoutWithPin(PinConfirmDialogState &dialog, const QString &code, PinConfirmDialogState::ConfirmAction action) {
  return showPinConfirmDialog(dialog, QStringLiteral("Pay out withdrawal code ") + code + QStringLiteral("?"), std::move(action),
                              QStringLiteral("Confirm Withdrawal Payout"));
}

QString payoutCompletedLine(const MerchantWithdrawal &payout) {
  return formatMoney(payout.currency, payout.amount) + QStringLiteral(" withdrawal completed");
}

QString payingOutFrom(ProviderContainer &container) {
  const auto &user = container.read(authProvider).state().user;
  // A missing user, a missing branch name and an empty one all fall through to the generic
  // wording.
  if (user && user->branchName && !user->branchName->isEmpty()) return *user->branchName;
  return QStringLiteral("your branch");
}
