#pragma once

#include "core/di/provider_container.h"
#include "models/branch.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <optional>

class ApiClient;

// The backend's "/branches" endpoints: branches with their balances, opening balances,
// expenses and cash supply between branches. No cache: every call is one request.
class BranchesRepository {
public:
  explicit BranchesRepository(ApiClient &api) : m_api(api) {}

  // The organization's branches in the server's order, each with its balances.
  QCoro::Task<QList<Branch>> list();
  QCoro::Task<Branch> create(QString name);
  // Sends only what is given; an empty object when neither.
  QCoro::Task<Branch> update(QString id, std::optional<QString> name, std::optional<bool> isActive);
  QCoro::Task<> remove(QString id);

  // `notes` is always sent, also when empty.
  QCoro::Task<> setOpeningBalance(QString branchId, double amount, QString currency, QString notes);

  QCoro::Task<QList<BranchExpense>> listExpenses(QString branchId);
  // `description` is left out when empty.
  QCoro::Task<> recordExpense(QString branchId, double amount, QString currency, QString description);

  QCoro::Task<QList<BranchSupply>> listSupplies();
  // `notes` is left out when empty.
  QCoro::Task<> requestSupply(QString toBranchId, double amount, QString currency, QString notes);
  // The three decisions carry no body.
  QCoro::Task<> confirmSupply(QString id);
  QCoro::Task<> rejectSupply(QString id);
  QCoro::Task<> cancelSupply(QString id);

private:
  QCoro::Task<> decide(QString id, const char *decision);

  ApiClient &m_api;
};

extern const Provider<BranchesRepository> branchesRepositoryProvider;
