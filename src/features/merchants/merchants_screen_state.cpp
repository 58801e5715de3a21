/*
 * Keeps the linked shops and the link requests still waiting, and turns them into rows for the
 * page. The first load, the silent reload and the reload m_writes asks for all run fetch() and end
 * in keep(), which replaces both lists together and emits viewChanged. The row models follow that
 * signal and rebuild from cards() and requests(), so a change to the lists shows only once it is
 * emitted. Cancelling goes through m_writes, which may ask first.
 */
#include "features/merchants/merchants_screen_state.h"

#include "core/api/api_exception.h"
#include "core/api/path.h"
#include "core/auth/staff_pin_rule.h"
#include "core/router/router.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/amounts.h"
#include "core/utils/formatters.h"
#include "features/merchants/merchants_repository.h"

#include <QPointer>

#include <chrono>
#include <utility>

MerchantsScreenState::MerchantsScreenState(QObject *parent)
    : ViewerScreenState(parent),
      m_writes(this, [this] { return silentReloadCameIn(fetch(), [this](Lists lists) { keep(std::move(lists)); }); }) {
  m_writes.add(QStringLiteral("linkCancel"), QStringLiteral("We could not confirm whether this link request was cancelled. Check the "
                                                            "pending link requests before trying again."));
  m_writes.add(LinkBusinessSheetState::outcomeKind(), LinkBusinessSheetState::unknownText());
  m_writes.add(EditMerchantSheetState::outcomeKind(), EditMerchantSheetState::unknownText());
  // Set before anything is fetched, since noMerchants() is already true now and would read as an
  // answer.
  setLoading(true);
  m_cards.offerKeys({kShopRole});
  m_cards.follow(this, &MerchantsScreenState::viewChanged, [this] { return idRows(cards(), kShopRole); });
  m_requestRows.offerKeys({QStringLiteral("request")});
  m_requestRows.follow(this, &MerchantsScreenState::viewChanged, [this] { return idRows(requests(), QStringLiteral("request")); });
}

bool MerchantsScreenState::staff() { return requiresPin(container()); }

// Without a viewer, only the staff rule can grant this.
bool MerchantsScreenState::canManage() {
  const auto user = viewer();
  return staff() || (user && user->role == AppRole::admin);
}

QString MerchantsScreenState::title() { return staff() ? QStringLiteral("My Businesses") : QStringLiteral("Merchants"); }

QString MerchantsScreenState::emptyText() {
  return staff() ? QStringLiteral("No businesses linked yet — tap + and enter their Pay ID.")
                 : QStringLiteral("No businesses registered yet.");
}

ShopEntry MerchantsScreenState::cardOf(const Merchant &m, bool staff) {
  ShopEntry card = shopEntryOf(m);
  // A rate of 0 adds no commission text; a rate of 5 gives "Commission: 5.0%".
  if (m.commissionRate > 0) card.commissionText = QStringLiteral("Commission: ") + formatRate(m.commissionRate) + QStringLiteral("%");
  card.isPlatform = m.isPlatform;
  // The platform's own entry stays closed to editing, even for staff.
  card.editable = staff && !m.isPlatform;
  return card;
}

SentLinkEntry MerchantsScreenState::requestOf(const SentLinkRequest &r, bool cancelling) {
  const QString when = r.createdAt ? formatDateTime(r.createdAt) : QString();
  return {.id = r.id,
          .name = r.merchantName,
          .subtitle = formatPayId(r.payId.value_or(QString())) + QStringLiteral(" · sent ") + when,
          .cancelling = cancelling};
}

QList<SentLinkEntry> MerchantsScreenState::requests() const {
  QList<SentLinkEntry> out;
  // An empty m_cancelling equals no id, so no row is marked while nothing is being cancelled.
  for (const auto &r : m_requests) out.append(requestOf(r, m_cancelling == r.id));
  return out;
}

QList<ShopEntry> MerchantsScreenState::cards() {
  const bool isStaff = staff();
  QList<ShopEntry> out;
  for (const auto &m : m_merchants) out.append(cardOf(m, isStaff));
  return out;
}

bool MerchantsScreenState::prepareEdit(EditMerchantSheetState *sheet, const QString &id) const {
  if (!sheet) return false;
  for (const auto &m : m_merchants)
    if (m.id == id) {
      sheet->setUpFor(m);
      return true;
    }
  return false;
}

void MerchantsScreenState::open() {
  followSession();
  load();
  startSilentReload([this] { return runNewestSilently(fetch(), [this](Lists lists) { keep(std::move(lists)); }); });
}

void MerchantsScreenState::load() {
  start(runNewestLoad(fetch(), [this](Lists lists) { keep(std::move(lists)); }));
}

QCoro::Task<MerchantsScreenState::Lists> MerchantsScreenState::fetch() {
  // one after the other, the merchants first; the requests only for those who may manage them
  auto &repo = container().read(merchantsRepositoryProvider);
  // Read before the first suspension, so the role the load began with decides, even if the session
  // changes meanwhile.
  const bool manage = canManage();
  Lists lists;
  lists.merchants = co_await repo.list();
  // If this request fails, the exception leaves fetch() before anything is kept, and the merchants
  // just read are dropped with it.
  if (manage) lists.requests = co_await repo.listSentLinkRequests();
  co_return lists;
}

void MerchantsScreenState::keep(Lists lists) {
  m_merchants = std::move(lists.merchants);
  m_requests = std::move(lists.requests);
  // the lists every warning names have answered
  m_writes.loaded();
  Q_EMIT viewChanged();
}

void MerchantsScreenState::setCancelling(std::optional<QString> id) {
  m_cancelling = std::move(id);
  Q_EMIT viewChanged();
}

void MerchantsScreenState::cancelRequest(const QString &id) {
  // The id is captured by value because the action may run later, after a question has been
  // answered.
  m_writes.runOrAskFirst(QStringLiteral("linkCancel"), [this, id] { start(runCancel(id)); });
}

QCoro::Task<> MerchantsScreenState::runCancel(QString id) {
  // The page may be destroyed during the await, so members are touched afterwards only if this
  // pointer still holds.
  QPointer<MerchantsScreenState> self(this);
  // one noted id: a later cancellation takes its place, the first to finish clears it
  setCancelling(id);
  auto got = co_await m_writes.send(QStringLiteral("linkCancel"), container().read(merchantsRepositoryProvider).cancelLinkRequest(id), id);
  if (self && got.done) {
    container().read(snackBarProvider).show(QStringLiteral("Link request cancelled — you can now retry linking"), std::chrono::seconds(4));
    // The row is taken out locally without a reload; setCancelling() below emits the signal that
    // makes the removal visible.
    m_requests.removeIf([&id](const SentLinkRequest &r) { return r.id == id; });
  }
  if (self && got.refusal) container().read(snackBarProvider).show(*got.refusal);
  if (self) setCancelling(std::nullopt);
  // Comes last, so that an exception cannot skip clearing the mark and leave the row shown as
  // cancelling.
  got.rethrow();
}

void MerchantsScreenState::openMerchant(const QString &id) {
  QString route;
  // path() can reject an id by throwing; the reason is then shown and no page is pushed.
  try {
    route = path(QStringLiteral("merchants"), id).toString();
  } catch (const ApiException &e) {
    container().read(snackBarProvider).show(e.message);
    return;
  }
  container().read(routerProvider).pushRoute(route);
}

#include "moc_merchants_screen_state.cpp"
