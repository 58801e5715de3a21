// Every record kind's reader. The first byte picks the kind, the rest is the reply's JSON.
// A reader may refuse with DataError; anything else escaping, or a crash, is a finding.
#include "core/api/data_error.h"
#include "core/api/json_reader.h"
#include "core/auth/app_user.h"
#include "models/agent.h"
#include "models/audit_log_entry.h"
#include "models/bill_payment.h"
#include "models/branch.h"
#include "models/chat_message.h"
#include "models/customer.h"
#include "models/dashboard_stats.h"
#include "models/fraud_alert.h"
#include "models/kyc_link.h"
#include "models/merchant.h"
#include "models/merchant_link_request.h"
#include "models/merchant_payment.h"
#include "models/merchant_verify_result.h"
#include "models/merchant_withdrawal.h"
#include "models/my_shop.h"
#include "models/organization.h"
#include "models/peer_company.h"
#include "models/platform_shop.h"
#include "models/report_result.h"
#include "models/staff_activity_report.h"
#include "models/transaction.h"
#include "models/user_lookup_result.h"

#include <cstddef>
#include <cstdint>

namespace {

using Reader = void (*)(const Json &);

template <class T> void read(const Json &json) {
  try {
    const T record = T::fromJson(json);
    // copied, every field is read
    const T copy = record;
    (void)copy;
  } catch (const DataError &) {}
}

// The readers of whole replies, which pages take apart themselves.
template <auto reader> void readReply(const Json &json) {
  try {
    const auto reply = reader(json);
    (void)reply;
  } catch (const DataError &) {}
}

FeesEarnedResult feesByBranch(const Json &json) { return FeesEarnedResult::read(json, "branches", "feesByCurrency"); }
FeesEarnedResult feesByCompany(const Json &json) { return FeesEarnedResult::read(json, "companies", "commissionByCurrency"); }

const Reader readers[] = {
    read<Agent>,
    read<AppUser>,
    read<AuditLogEntry>,
    read<BillConnector>,
    read<BillPayment>,
    read<BranchCurrencyBalance>,
    read<Branch>,
    read<BranchExpense>,
    read<BranchSupply>,
    read<ChatContact>,
    read<ChatMessage>,
    read<Customer>,
    read<CustomerDetail>,
    read<FraudAlert>,
    read<KycLink>,
    read<MerchantBalance>,
    read<Merchant>,
    read<MerchantDetail>,
    read<MerchantLinkRequest>,
    read<SentLinkRequest>,
    read<MerchantPayment>,
    read<MerchantVerifyResult>,
    read<MerchantWithdrawal>,
    read<WithdrawalRequest>,
    read<MerchantOrgLink>,
    read<MyShop>,
    read<Organization>,
    read<SharedAgency>,
    read<PeerCompany>,
    read<SendMoneyResult>,
    read<ShopWithdrawalHold>,
    read<PlatformShop>,
    read<MerchantIntegration>,
    read<Transaction>,
    read<UserLookupResult>,
    // new kinds go last: a seed's first byte keeps naming the same reader
    readReply<DashboardStats::fromJson>,
    readReply<PlatformStats::read>,
    readReply<feesByBranch>,
    readReply<feesByCompany>,
    readReply<ReportResult::daily>,
    readReply<ReportResult::weekly>,
    readReply<ReportResult::monthly>,
    readReply<StaffActivityReport::fromJson>,
};
constexpr size_t kinds = sizeof readers / sizeof readers[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  // read as the client reads a reply
  const auto json = readJson(reinterpret_cast<const char *>(data + 1), reinterpret_cast<const char *>(data + size));
  if (!json) return 0;
  readers[data[0] % kinds](*json);
  return 0;
}
