#pragma once

#include "api_client.h"
#include "provider_container.h"

#include <qcoro/qcorotask.h>

#include <QString>

// The backend's "/merchants" endpoints. No cache: every call is one request.
class MerchantsRepository {
public:
  explicit MerchantsRepository(ApiClient &api) : m_api(api) {}

  // The signed-in shop's logo: the picked file as the part "logo"; returns the stored logo's address.
  QCoro::Task<QString> uploadLogo(QString filePath);

private:
  ApiClient &m_api;
};

extern const Provider<MerchantsRepository> merchantsRepositoryProvider;
