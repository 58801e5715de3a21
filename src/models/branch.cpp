#include "branch.h"

#include "record_reader.h"

using namespace rec;

BranchCurrencyBalance BranchCurrencyBalance::fromJson(const Json &j) {
  object(j, "BranchCurrencyBalance");
  return {
      .currency = text(j, {"currency"}, QStringLiteral("SSP")),
      .openingBalance = num(j, {"openingBalance", "opening_balance"}),
      .openingBalanceNotes = opt(j, {"openingBalanceNotes", "opening_balance_notes"}),
      .supplyIn = num(j, {"supplyIn", "supply_in"}),
      .supplyOut = num(j, {"supplyOut", "supply_out"}),
      .expensesTotal = num(j, {"expensesTotal", "expenses_total"}),
      .moneyIn = num(j, {"moneyIn", "money_in"}),
      .moneyOut = num(j, {"moneyOut", "money_out"}),
      .closingBalance = num(j, {"closingBalance", "closing_balance"}),
  };
}

QVariantMap BranchCurrencyBalance::toVariantMap() const {
  return Map()
      .set("currency", currency)
      .set("openingBalance", openingBalance)
      .set("openingBalanceNotes", openingBalanceNotes)
      .set("supplyIn", supplyIn)
      .set("supplyOut", supplyOut)
      .set("expensesTotal", expensesTotal)
      .set("moneyIn", moneyIn)
      .set("moneyOut", moneyOut)
      .set("closingBalance", closingBalance)
      .take();
}

Branch Branch::fromJson(const Json &j) {
  object(j, "Branch");
  return {
      .id = req(j, {"id"}, "Branch.id"),
      .name = text(j, {"name"}),
      .city = opt(j, {"city"}),
      .phone = opt(j, {"phone"}),
      .isActive = flag(j, {"isActive", "is_active"}, true),
      .createdAt = when(j, {"createdAt", "created_at"}),
      .agentCount = count(j, {"agentCount", "agent_count"}),
      .txCount = count(j, {"txCount", "tx_count"}),
      .balances = listOf<BranchCurrencyBalance>(j, {"balances"}, "Branch.balances"),
  };
}

QVariantMap Branch::toVariantMap() const {
  return Map()
      .set("id", id)
      .set("name", name)
      .set("city", city)
      .set("phone", phone)
      .set("isActive", isActive)
      .set("createdAt", createdAt)
      .set("agentCount", agentCount)
      .set("txCount", txCount)
      .set("balances", balances)
      .take();
}

BranchExpense BranchExpense::fromJson(const Json &j) {
  object(j, "BranchExpense");
  return {
      .id = req(j, {"id"}, "BranchExpense.id"),
      .branchId = text(j, {"branchId", "branch_id"}),
      .branchName = opt(j, {"branchName", "branch_name"}),
      .amount = num(j, {"amount"}),
      .currency = text(j, {"currency"}, QStringLiteral("SSP")),
      .description = opt(j, {"description"}),
      .createdByName = opt(j, {"createdByName", "created_by_name"}),
      .createdAt = when(j, {"createdAt", "created_at"}),
  };
}

QVariantMap BranchExpense::toVariantMap() const {
  return Map()
      .set("branchId", branchId)
      .set("branchName", branchName)
      .set("amount", amount)
      .set("currency", currency)
      .set("description", description)
      .set("createdByName", createdByName)
      .set("createdAt", createdAt)
      .take();
}

BranchSupply BranchSupply::fromJson(const Json &j) {
  object(j, "BranchSupply");
  return {
      .id = req(j, {"id"}, "BranchSupply.id"),
      .fromBranchId = text(j, {"fromBranchId", "from_branch_id"}),
      .fromBranchName = text(j, {"fromBranchName", "from_branch_name"}, QStringLiteral("—")),
      .toBranchId = text(j, {"toBranchId", "to_branch_id"}),
      .toBranchName = text(j, {"toBranchName", "to_branch_name"}, QStringLiteral("—")),
      .amount = num(j, {"amount"}),
      .currency = text(j, {"currency"}, QStringLiteral("SSP")),
      .notes = opt(j, {"notes"}),
      .status = text(j, {"status"}, QStringLiteral("PENDING")),
      .createdByName = opt(j, {"createdByName", "created_by_name"}),
      .createdAt = when(j, {"createdAt", "created_at"}),
  };
}

QVariantMap BranchSupply::toVariantMap() const {
  return Map()
      .set("id", id)
      .set("fromBranchId", fromBranchId)
      .set("fromBranchName", fromBranchName)
      .set("toBranchId", toBranchId)
      .set("toBranchName", toBranchName)
      .set("amount", amount)
      .set("currency", currency)
      .set("notes", notes)
      .set("status", status)
      .set("createdByName", createdByName)
      .set("createdAt", createdAt)
      .take();
}
