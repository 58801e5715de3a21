/*
 * Holds the administrator's shops and their integrations in memory, turns them into card maps for
 * the view, and sends changes to one shop at a time. Loaded lists arrive through keep(), which
 * stores both and emits viewChanged, and the card model then rebuilds from shops(). A press goes
 * through act(), which may ask first, then begin(), which sets a busy mark, then run(), which
 * awaits the answer and clears that mark. After a successful deletion the shop is dropped locally,
 * while other successful changes reload both lists.
 */
#include "features/organizations/shops_tab_state.h"

#include "core/api/settled.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/amounts.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/organizations/hold_funds_sheet_state.h"
#include "features/organizations/organizations_repository.h"

#include <QPointer>

namespace {
// Label of selector entry 0. It shifts each integration one place down, an offset that cardOf and
// chooseIntegration both count on.
const QString noIntegration = QStringLiteral("None — ordinary business");

// The two lists travel together because a card's selector index is worked out from the shop's key
// and the integrations' order.
struct ShopLists {
  QList<PlatformShop> shops;
  QList<MerchantIntegration> integrations;
};

// The second request starts only after the first has answered, and an exception from either ends
// the task, so keep() never receives half a pair. The repository is held by reference and must
// outlive both waits.
QCoro::Task<ShopLists> fetchLists(OrganizationsRepository &repo) {
  ShopLists out;
  out.shops = co_await repo.listShops();
  out.integrations = co_await repo.listIntegrations();
  co_return out;
}
}  // namespace

ShopsTabState::ShopsTabState(QObject *parent)
    : ScreenState(parent), m_writes(this, [this] {
        // Fetches and keeps the same pair as reload(), but through silentReloadCameIn, whose
        // result tells m_writes how the reload went.
        return silentReloadCameIn(fetchLists(container().read(organizationsRepositoryProvider)),
                                  [this](ShopLists lists) { keep(std::move(lists.shops), std::move(lists.integrations)); });
      }) {
  // Starts with a space because it is appended straight after a full stop.
  const auto check = QStringLiteral(" Check the shop in the list before trying again.");
  m_writes.add(QStringLiteral("withdrawalsSuspend"),
               QStringLiteral("We could not confirm whether this shop's withdrawals were suspended or resumed.") + check);
  m_writes.add(QStringLiteral("shopActivate"),
               QStringLiteral("We could not confirm whether this shop was activated or deactivated.") + check);
  m_writes.add(QStringLiteral("shopVerify"), QStringLiteral("We could not confirm whether this shop's verification was changed.") + check);
  m_writes.add(QStringLiteral("shopIntegration"),
               QStringLiteral("We could not confirm whether this shop's integration was changed.") + check);
  m_writes.add(QStringLiteral("shopDelete"),
               QStringLiteral("We could not confirm whether this shop was deleted. Check the shops list before trying again."));
  // The hold sheet's kind is registered here as well, so its unknown outcomes are kept among this
  // tab's, although no method below sends under it.
  m_writes.add(HoldFundsSheetState::outcomeKind(), HoldFundsSheetState::unknownText());
  // Loading is on before load() runs, since note() alone cannot tell a list not yet fetched from
  // an empty one.
  setLoading(true);
  // what ShopCard and its delegate take of each card
  m_cards.offerKeys({QStringLiteral("shopId"), QStringLiteral("name"), QStringLiteral("payIdText"), QStringLiteral("verified"),
                     QStringLiteral("isActive"), QStringLiteral("statusText"), QStringLiteral("withdrawalSuspended"),
                     QStringLiteral("holdLines"), QStringLiteral("agencies"), QStringLiteral("payments"),
                     QStringLiteral("integrationIndex"), QStringLiteral("integrationText"), QStringLiteral("verifyText"),
                     QStringLiteral("toggleText"), QStringLiteral("suspendText"), QStringLiteral("suspendAsks"),
                     QStringLiteral("ownerEmail"), QStringLiteral("marks")});
  // Both signals rebuild the cards from shops(): the marks are part of each card, so a busy change
  // alone must refresh them too.
  m_cards.follow(this, &ShopsTabState::viewChanged, [this] { return shops(); });
  m_cards.follow(this, &ShopsTabState::busyChanged, [this] { return shops(); });
}

QList<PlatformShop> ShopsTabState::filtered(const QList<PlatformShop> &shops, const ListSearch &search) {
  QList<PlatformShop> out;
  for (const auto &s : shops)
    if (search.matches(s.name) || search.matches(s.payId)) out.append(s);
  return out;
}

QString ShopsTabState::holdLine(const ShopWithdrawalHold &hold) {
  QString line = hold.currency + QLatin1Char(' ') + formatWholeHalvesUp(hold.amount) + QStringLiteral(" on hold");
  // An absent or empty reason leaves the line ending at "on hold", without a dangling dash.
  if (hold.reason && !hold.reason->isEmpty()) line += QStringLiteral(" — ") + *hold.reason;
  return line;
}

QVariantMap ShopsTabState::cardOf(const PlatformShop &s, const QList<MerchantIntegration> &integrations) {
  QStringList holds;
  for (const auto &h : s.withdrawalHolds) holds.append(holdLine(h));
  // entry 0 stands for no key; a key that matches no listed integration selects nothing
  int selected = s.integrationKey ? -1 : 0;
  // Entry i of the list is selector entry i + 1: with integrations a and b, a shop keyed b matches
  // at i = 1 and gets 2. The loop does not stop at a match, so the last of duplicate keys would
  // win.
  for (int i = 0; s.integrationKey && i < integrations.size(); ++i)
    if (integrations[i].key == *s.integrationKey) selected = i + 1;
  return {
      {QStringLiteral("id"), s.id},
      // QML has no property named id
      {QStringLiteral("shopId"), s.id},
      {QStringLiteral("name"), s.name},
      {QStringLiteral("payIdText"), formatPayId(s.payId)},
      {QStringLiteral("verified"), s.verified},
      {QStringLiteral("isActive"), s.isActive},
      {QStringLiteral("statusText"), s.isActive ? QStringLiteral("Active") : QStringLiteral("Inactive")},
      {QStringLiteral("withdrawalSuspended"), s.withdrawalSuspended},
      {QStringLiteral("holdLines"), holds},
      {QStringLiteral("agencies"), QString::number(s.linkedBusinessCount)},
      {QStringLiteral("payments"), QString::number(s.paymentCount)},
      {QStringLiteral("integrationIndex"), selected},
      // what the selector shows for a key it does not list
      {QStringLiteral("integrationText"), selected < 0 ? *s.integrationKey : QString()},
      {QStringLiteral("verifyText"), s.verified ? QStringLiteral("Un-verify") : QStringLiteral("Verify")},
      {QStringLiteral("toggleText"), s.isActive ? QStringLiteral("Deactivate") : QStringLiteral("Activate")},
      {QStringLiteral("suspendText"), s.withdrawalSuspended ? QStringLiteral("Un-suspend") : QStringLiteral("Suspend Withdrawals")},
      // lifting a suspension asks nothing
      {QStringLiteral("suspendAsks"), !s.withdrawalSuspended},
      {QStringLiteral("ownerEmail"), s.ownerEmail.value_or(QString())},
  };
}

QVariantList ShopsTabState::shops() const {
  QVariantList out;
  for (const auto &s : filtered(m_shops, m_search)) {
    QVariantMap card = cardOf(s, m_integrations);
    // Added here because cardOf is static and cannot see which actions are running.
    card.insert(QStringLiteral("marks"), QVariant::fromValue(marksOf(s.id)));
    out.append(card);
  }
  return out;
}

void ShopsTabState::setSearch(const QString &text) {
  if (m_search.setText(text)) Q_EMIT viewChanged();
}

QString ShopsTabState::note() const {
  // The unfiltered list is tested first, so an empty list is not reported as a failed search.
  if (m_shops.isEmpty()) return QStringLiteral("No businesses registered yet.");
  if (filtered(m_shops, m_search).isEmpty()) return QStringLiteral("No businesses match your search.");
  return {};
}

QStringList ShopsTabState::integrationLabels() const {
  QStringList out{noIntegration};
  for (const auto &i : m_integrations) out.append(i.label);
  return out;
}

ShopMarks ShopsTabState::marksOf(const QString &id) const {
  return {.toggling = isBusy(Action::toggling, id),
          .deleting = isBusy(Action::deleting, id),
          .suspending = isBusy(Action::suspending, id),
          .integration = isBusy(Action::integration, id)};
}

QMap<QString, ShopMarks> ShopsTabState::busy() const {
  QSet<QString> ids;
  // Joining the sets first means a shop with two actions running appears once, with both marks
  // set.
  for (const auto &set : m_busy) ids.unite(set);
  QMap<QString, ShopMarks> out;
  for (const auto &id : ids) out.insert(id, marksOf(id));
  return out;
}

void ShopsTabState::listChanged() {
  // The count is updated before the signal, so whoever reads the search state in response sees the
  // new size.
  m_search.setCount(int(m_shops.size()));
  Q_EMIT viewChanged();
}

void ShopsTabState::load() { start(reload()); }

QCoro::Task<> ShopsTabState::reload() {
  return runNewestLoad(fetchLists(container().read(organizationsRepositoryProvider)),
                       [this](ShopLists lists) { keep(std::move(lists.shops), std::move(lists.integrations)); });
}

void ShopsTabState::keep(QList<PlatformShop> shops, QList<MerchantIntegration> integrations) {
  // Both lists are replaced before listChanged(), so cards are not built from new shops and old
  // integrations.
  m_shops = std::move(shops);
  m_integrations = std::move(integrations);
  // the list every warning names has answered
  m_writes.loaded();
  listChanged();
}

// The pointer leads into m_shops and is valid only until that list changes, so it must not be kept
// across a co_await.
const PlatformShop *ShopsTabState::find(const QString &id) const {
  for (const auto &s : m_shops)
    if (s.id == id) return &s;
  return nullptr;
}

// A true result leaves a mark that run() has to remove; until then the same action on this shop is
// turned away.
bool ShopsTabState::begin(Action action, const QString &id) {
  if (!find(id) || isBusy(action, id)) return false;
  m_busy[int(action)].insert(id);
  Q_EMIT busyChanged();
  return true;
}

void ShopsTabState::act(Action action, const QString &kind, const QString &id, std::function<QCoro::Task<>()> request) {
  // Checked before asking, so a press on an unlisted or busy shop raises no question. begin()
  // checks again inside the callback, because the list or the marks may have changed by the time
  // it runs.
  if (!find(id) || isBusy(action, id)) return;
  m_writes.runOrAskFirst(kind, [this, action, kind, id, request = std::move(request)] {
    const PlatformShop *s = find(id);
    // The name is copied now because the deletion message needs it after the wait, when the shop
    // may have left the list.
    const QString name = s ? s->name : QString();
    // request() is called only once begin() has succeeded, so a press turned away here sends
    // nothing.
    if (begin(action, id)) start(run(action, kind, id, name, request()));
  });
}

void ShopsTabState::toggle(const QString &id) {
  act(Action::toggling, QStringLiteral("shopActivate"), id,
      [this, id] { return container().read(organizationsRepositoryProvider).toggleShopActive(id); });
}

void ShopsTabState::toggleVerify(const QString &id) {
  // Shares the toggling mark with toggle(), so verification and activation of one shop cannot
  // overlap, though their unknown outcomes are tracked under separate kinds.
  act(Action::toggling, QStringLiteral("shopVerify"), id,
      [this, id] { return container().read(organizationsRepositoryProvider).toggleShopVerified(id); });
}

void ShopsTabState::toggleSuspend(const QString &id) {
  act(Action::suspending, QStringLiteral("withdrawalsSuspend"), id,
      [this, id] { return container().read(organizationsRepositoryProvider).toggleShopWithdrawalsSuspended(id); });
}

void ShopsTabState::deleteShop(const QString &id) {
  act(Action::deleting, QStringLiteral("shopDelete"), id,
      [this, id] { return container().read(organizationsRepositoryProvider).deleteShop(id); });
}

void ShopsTabState::chooseIntegration(const QString &id, int index) {
  // An index equal to the list size is valid because entry 0 is the fixed one: three integrations
  // allow 0 to 3, and index 3 reads element 2.
  if (index < 0 || index > m_integrations.size()) return;
  const std::optional<QString> key = index == 0 ? std::nullopt : std::optional(m_integrations[index - 1].key);
  act(Action::integration, QStringLiteral("shopIntegration"), id,
      [this, id, key] { return container().read(organizationsRepositoryProvider).setShopIntegration(id, key); });
}

QCoro::Task<> ShopsTabState::run(Action action, QString kind, QString id, QString name, QCoro::Task<> request) {
  // The state may be destroyed during either wait, so members are touched only after checking this
  // pointer. The parameters are taken by value and live in the coroutine itself.
  QPointer<ShopsTabState> self(this);
  // an unknown outcome is said above the list, which reloads under its note
  auto outcome = co_await m_writes.send(std::move(kind), std::move(request), id);
  if (self && outcome.refusal) container().read(snackBarProvider).show(*outcome.refusal);
  if (self && outcome.done) {
    if (action == Action::deleting) {
      container().read(snackBarProvider).show(shownName(name) + QStringLiteral(" deleted"));
      // The card goes at once without a new fetch, and listChanged() also corrects the search
      // count.
      m_shops.removeIf([&](const PlatformShop &s) { return s.id == id; });
      listChanged();
    } else {
      // The reload is settled rather than awaited bare, so an exception from it cannot skip
      // removing the mark below. The mark stays until the new lists are in.
      const Settled again = co_await settle(reload());
      if (again.escaped) outcome.escaped = again.escaped;
    }
  }
  // Tested again because the reload was a second wait.
  if (self) {
    m_busy[int(action)].remove(id);
    Q_EMIT busyChanged();
  }
  // Comes last, so an escaped error still reaches the caller but does not leave the shop marked
  // busy.
  outcome.rethrow();
}

bool ShopsTabState::prepareHoldSheet(HoldFundsSheetState *sheet, const QString &id) const {
  const PlatformShop *s = find(id);
  // Returns before touching the sheet, so a missing shop leaves it as it was.
  if (!sheet || !s) return false;
  sheet->setUpFor(*s);
  return true;
}

QString ShopsTabState::suspendText(const QString &name) const {
  return QStringLiteral("Suspend all withdrawals for ") + shownName(name) +
         QStringLiteral("? They'll be unable to request any new withdrawal until you un-suspend them.");
}

QString ShopsTabState::deleteText(const QString &name) const {
  return QStringLiteral("Delete ") + shownName(name) +
         QStringLiteral("? Their payment/withdrawal history is kept, but their login and every agency link will be "
                        "removed — they'll need to register again to come back.");
}

#include "moc_shops_tab_state.cpp"
