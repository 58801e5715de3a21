#pragma once

#include "core/di/provider_container.h"
#include "models/fraud_alert.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <optional>

class ApiClient;

struct FraudAlertsResult {
  QList<FraudAlert> alerts;  // in the server's order
  int pages = 1;             // 1 when the reply has none
};

// The backend's "/fraud-alerts" endpoints. Which alerts a caller receives is the server's decision.
class FraudAlertsRepository {
public:
  static constexpr int pageSize = 50;

  explicit FraudAlertsRepository(ApiClient &api) : m_api(api) {}

  // `reviewed` is sent only when given.
  QCoro::Task<FraudAlertsResult> list(int page, std::optional<bool> reviewed = std::nullopt);
  // No body.
  QCoro::Task<> markReviewed(QString id);

  static FraudAlertsResult readList(const Json &part);

private:
  ApiClient &m_api;
};

extern const Provider<FraudAlertsRepository> fraudAlertsRepositoryProvider;
