#pragma once

#include "core/di/provider_container.h"
#include "models/agent.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <optional>

class ApiClient;

// The backend's "/agents" endpoints: staff accounts (tellers and branch managers). Which accounts
// a caller sees and may change is the server's decision. No cache: every call is one request.
class AgentsRepository {
public:
  // Each given key is sent, a given empty text too; absent keys are left out.
  struct Changes {
    std::optional<QString> name;
    std::optional<QString> phone;
    std::optional<QString> role;
    std::optional<QString> branchId;
    std::optional<bool> isActive;
  };

  explicit AgentsRepository(ApiClient &api) : m_api(api) {}

  QCoro::Task<QList<Agent>> list();
  // `phone` is left out when empty, `branchId` when not given.
  QCoro::Task<> create(QString name, QString phone, QString password, QString role, std::optional<QString> branchId);
  QCoro::Task<> update(QString id, Changes changes);
  QCoro::Task<> resetPassword(QString id, QString newPassword);
  // These two carry no body.
  QCoro::Task<> resetPin(QString id);
  QCoro::Task<> unlock(QString id);

private:
  ApiClient &m_api;
};

extern const Provider<AgentsRepository> agentsRepositoryProvider;
