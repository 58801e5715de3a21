#pragma once

#include "core/api/json.h"

#include <QList>
#include <QString>

#include <optional>

// Declared, not included: what holds a report does not recompile when the transfer record changes.
struct Transaction;

// A report period's counters.
struct ReportSummary {
  int total = 0;
  int received = 0;
  int cancelled = 0;
  double totalAmount = 0;
  double earnedFees = 0;

  static ReportSummary fromJson(const Json &json);
};

// One bucket of a report: an agent, a branch or a day.
struct ReportPoint {
  QString label;
  int count = 0;
  double amount = 0;

  static ReportPoint fromJson(const Json &json);
};

// Merchant payments collected in the period.
struct MerchantCommissionSummary {
  int count = 0;
  double totalCommission = 0;

  static MerchantCommissionSummary fromJson(const Json &json);
};

// One period report.
struct ReportResult {
  ReportSummary summary;
  QList<ReportPoint> points;
  QList<ReportPoint> byBranch;
  QList<Transaction> transactions;
  std::optional<MerchantCommissionSummary> merchantCommission;

  // A daily reply: the points are its agents.
  static ReportResult daily(const Json &json);
  // A weekly reply: the points are its days; it carries no branches and no transfers.
  static ReportResult weekly(const Json &json);
  // A monthly reply: the points are its days; it carries no transfers.
  static ReportResult monthly(const Json &json);
};
