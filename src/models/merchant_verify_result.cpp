/*
 * Reads the outcome of a code check from one JSON object. No key is demanded, so a refusal
 * carrying just "valid" still parses, with its details empty and sellsTickets false.
 */
#include "models/merchant_verify_result.h"

#include "models/record_reader.h"

using namespace rec;

MerchantVerifyResult MerchantVerifyResult::fromJson(const Json &j) {
  object(j, "MerchantVerifyResult");
  return {
      .valid = flag(j, {"valid"}),
      .referenceCode = opt(j, {"referenceCode"}),
      .payerName = opt(j, {"payerName"}),
      .amount = optNum(j, {"amount"}),
      .currency = opt(j, {"currency"}),
      .branchName = opt(j, {"branchName"}),
      .createdAt = when(j, {"createdAt"}),
      .sellsTickets = flag(j, {"sellsTickets"}),
      .redeemedAt = when(j, {"redeemedAt"}),
      .redeemedByName = opt(j, {"redeemedByName"}),
  };
}
