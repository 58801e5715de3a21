/*
 * Reads the report of one staff member's activity. The reply nests its data under "staff",
 * "range", "sent" and "givenOut"; part fetches each of these, and both activity sides go through
 * the same StaffActivitySection reader.
 */
#include "models/staff_activity_report.h"

#include "models/record_reader.h"

using namespace rec;

namespace {

// A nested object; absent or null reads as an empty one.
const Json &part(const Json &j, const char *key) {
  // Static because part returns a reference that must outlive the call. Both results of the
  // conditional below are const lvalues, so nothing is copied: the caller refers either to this
  // object or into j, which must stay alive meanwhile.
  static const Json empty = Json::object();
  const auto it = j.find(key);
  return it == j.end() || it->is_null() ? empty : *it;
}

}  // namespace

CurrencySummary CurrencySummary::fromJson(const Json &j) {
  object(j, "CurrencySummary");
  return {.currency = text(j, {"currency"}, QStringLiteral("SSP")),
          .count = rec::count(j, {"count"}),
          .amount = num(j, {"amount"}),
          .fees = num(j, {"fees"})};
}

StaffActivityRow StaffActivityRow::fromJson(const Json &j) {
  object(j, "StaffActivityRow");
  return {.txId = text(j, {"tx_id"}),
          .recipientName = text(j, {"recipient_name"}),
          .amount = num(j, {"amount"}),
          .currency = text(j, {"currency"}, QStringLiteral("SSP"))};
}

StaffActivitySection StaffActivitySection::fromJson(const Json &j) {
  object(j, "StaffActivitySection");
  return {.summary = listOf<CurrencySummary>(j, {"summary"}, "StaffActivitySection.summary"),
          .transactions = listOf<StaffActivityRow>(j, {"transactions"}, "StaffActivitySection.transactions")};
}

StaffActivityReport StaffActivityReport::fromJson(const Json &j) {
  object(j, "StaffActivityReport");
  const Json &staff = part(j, "staff");
  const Json &range = part(j, "range");
  // part replaces only absent or null values, so a text or list under "staff" or "range" gets this
  // far and is refused here by name.
  object(staff, "StaffActivityReport.staff");
  object(range, "StaffActivityReport.range");
  // A missing side is read from the empty object and becomes a section with two empty lists, not
  // an error.
  return {.staffName = text(staff, {"name"}),
          .staffRole = text(staff, {"role"}),
          .branchName = opt(staff, {"branchName"}),
          .rangeStart = text(range, {"start"}),
          .rangeEnd = text(range, {"end"}),
          .sent = StaffActivitySection::fromJson(part(j, "sent")),
          .givenOut = StaffActivitySection::fromJson(part(j, "givenOut"))};
}
