/*
 * Reads branches, their balances per currency, their expenses and the cash supplies between them
 * from JSON. Each reader first checks the record through object(), then fills the struct in one
 * braced list, trying camelCase keys before snake_case ones. The initializers must stay in the
 * order the header declares the members, or the code does not compile.
 */
#include "models/branch.h"

#include "models/record_reader.h"

using namespace rec;

// The closing balance is taken as the server sends it, not worked out from the other figures.
// There is no id to require here.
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

// The balances are nested records, read as a list of BranchCurrencyBalance.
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

// Only the expense's own id is required; the branch id is read as ordinary text.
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

// The fallbacks given here decide the result, since each named member is set explicitly; a changed
// default in the header has to be changed here too.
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
