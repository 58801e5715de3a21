/*
 * Builds a reproducible JSON reply in which every varying field is computed from the record's
 * index, with no clock or random source, so the same count gives the same text. One loop formats
 * ids, phones and times into local buffers, picks names, branches and a status by remainder, and
 * adds the finished record to a list. That list is then wrapped in a one-page envelope and
 * serialised.
 */
#include "transfer_fixture.h"

#include "core/api/json.h"

#include <array>
#include <cstdio>

std::string transferListReply(int count) {
  static const std::array<const char *, 8> names = {"Ladu Tombe", "David Chol",    "Grace Poni Lado", "Majak Aguer",
                                                    "Achol Deng", "Garang Mabior", "Nyandeng Akol",   "Mary Ladu"};
  static const std::array<std::array<const char *, 3>, 4> branches = {{{"br-juba", "Juba Main", "Juba"},
                                                                       {"br-bor", "Bor Market", "Bor"},
                                                                       {"br-wau", "Wau Market", "Wau"},
                                                                       {"br-malakal", "Malakal Road", "Malakal"}}};
  static const std::array<const char *, 4> statuses = {"PENDING", "SENT", "RECEIVED", "CANCELLED"};
  Json list = Json::array();
  for (int i = 0; i < count; ++i) {
    char id[16], tx[16], phone1[16], phone2[16], created[32], sent[32], verified[32];
    std::snprintf(id, sizeof id, "tx-%04d", i + 1);
    std::snprintf(tx, sizeof tx, "TX%08d", 58066921 + i * 37);
    std::snprintf(phone1, sizeof phone1, "+2119%08d", 81412352 + i);
    std::snprintf(phone2, sizeof phone2, "+2119%08d", 50055796 + i * 3);
    // Days stay within 1 to 28 and hours within 8 to 17, so the later stamps, one and two hours
    // on, never cross midnight. Index 30 gives day 3, 08:30.
    const int day = 1 + i % 28, hour = 8 + i % 10, minute = i % 60;
    std::snprintf(created, sizeof created, "2026-11-%02dT%02d:%02d:00Z", day, hour, minute);
    std::snprintf(sent, sizeof sent, "2026-11-%02dT%02d:%02d:31Z", day, hour + 1, minute);
    std::snprintf(verified, sizeof verified, "2026-11-%02dT%02d:%02d:07.250Z", day, hour + 2, minute);
    const auto &from = branches[size_t(i) % branches.size()];
    const auto &to = branches[size_t(i + 1) % branches.size()];
    // Branches and statuses both cycle by four, so they move in step: a PENDING record always
    // leaves from the first branch.
    const char *status = statuses[size_t(i) % statuses.size()];
    Json t = {{"id", id}, {"txId", tx}, {"senderName", names[size_t(i) % names.size()]}, {"senderPhone", phone1}};
    t["recipientName"] = names[size_t(i + 3) % names.size()];
    t["recipientPhone"] = phone2;
    // Quarter steps from 50.0 to 50049.75, exact in binary; index 30 gives 37570 / 4 + 50 =
    // 9442.5.
    t["amount"] = 50.0 + (i * 7919 % 200000) / 4.0;
    t["fee"] = 5.0 + i % 20;
    t["currency"] = i % 3 ? "SSP" : "USD";
    t["status"] = status;
    t["branchId"] = from[0];
    t["branchName"] = from[1];
    t["destinationBranchId"] = to[0];
    t["destinationBranchName"] = to[1];
    t["destinationBranchCity"] = to[2];
    if (i % 5 == 0) t["notes"] = "Building materials";
    t["createdByName"] = names[size_t(i + 2) % names.size()];
    // Wrapping in std::string compares the text, not the pointers. Cancelled records also get the
    // sent fields.
    if (std::string(status) != "PENDING") {
      t["sentByName"] = names[size_t(i + 2) % names.size()];
      t["sentAt"] = sent;
    }
    if (std::string(status) == "RECEIVED") {
      t["verifiedByName"] = names[size_t(i + 5) % names.size()];
      t["verifiedAt"] = verified;
    }
    if (std::string(status) == "CANCELLED") t["cancelReason"] = "Sender asked to cancel";
    t["createdAt"] = created;
    list.push_back(std::move(t));
  }
  Json data = Json::object();
  data["transactions"] = std::move(list);
  data["total"] = count;
  data["page"] = 1;
  data["pages"] = 1;
  Json reply = Json::object();
  reply["success"] = true;
  reply["data"] = std::move(data);
  return reply.dump();
}
