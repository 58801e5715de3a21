#pragma once

#include "core/api/json.h"
#include "models/organization.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// Declared, not included: what holds these figures does not recompile when the transfer record changes.
struct Transaction;

// The overall transfer counters of the role dashboard.
struct DashboardOverall {
  int total = 0;
  int pending = 0;
  int sent = 0;
  int received = 0;
  int cancelled = 0;
  double totalAmount = 0;
  double earnedFees = 0;

  static DashboardOverall fromJson(const Json &json);
};

// Today's figures.
struct DashboardToday {
  int count = 0;
  double amount = 0;
  double fees = 0;

  static DashboardToday fromJson(const Json &json);
};

// One day of the volume chart; the chart places points by their position.
struct ChartPoint {
  double amount = 0;

  static ChartPoint fromJson(const Json &json);
};

struct BranchOpeningBalance {
  QString currency = QStringLiteral("SSP");
  double openingBalance = 0;

  static BranchOpeningBalance fromJson(const Json &json);
};

// Money collected minus money paid out at a branch this month, in one currency; may be negative.
struct BranchNetFloat {
  QString currency = QStringLiteral("SSP");
  double netFloat = 0;

  static BranchNetFloat fromJson(const Json &json);
};

// One branch of the administrator's branch table; the row must carry an id, which is not kept.
struct BranchPerformance {
  QString name;
  bool isActive = true;
  int agentCount = 0;
  int txCount = 0;
  int completed = 0;
  double volume = 0;
  double feesEarned = 0;
  double merchantCommissionEarned = 0;
  QList<BranchOpeningBalance> openingBalances;
  QList<BranchNetFloat> netFloat;

  static BranchPerformance fromJson(const Json &json);
};

// The role dashboard's figures.
struct DashboardStats {
  DashboardOverall overall;
  DashboardToday today;
  QList<ChartPoint> chart;
  QList<Transaction> recentTx;
  QList<BranchPerformance> branches;

  static DashboardStats fromJson(const Json &json);
};

// Counters over the whole platform.
struct PlatformSummary {
  int totalOrgs = 0;
  int activeOrgs = 0;
  int totalBranches = 0;
  int totalUsers = 0;
  int totalTransactions = 0;
  double totalFeesEarned = 0;

  static PlatformSummary fromJson(const Json &json);
};

struct PlatformStats {
  PlatformSummary summary;
  // sent as "companies"
  QList<Organization> organizations;

  // None for a null value.
  static std::optional<PlatformStats> read(const Json &json);
};

// Amounts per currency in the order the server wrote them.
using CurrencyAmounts = QList<QPair<QString, double>>;

// One branch or business with its commission per currency; the row must carry an id, not kept.
struct FeesEarnedRow {
  QString name;
  CurrencyAmounts amounts;

  // `amountsKey` names the per-currency object: "feesByCurrency" or "commissionByCurrency".
  static FeesEarnedRow fromJson(const Json &json, const char *amountsKey);
};

// Commission earned in a period, per branch or per business.
struct FeesEarnedResult {
  CurrencyAmounts totalByCurrency;
  QList<FeesEarnedRow> rows;

  static FeesEarnedResult read(const Json &json, const char *rowsKey, const char *amountsKey);
};
