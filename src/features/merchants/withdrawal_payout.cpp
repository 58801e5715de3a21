#include "withdrawal_payout.h"

#include "formatters.h"

#include <utility>

QCoro::Task<> confirmPayoutWithPin(PinConfirmDialogState &dialog, const QString &code, PinConfirmDialogState::ConfirmAction action) {
  return showPinConfirmDialog(dialog, QStringLiteral("Pay out withdrawal code ") + code + QStringLiteral("?"), std::move(action),
                              QStringLiteral("Confirm Withdrawal Payout"));
}

QString payoutCompletedLine(const MerchantWithdrawal &payout) {
  return formatMoney(payout.currency, payout.amount) + QStringLiteral(" withdrawal completed");
}
