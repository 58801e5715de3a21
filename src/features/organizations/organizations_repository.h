#pragma once

#include "core/api/path.h"
#include "core/di/provider_container.h"
#include "models/organization.h"
#include "models/platform_shop.h"
#include "models/user_lookup_result.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <optional>

class ApiClient;

// The platform administrator's "/organizations" endpoints and the shop-integration endpoints
// under "/merchants"; also the logo upload of an organization. No cache: every call is one
// request. The toggles carry no wished-for state: the server flips the flag.
class OrganizationsRepository {
public:
  explicit OrganizationsRepository(ApiClient &api) : m_api(api) {}

  QCoro::Task<QList<Organization>> list();
  // No body, as for every toggle below.
  QCoro::Task<> remove(QString id);
  QCoro::Task<> toggleActive(QString id);
  QCoro::Task<> toggleVerified(QString id);
  // `decision` is "APPROVE" or "REJECT"; `reason` is sent only when given.
  QCoro::Task<> decide(QString id, QString decision, std::optional<QString> reason = std::nullopt);
  // Sends the file as the part "logo" under its own name; returns the stored logo's address.
  QCoro::Task<QString> uploadLogo(QString organizationId, QString filePath);

  QCoro::Task<QList<PlatformShop>> listShops();
  QCoro::Task<> deleteShop(QString id);
  QCoro::Task<> toggleShopActive(QString id);
  QCoro::Task<> toggleShopVerified(QString id);
  QCoro::Task<> toggleShopWithdrawalsSuspended(QString id);
  // An amount of 0 lifts the currency's hold; `reason` is sent only when given.
  QCoro::Task<> setShopWithdrawalHold(QString shopId, QString currency, std::optional<QString> reason, double amount);

  QCoro::Task<QList<MerchantIntegration>> listIntegrations();
  // No key makes the shop an ordinary business: `integrationKey` goes out as null, never left out.
  QCoro::Task<> setShopIntegration(QString shopId, std::optional<QString> integrationKey);

  QCoro::Task<UserLookupResult> lookupUserByEmail(QString email);
  QCoro::Task<> disableUserTotp(QString userId);

private:
  QCoro::Task<> putNoBody(Path p);

  ApiClient &m_api;
};

extern const Provider<OrganizationsRepository> organizationsRepositoryProvider;
