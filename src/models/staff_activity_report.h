#pragma once

#include "core/api/json.h"

#include <QList>
#include <QString>

#include <optional>

// A section's totals in one currency.
struct CurrencySummary {
  QString currency;
  int count = 0;
  double amount = 0;
  double fees = 0;

  static CurrencySummary fromJson(const Json &json);
};

// One transfer of a section; the server writes these in snake case only.
struct StaffActivityRow {
  QString txId;
  QString recipientName;
  double amount = 0;
  QString currency;

  static StaffActivityRow fromJson(const Json &json);
};

// One side of a staff member's activity: what they sent, or what they gave out.
struct StaffActivitySection {
  QList<CurrencySummary> summary;
  QList<StaffActivityRow> transactions;

  static StaffActivitySection fromJson(const Json &json);
};

// What one staff member sent and paid out in a period.
struct StaffActivityReport {
  QString staffName;
  QString staffRole;  // the server's role text, shown as it comes
  std::optional<QString> branchName;
  QString rangeStart;  // dates as the server writes them, not parsed
  QString rangeEnd;
  StaffActivitySection sent;
  StaffActivitySection givenOut;

  static StaffActivityReport fromJson(const Json &json);
};
