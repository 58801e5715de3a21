#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// One currency's cash figures of a branch.
struct BranchCurrencyBalance {
  QString currency = QStringLiteral("SSP");
  double openingBalance = 0;
  std::optional<QString> openingBalanceNotes;
  double supplyIn = 0;
  double supplyOut = 0;
  double expensesTotal = 0;
  double moneyIn = 0;
  double moneyOut = 0;
  double closingBalance = 0;

  static BranchCurrencyBalance fromJson(const Json &json);
};

// A branch: `agentCount` staff accounts, `txCount` transfers.
struct Branch {
  QString id;
  QString name;
  std::optional<QString> city;
  std::optional<QString> phone;
  bool isActive = true;
  std::optional<QDateTime> createdAt;
  int agentCount = 0;
  int txCount = 0;
  QList<BranchCurrencyBalance> balances;

  static Branch fromJson(const Json &json);
};

// An expense of a branch.
struct BranchExpense {
  QString id;
  QString branchId;
  std::optional<QString> branchName;
  double amount = 0;
  QString currency = QStringLiteral("SSP");
  std::optional<QString> description;
  std::optional<QString> createdByName;
  std::optional<QDateTime> createdAt;

  static BranchExpense fromJson(const Json &json);
};

// A cash supply from one branch to another; branch names read "—" when the server gives none.
struct BranchSupply {
  QString id;
  QString fromBranchId;
  QString fromBranchName = QStringLiteral("—");
  QString toBranchId;
  QString toBranchName = QStringLiteral("—");
  double amount = 0;
  QString currency = QStringLiteral("SSP");
  std::optional<QString> notes;
  QString status = QStringLiteral("PENDING");
  std::optional<QString> createdByName;
  std::optional<QDateTime> createdAt;

  static BranchSupply fromJson(const Json &json);
};
