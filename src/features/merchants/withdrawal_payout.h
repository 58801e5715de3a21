#pragma once

#include "core/widgets/pin_confirm_dialog_state.h"
#include "models/merchant_withdrawal.h"

#include <qcoro/qcorotask.h>

#include <QString>

class ProviderContainer;

// What every payout of a withdrawal code shares, on its own page or from a shop's page.

// The PIN dialog of a payout of `code`; `action` pays it out with the typed PIN.
QCoro::Task<> confirmPayoutWithPin(PinConfirmDialogState &dialog, const QString &code, PinConfirmDialogState::ConfirmAction action);
// "SSP 1,500 withdrawal completed"
QString payoutCompletedLine(const MerchantWithdrawal &payout);
// The branch that pays a payout out: the signed-in user's, "your branch" when the session names none.
QString payingOutFrom(ProviderContainer &container);
