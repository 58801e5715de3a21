#include "merchants_repository.h"

#include "logo_upload.h"

const Provider<MerchantsRepository> merchantsRepositoryProvider{
    "merchantsRepositoryProvider", [](ProviderContainer &c) { return std::make_unique<MerchantsRepository>(c.read(apiClientProvider)); }};

QCoro::Task<QString> MerchantsRepository::uploadLogo(QString filePath) {
  co_return co_await putLogo(m_api, path("merchants", "me", "logo"), std::move(filePath));
}
