#pragma once

#include "core/di/provider_container.h"
#include "models/kyc_link.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

class ApiClient;

struct KycLinksResult {
  QList<KycLink> links;  // in the server's order
};

// The platform administrator's "/kyc" endpoints. Only the first page of at most 50 links is ever
// asked for; the reply's paging figures are checked but not used.
class KycRepository {
public:
  explicit KycRepository(ApiClient &api) : m_api(api) {}

  // `search` goes out trimmed, and only when that leaves some text.
  QCoro::Task<KycLinksResult> list(QString search);
  // These two carry no body.
  QCoro::Task<> revoke(QString id);
  QCoro::Task<> reactivate(QString id);

  // The list reply's part: `links` must be a list; `total`, `page` and `pages`, when present, numbers.
  static KycLinksResult readLinks(const Json &part);

private:
  ApiClient &m_api;
};

extern const Provider<KycRepository> kycRepositoryProvider;
