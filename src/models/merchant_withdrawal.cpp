/*
 * Reads the two stages of a shop's withdrawal: the code it requested and the payout made on it.
 * Both readers demand an id before reading anything else and assume "SSP" when no currency is
 * given.
 */
#include "models/merchant_withdrawal.h"

#include "models/record_reader.h"

using namespace rec;

MerchantWithdrawal MerchantWithdrawal::fromJson(const Json &j) {
  object(j, "MerchantWithdrawal");
  need(j, {"id"}, "MerchantWithdrawal.id");
  return {
      .amount = num(j, {"amount"}),
      .currency = text(j, {"currency"}, QStringLiteral("SSP")),
      .branchName = opt(j, {"branchName", "branch_name"}),
      .notes = opt(j, {"notes"}),
      .createdAt = when(j, {"createdAt", "created_at"}),
      .code = opt(j, {"code"}),
      .merchantName = opt(j, {"merchantName", "merchant_name"}),
      .organizationName = opt(j, {"organizationName", "organization_name"}),
      .redeemedByName = opt(j, {"redeemedByName", "redeemed_by_name"}),
      .completedAt = when(j, {"completedAt", "completed_at"}),
      .invoiceEmail = opt(j, {"invoiceEmail", "invoice_email"}),
      .invoiceEmailSent = flag(j, {"invoiceEmailSent", "invoice_email_sent"}),
  };
}

WithdrawalRequest WithdrawalRequest::fromJson(const Json &j) {
  object(j, "WithdrawalRequest");
  need(j, {"id"}, "WithdrawalRequest.id");
  // A missing status reads as "PENDING", so a request counts as open unless the server says
  // otherwise. The code is a plain string here, whereas MerchantWithdrawal can tell a missing code
  // from an empty one.
  return {
      .code = text(j, {"code"}),
      .amount = num(j, {"amount"}),
      .currency = text(j, {"currency"}, QStringLiteral("SSP")),
      .organizationName = opt(j, {"organizationName", "organization_name"}),
      .status = text(j, {"status"}, QStringLiteral("PENDING")),
      .createdAt = when(j, {"createdAt", "created_at"}),
  };
}
