/*
 * Reads one money transfer from JSON, trying the camelCase key before the snake_case one where a
 * field has both. Only the two identifiers are required; the other fields fall back to a default
 * or stay absent.
 */
#include "models/transaction.h"

#include "models/record_reader.h"

using namespace rec;

Transaction Transaction::fromJson(const Json &j) {
  object(j, "Transaction");
  // Designated initializers must follow the order in which the struct declares its members, so
  // moving a field there means moving it here. The amount and fee go through num, which throws
  // from ten trillion up: 9999999999999.99 is read, 10000000000000 is refused.
  return {
      .id = req(j, {"id"}, "Transaction.id"),
      .txId = req(j, {"txId", "tx_id"}, "Transaction.txId"),
      .senderName = text(j, {"senderName", "sender_name"}),
      .senderPhone = opt(j, {"senderPhone", "sender_phone"}),
      .recipientName = text(j, {"recipientName", "recipient_name"}),
      .recipientPhone = opt(j, {"recipientPhone", "recipient_phone"}),
      .amount = num(j, {"amount"}),
      .fee = num(j, {"fee"}),
      .currency = text(j, {"currency"}, QStringLiteral("SSP")),
      .status = text(j, {"status"}, QStringLiteral("PENDING")),
      .branchId = opt(j, {"branchId", "branch_id"}),
      .branchName = opt(j, {"branchName", "branch_name"}),
      .destinationBranchId = opt(j, {"destinationBranchId", "destination_branch_id"}),
      .destinationBranchName = opt(j, {"destinationBranchName", "destination_branch_name"}),
      .destinationBranchCity = opt(j, {"destinationBranchCity", "destination_branch_city"}),
      .destinationCity = opt(j, {"destinationCity", "destination_city"}),
      .notes = opt(j, {"notes"}),
      .createdByName = opt(j, {"createdByName", "created_by_name"}),
      .sentByName = opt(j, {"sentByName", "sent_by_name"}),
      .sentAt = when(j, {"sentAt", "sent_at"}),
      .verifiedByName = opt(j, {"verifiedByName", "verified_by_name"}),
      .verifiedAt = when(j, {"verifiedAt", "verified_at"}),
      .cancelReason = opt(j, {"cancelReason", "cancel_reason"}),
      .createdAt = when(j, {"createdAt", "created_at"}),
  };
}
