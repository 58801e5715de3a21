/*
 * Holds the customer list and its search text, and feeds the cards to a keyed model. A load sends
 * the trimmed text, and the answer replaces m_customers as a whole; customersChanged then has the
 * model take cards() again. Setting the search only stores text, so the list stays as it was until
 * the next load. Opening a customer waits for the pushed page to close and then goes down the same
 * load path.
 */
#include "features/customers/customers_screen_state.h"

#include "core/api/path.h"
#include "core/di/provider_container.h"
#include "core/router/router.h"
#include "core/screen/snack_bar_service.h"
#include "features/customers/customers_repository.h"

#include <QPointer>

CustomersScreenState::CustomersScreenState(QObject *parent) : ScreenState(parent) {
  setLoading(true);
  // what CustomerCard takes of each card
  m_cards.offerKeys({QStringLiteral("customerId"), QStringLiteral("name"), QStringLiteral("phone"), QStringLiteral("hasIdNumber")});
  // Whatever changes m_customers has to emit customersChanged, or the model keeps the old cards.
  m_cards.follow(this, &CustomersScreenState::customersChanged, [this] { return cards(); });
}

void CustomersScreenState::setSearch(const QString &s) {
  // An unchanged text emits nothing, so a field bound both ways cannot loop.
  if (s == m_search) return;
  m_search = s;
  Q_EMIT searchChanged();
}

QVariantMap CustomersScreenState::cardOf(const Customer &c) {
  return {
      {QStringLiteral("id"), c.id},
      // QML has no property named id
      {QStringLiteral("customerId"), c.id},
      {QStringLiteral("name"), c.name},
      {QStringLiteral("phone"), c.phone.value_or(QStringLiteral("No phone on file"))},
      // any ID number counts, an empty one too
      {QStringLiteral("hasIdNumber"), c.idNumber.has_value()},
  };
}

QVariantList CustomersScreenState::cards() const {
  QVariantList out;
  out.reserve(m_customers.size());
  for (const auto &c : m_customers) out.append(cardOf(c));
  return out;
}

void CustomersScreenState::load() { start(fullLoad()); }

QCoro::Task<> CustomersScreenState::fullLoad() {
  // Only the text sent is trimmed; the field keeps its spaces.
  auto fetch = container().read(customersRepositoryProvider).list(m_search.trimmed());
  co_await runNewestLoad(std::move(fetch), [this](CustomersResult result) {
    m_customers = std::move(result.customers);
    Q_EMIT customersChanged();
  });
}

QString CustomersScreenState::customerRoute(const QString &id) { return path(QStringLiteral("customers"), id).toString(); }

void CustomersScreenState::openCustomer(const QString &id) {
  QString route;
  try {
    // The route is built before anything starts, so a bad id ends in a message, with no page
    // pushed and no reload.
    route = customerRoute(id);
  } catch (const ApiException &e) {
    container().read(snackBarProvider).show(e.message);
    return;
  }
  start(openAndReload(route));
}

QCoro::Task<> CustomersScreenState::openAndReload(QString route) {
  // The page can stay open for long and this state may be destroyed meanwhile. The pointer is then
  // null and no member may be touched after the wait.
  QPointer<CustomersScreenState> self(this);
  Router &router = container().read(routerProvider);
  auto closed = router.push(route);
  co_await closed;
  if (self) co_await fullLoad();
}

#include "moc_customers_screen_state.cpp"
