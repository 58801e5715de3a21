#pragma once

#include "core/di/provider_container.h"
#include "models/transaction.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <optional>

class ApiClient;

struct TransactionListResult {
  QList<Transaction> transactions;  // in the server's order
  int pages = 1;                    // 1 when the server reports none
};

// Filters of a list request; a text that is absent (or, where noted, empty) is not sent.
struct TransactionListOptions {
  int page = 1;
  int limit = 20;
  std::optional<QString> search;          // left out when empty
  std::optional<QString> startDate;       // year-month-day; sent whenever given
  std::optional<QString> endDate;         // year-month-day; sent whenever given
  std::optional<QString> branchId;        // left out when empty
  std::optional<QString> originBranchId;  // left out when empty
};

struct NewTransaction {
  QString senderName;
  QString senderPhone;  // left out when empty
  QString recipientName;
  QString recipientPhone;  // left out when empty
  double amount = 0;       // what the destination pays out
  double fee = 0;          // the commission
  QString currency;
  std::optional<QString> destinationBranchId;
  QString notes;  // left out when empty
};

// The money-transfer endpoints. Stateless: every call goes to the server.
class TransactionRepository {
public:
  explicit TransactionRepository(ApiClient &api) : m_api(api) {}

  // `status` may be a comma-separated list ("PENDING,SENT"); left out when empty.
  QCoro::Task<TransactionListResult> list(std::optional<QString> status, QString view, TransactionListOptions options = {});
  QCoro::Task<Transaction> getById(QString id);
  QCoro::Task<Transaction> create(NewTransaction transfer);
  QCoro::Task<Transaction> updateStatus(QString id, QString status, std::optional<QString> cancelReason = std::nullopt,
                                        std::optional<QString> pin = std::nullopt);
  // The server moves the transfer to "RECEIVED".
  QCoro::Task<Transaction> verify(QString id, std::optional<QString> pin = std::nullopt);

  // Readers of the replies' data, public for the tests of odd replies.
  static TransactionListResult readList(const Json &data);
  static Transaction readCreated(const Json &data);

private:
  ApiClient &m_api;
};

extern const Provider<TransactionRepository> transactionRepositoryProvider;
