/*
 * Holds the list of organizations, narrows it by the search, turns it into card maps for the page
 * and sends the actions taken on a card. An action goes through act, which admits one at a time
 * per organization and lets m_writes decide whether to ask first; runAction then sends it, reloads
 * after success and reports the result. Ordinary and silent reloads both end in keep, the one
 * place that replaces m_orgs. viewChanged then has the card model rebuilt from cards().
 */
#include "features/organizations/organizations_tab_state.h"

#include "core/api/api_exception.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/organizations/organizations_repository.h"

#include <QPointer>

#include <exception>

namespace {
const QString pending = QStringLiteral("PENDING");
const QString approved = QStringLiteral("APPROVED");
const QString rejected = QStringLiteral("REJECTED");
}  // namespace

OrganizationsTabState::OrganizationsTabState(QObject *parent)
    : ScreenState(parent), m_writes(this, [this] {
        // This reload stores its list through keep too, so the search count, the warnings and the
        // cards are updated just as after an ordinary load.
        return silentReloadCameIn(container().read(organizationsRepositoryProvider).list(),
                                  [this](QList<Organization> list) { keep(std::move(list)); });
      }) {
  const auto check = QStringLiteral(" Check the organizations list before trying again.");
  // The kinds registered here have to match the strings the action methods pass to act; one
  // spelled differently there would have no text of its own.
  m_writes.add(QStringLiteral("orgApprove"), QStringLiteral("We could not confirm whether this registration was approved.") + check);
  m_writes.add(QStringLiteral("orgReject"), QStringLiteral("We could not confirm whether this registration was rejected.") + check);
  m_writes.add(QStringLiteral("orgVerify"),
               QStringLiteral("We could not confirm whether this organization's verification was changed.") + check);
  m_writes.add(QStringLiteral("orgActivate"),
               QStringLiteral("We could not confirm whether this organization was activated or deactivated.") + check);
  m_writes.add(QStringLiteral("orgDelete"), QStringLiteral("We could not confirm whether this organization was deleted.") + check);
  // Loading is on from construction, because m_orgs is still empty then and note() would already
  // say that nothing is registered.
  setLoading(true);
  // what OrganizationCard takes of each card
  m_cards.offerKeys({QStringLiteral("orgId"), QStringLiteral("name"), QStringLiteral("verified"), QStringLiteral("isActive"),
                     QStringLiteral("activeText"), QStringLiteral("branchCount"), QStringLiteral("userCount"), QStringLiteral("txCount"),
                     QStringLiteral("canApprove"), QStringLiteral("canReject"), QStringLiteral("verifyText"), QStringLiteral("toggleText"),
                     QStringLiteral("subtitle"), QStringLiteral("chipText"), QStringLiteral("chipTone"), QStringLiteral("ownerEmail"),
                     QStringLiteral("reason")});
  // The cards are rebuilt on viewChanged, so any change to the list or the search has to emit it
  // or the page keeps the old cards.
  m_cards.follow(this, &OrganizationsTabState::viewChanged, [this] { return cards(); });
}

void OrganizationsTabState::setSearch(const QString &text) {
  if (m_search.setText(text)) Q_EMIT viewChanged();
}

QList<Organization> OrganizationsTabState::filtered(const QList<Organization> &all, const ListSearch &search) {
  // Pending organizations move to the front while both groups keep their own order: A approved, B
  // pending, C rejected, D pending comes out as B, D, A, C.
  QList<Organization> first, rest;
  for (const auto &o : all) {
    if (!search.matches(o.name)) continue;
    (o.verificationStatus == pending ? first : rest).append(o);
  }
  return first + rest;
}

QString OrganizationsTabState::note() const {
  // This test has to come first: an empty list also filters to nothing, and the second message
  // would then blame the search.
  if (m_orgs.isEmpty()) return QStringLiteral("No organizations registered yet.");
  if (filtered(m_orgs, m_search).isEmpty()) return QStringLiteral("No organizations match your search.");
  return {};
}

QVariantMap OrganizationsTabState::cardOf(const Organization &o) {
  const QString &status = o.verificationStatus;
  // every status but the two named ones reads as a refusal
  const bool chip = status != approved;
  // A pending organization can be approved or rejected and has an amber chip. A rejected one can
  // still be approved, has a red chip and shows its note as the reason. An approved one offers
  // neither action and has no chip. A status outside these three gets the red chip and can be
  // approved, but shows no reason, since that needs exactly REJECTED.
  return {
      {QStringLiteral("id"), o.id},
      // QML has no property named id
      {QStringLiteral("orgId"), o.id},
      {QStringLiteral("name"), o.name},
      {QStringLiteral("verified"), o.verified},
      {QStringLiteral("isActive"), o.isActive},
      {QStringLiteral("activeText"), o.isActive ? QStringLiteral("Active") : QStringLiteral("Inactive")},
      {QStringLiteral("branchCount"), QString::number(o.branchCount)},
      {QStringLiteral("userCount"), QString::number(o.userCount)},
      {QStringLiteral("txCount"), QString::number(o.txCount)},
      {QStringLiteral("canApprove"), status != approved},
      {QStringLiteral("canReject"), status == pending},
      {QStringLiteral("verifyText"), o.verified ? QStringLiteral("Un-verify") : QStringLiteral("Verify")},
      {QStringLiteral("toggleText"), o.isActive ? QStringLiteral("Deactivate") : QStringLiteral("Activate")},
      {QStringLiteral("subtitle"), o.ownerName ? shownName(*o.ownerName) + QStringLiteral(" · ") + formatDate(o.createdAt) : QString()},
      {QStringLiteral("chipText"), !chip               ? QString()
                                   : status == pending ? QStringLiteral("Pending Review")
                                                       : QStringLiteral("Registration Rejected")},
      {QStringLiteral("chipTone"), !chip               ? QString()
                                   : status == pending ? QStringLiteral("amber")
                                                       : QStringLiteral("red")},
      {QStringLiteral("ownerEmail"), o.ownerEmail.value_or(QString())},
      {QStringLiteral("reason"), status == rejected && o.verificationNote ? QStringLiteral("Reason: ") + *o.verificationNote : QString()},
  };
}

QVariantList OrganizationsTabState::cards() const {
  QVariantList out;
  for (const auto &o : filtered(m_orgs, m_search)) out.append(cardOf(o));
  return out;
}

void OrganizationsTabState::load() { start(reload()); }

QCoro::Task<> OrganizationsTabState::reload() {
  return runNewestLoad(container().read(organizationsRepositoryProvider).list(),
                       [this](QList<Organization> list) { keep(std::move(list)); });
}

void OrganizationsTabState::keep(QList<Organization> list) {
  m_orgs = std::move(list);
  m_search.setCount(int(m_orgs.size()));
  // the list every warning names has answered
  m_writes.loaded();
  // Emitted last, so that whoever reads cards() or note() in response finds the new list and count
  // in place.
  Q_EMIT viewChanged();
}

// The pointer leads into m_orgs and is good only until keep replaces the list, so callers use it
// at once and never hold it across a wait. An unknown id gives null.
const Organization *OrganizationsTabState::find(const QString &id) const {
  for (const auto &o : m_orgs)
    if (o.id == id) return &o;
  return nullptr;
}

QString OrganizationsTabState::rejectText(const QString &name) const {
  return shownName(name) + QStringLiteral(" will be emailed this reason and won't be able to log in.");
}

QString OrganizationsTabState::deleteText(const QString &name) const {
  return QStringLiteral("This will permanently delete \"") + shownName(name) +
         QStringLiteral("\" and all its branches, agents, transactions, and audit logs. This cannot be undone.");
}

void OrganizationsTabState::approve(const QString &id) {
  const Organization *o = find(id);
  if (!o) return;
  // The message is built now, while the pointer is valid, and the call carries its own copy of the
  // id; by the time the reply arrives the list may be a different one.
  act(
      QStringLiteral("orgApprove"), id, [id](OrganizationsRepository &r) { return r.decide(id, QStringLiteral("APPROVE")); },
      shownName(o->name) + QStringLiteral(" approved — they can now log in"));
}

bool OrganizationsTabState::reject(const QString &id, const QString &reason) {
  const QString trimmed = reason.trimmed();
  // False is returned only for a blank reason. An organization that has left the list gives true
  // although nothing is sent, as another reason would not help.
  if (trimmed.isEmpty()) return false;
  const Organization *o = find(id);
  if (!o) return true;
  act(
      QStringLiteral("orgReject"), id,
      [id, trimmed](OrganizationsRepository &r) { return r.decide(id, QStringLiteral("REJECT"), trimmed); },
      shownName(o->name) + QStringLiteral("'s registration was rejected"));
  return true;
}

void OrganizationsTabState::toggleVerified(const QString &id) {
  // The empty message means success shows no snack bar; the reloaded card is what tells the user.
  // An id that is not in the list sends nothing.
  if (find(id)) act(QStringLiteral("orgVerify"), id, [id](OrganizationsRepository &r) { return r.toggleVerified(id); }, {});
}

void OrganizationsTabState::toggleActive(const QString &id) {
  if (find(id)) act(QStringLiteral("orgActivate"), id, [id](OrganizationsRepository &r) { return r.toggleActive(id); }, {});
}

void OrganizationsTabState::remove(const QString &id) {
  if (find(id)) act(QStringLiteral("orgDelete"), id, [id](OrganizationsRepository &r) { return r.remove(id); }, {});
}

void OrganizationsTabState::act(const QString &kind, const QString &id, std::function<QCoro::Task<>(OrganizationsRepository &)> call,
                                QString doneMessage) {
  // the card shows a spinner in place of its actions; a tap that still got through sends nothing
  if (m_busy.contains(id)) return;
  m_writes.runOrAskFirst(kind, [this, kind, id, call = std::move(call), doneMessage = std::move(doneMessage)] {
    // Checked again because this body can run later than the test above, after a question was
    // answered, and another action on the same organization may have started meanwhile.
    if (m_busy.contains(id)) return;
    m_busy.insert(id);
    Q_EMIT busyChanged();
    // The request is created only here, once the id is marked busy, so a question that is declined
    // never creates one.
    start(runAction(kind, id, call(container().read(organizationsRepositoryProvider)), doneMessage));
  });
}

QCoro::Task<> OrganizationsTabState::runAction(QString kind, QString id, QCoro::Task<> request, QString doneMessage) {
  // The screen can be destroyed while the coroutine waits. The pointer turns null then, so it is
  // tested after each wait before a member is touched.
  QPointer<OrganizationsTabState> self(this);
  // an unknown outcome is said above the list, which reloads under its note
  auto got = co_await m_writes.send(std::move(kind), std::move(request), id);
  Settled again;
  if (self && got.done) {
    // A failed reload is kept in again instead of thrown here, so the success message and the
    // release of the card below still happen.
    again = co_await settle(reload());
    if (self && !doneMessage.isEmpty()) container().read(snackBarProvider).show(doneMessage);
  }
  if (self && got.refusal) container().read(snackBarProvider).show(*got.refusal);
  if (self) {
    // Released only after the reload, so the card stays locked while it shows the old state.
    // Otherwise a second tap on a stale "Deactivate" would flip the organization back to active.
    m_busy.remove(id);
    Q_EMIT busyChanged();
  }
  // Errors leave last, after the id is released; thrown earlier they would keep the card busy. The
  // action's own error goes before the reload's.
  got.rethrow();
  again.rethrow();
}

#include "moc_organizations_tab_state.cpp"
