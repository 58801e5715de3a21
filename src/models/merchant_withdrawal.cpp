#include "merchant_withdrawal.h"

#include "record_reader.h"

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

QVariantMap MerchantWithdrawal::toVariantMap() const {
  return Map()
      .set("amount", amount)
      .set("currency", currency)
      .set("branchName", branchName)
      .set("notes", notes)
      .set("createdAt", createdAt)
      .set("code", code)
      .set("merchantName", merchantName)
      .set("organizationName", organizationName)
      .set("redeemedByName", redeemedByName)
      .set("completedAt", completedAt)
      .set("invoiceEmail", invoiceEmail)
      .set("invoiceEmailSent", invoiceEmailSent)
      .take();
}

WithdrawalRequest WithdrawalRequest::fromJson(const Json &j) {
  object(j, "WithdrawalRequest");
  need(j, {"id"}, "WithdrawalRequest.id");
  return {
      .code = text(j, {"code"}),
      .amount = num(j, {"amount"}),
      .currency = text(j, {"currency"}, QStringLiteral("SSP")),
      .organizationName = opt(j, {"organizationName", "organization_name"}),
      .status = text(j, {"status"}, QStringLiteral("PENDING")),
      .createdAt = when(j, {"createdAt", "created_at"}),
  };
}

QVariantMap WithdrawalRequest::toVariantMap() const {
  return Map()
      .set("code", code)
      .set("amount", amount)
      .set("currency", currency)
      .set("organizationName", organizationName)
      .set("status", status)
      .set("createdAt", createdAt)
      .take();
}
