/*
 * Turns customer replies into records, with the detail reader handing its nested person to
 * Customer::fromJson. The header only declares Transaction, so transaction.h is included here to
 * complete the type for the transfer list.
 */
#include "models/customer.h"

#include "models/record_reader.h"
#include "models/transaction.h"

using namespace rec;

Customer Customer::fromJson(const Json &j) {
  object(j, "Customer");
  return {
      .id = req(j, {"id"}, "Customer.id"),
      .name = text(j, {"name"}),
      .phone = opt(j, {"phone"}),
      .idType = opt(j, {"id_type"}),
      .idNumber = opt(j, {"id_number"}),
      .idPhoto = opt(j, {"id_photo"}),
      .notes = opt(j, {"notes"}),
  };
}

CustomerDetail CustomerDetail::fromJson(const Json &j) {
  object(j, "CustomerDetail");
  const auto it = j.find("customer");
  // Absent, null and non-object values share this one error, so a detail never comes back with a
  // blank customer.
  if (it == j.end() || !it->is_object()) throw DataError(QStringLiteral("CustomerDetail.customer: missing"));
  return {
      .customer = Customer::fromJson(*it),
      .transactions = listOf<Transaction>(j, {"transactions"}, "CustomerDetail.transactions"),
      .payments = listOf<MerchantPayment>(j, {"payments"}, "CustomerDetail.payments"),
  };
}
