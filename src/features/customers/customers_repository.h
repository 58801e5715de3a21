#pragma once

#include "core/di/provider_container.h"
#include "models/customer.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

class ApiClient;

struct CustomersResult {
  QList<Customer> customers;  // in the server's order
};

// The identity details a platform administrator edits; all four always go out, empty ones too.
struct CustomerProfile {
  QString name;
  QString idType;
  QString idNumber;
  QString notes;
};

// The platform administrator's "/customers" endpoints. Only the first page of at most 50
// customers is ever asked for; the reply's paging figures are checked but not kept.
class CustomersRepository {
public:
  explicit CustomersRepository(ApiClient &api) : m_api(api) {}

  // `search` goes out only when it is not empty; the caller trims it.
  QCoro::Task<CustomersResult> list(QString search);
  QCoro::Task<CustomerDetail> get(QString id);
  // Answers the stored record.
  QCoro::Task<Customer> update(QString id, CustomerProfile profile);
  // The picked file goes out as the part "idPhoto" under its own name.
  QCoro::Task<Customer> uploadIdPhoto(QString id, QString filePath);

  static CustomersResult readCustomers(const Json &part);
  // The update's body: camelCase keys, while the records in the replies use snake_case.
  static Json profileBody(const CustomerProfile &profile);

private:
  ApiClient &m_api;
};

extern const Provider<CustomersRepository> customersRepositoryProvider;
