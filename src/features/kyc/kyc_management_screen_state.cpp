/*
 * Lists the KYC links that match a search text and lets them be revoked or reactivated one at a
 * time. Loaded links pass through keep(), which replaces m_links and emits linksChanged so that
 * the card model takes cards() again. Questions and details are looked up in that same list by id.
 * A change runs from toggle() through m_writes into runToggle(), which then reloads the list,
 * while m_busyId holds off further changes.
 */
#include "features/kyc/kyc_management_screen_state.h"

#include "core/di/core_providers.h"
#include "core/di/provider_container.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/app_config.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/kyc/kyc_repository.h"

#include <QPointer>
#include <QUrl>

KycManagementScreenState::KycManagementScreenState(QObject *parent)
    : ScreenState(parent), m_writes(this, [this] {
        // Uses the search text as it stands when the reload runs, trimmed the same way as in
        // fullLoad().
        return silentReloadCameIn(container().read(kycRepositoryProvider).list(m_search.trimmed()),
                                  [this](KycLinksResult result) { keep(std::move(result)); });
      }) {
  // The two keys keep the directions apart, each with its own text. toggle() and runToggle() must
  // use the same keys.
  m_writes.add(QStringLiteral("kycRevoke"),
               QStringLiteral("We could not confirm whether this KYC link was revoked. Check the KYC links before trying again."));
  m_writes.add(QStringLiteral("kycReactivate"),
               QStringLiteral("We could not confirm whether this KYC link was reactivated. Check the KYC links before trying again."));
  setLoading(true);
  // what KycLinkCard takes of each card
  m_cards.offerKeys({QStringLiteral("linkId"), QStringLiteral("title"), QStringLiteral("subtitle"), QStringLiteral("avatarName"),
                     QStringLiteral("isActive"), QStringLiteral("statusText"), QStringLiteral("actionText"), QStringLiteral("actionIcon")});
  m_cards.follow(this, &KycManagementScreenState::linksChanged, [this] { return cards(); });
}

void KycManagementScreenState::setSearch(const QString &s) {
  if (s == m_search) return;
  // Only stores the text; the list follows it with the next load().
  m_search = s;
  Q_EMIT searchChanged();
}

void KycManagementScreenState::setBusyId(const QString &id) {
  if (id == m_busyId) return;
  m_busyId = id;
  Q_EMIT busyChanged();
}

const KycLink *KycManagementScreenState::find(const QString &id) const {
  // The pointer leads into m_links and is valid only until keep() replaces the list, so callers
  // must use it at once and not hold it across a co_await.
  for (const auto &l : m_links)
    if (l.id == id) return &l;
  return nullptr;
}

// A link without a contact reads "No contact on file" before the organization, and its avatar
// takes the merchant's name instead.
QVariantMap KycManagementScreenState::cardOf(const KycLink &l) {
  return {
      {QStringLiteral("id"), l.id},
      // QML has no property named id
      {QStringLiteral("linkId"), l.id},
      {QStringLiteral("title"), shownName(l.merchantName)},
      {QStringLiteral("subtitle"), (l.contactFullName ? shownName(*l.contactFullName) : QStringLiteral("No contact on file")) +
                                       QStringLiteral(" · ") + shownName(l.organizationName)},
      {QStringLiteral("avatarName"), l.contactFullName.value_or(l.merchantName)},
      {QStringLiteral("isActive"), l.isActive},
      {QStringLiteral("statusText"), l.isActive ? QStringLiteral("Active") : QStringLiteral("Revoked")},
      {QStringLiteral("actionText"), l.isActive ? QStringLiteral("Revoke") : QStringLiteral("Reactivate")},
      {QStringLiteral("actionIcon"), l.isActive ? QStringLiteral("block") : QStringLiteral("restore")},
  };
}

QVariantList KycManagementScreenState::cards() const {
  QVariantList out;
  out.reserve(m_links.size());
  for (const auto &l : m_links) out.append(cardOf(l));
  return out;
}

KycQuestion KycManagementScreenState::confirmationOf(const KycLink &l) {
  // The question is about the opposite of the present state: an active link can be revoked, a
  // revoked one reactivated. The active field records the present state, with the meaning toggle()
  // gives its parameter.
  if (l.isActive)
    return {.title = QStringLiteral("Revoke Link?"),
            .text = shownName(l.merchantName) + QStringLiteral(" will lose its link to ") + shownName(l.organizationName) +
                    QStringLiteral(". This can be reversed here later if needed."),
            .actionText = QStringLiteral("Revoke"),
            .destructive = true,
            .active = true};
  return {.title = QStringLiteral("Reactivate Link?"),
          .text = QStringLiteral("Restore ") + shownName(l.merchantName) + QStringLiteral("'s link to ") + shownName(l.organizationName) +
                  QStringLiteral("?"),
          .actionText = QStringLiteral("Reactivate"),
          .destructive = false,
          .active = false};
}

KycQuestion KycManagementScreenState::confirmationFor(const QString &id) const {
  const KycLink *l = find(id);
  // An id no longer in the list, for example after a reload, gives an empty question instead of a
  // null dereference.
  return l ? confirmationOf(*l) : KycQuestion();
}

KycDetail KycManagementScreenState::detailOf(const KycLink &l, const AppConfig &config) {
  // A missing value becomes a dash, so the detail keeps its five rows in the same order for any
  // link.
  const auto row = [](const char *label, const std::optional<QString> &value) {
    return KycDetailRow{QString::fromUtf8(label), value.value_or(QStringLiteral("—"))};
  };
  return {.merchantName = l.merchantName,
          .organizationName = l.organizationName,
          .hasPhoto = l.contactIdPhoto.has_value(),
          .photoUrl = l.contactIdPhoto ? config.kycPhotoUrl(*l.contactIdPhoto) : QUrl(),
          .rows = {row("Contact Name", l.contactFullName), row("Phone", l.contactPhone), row("ID Type", l.contactIdType),
                   row("ID Number", l.contactIdNumber), row("Linked", formatDateTime(l.createdAt))}};
}

KycDetail KycManagementScreenState::detailFor(const QString &id) {
  const KycLink *l = find(id);
  // The configuration is read here and passed in, which lets detailOf() stay static and work from
  // its arguments alone.
  return l ? detailOf(*l, container().read(appConfigProvider)) : KycDetail();
}

void KycManagementScreenState::load() { start(fullLoad()); }

// Kept apart from load() so that runToggle() can await the reload and see its failure.
QCoro::Task<> KycManagementScreenState::fullLoad() {
  co_await runNewestLoad(container().read(kycRepositoryProvider).list(m_search.trimmed()),
                         [this](KycLinksResult result) { keep(std::move(result)); });
}

void KycManagementScreenState::keep(KycLinksResult result) {
  // The links are replaced before the signal, because cards() reads them when the model asks
  // again.
  m_links = std::move(result.links);
  // the links every warning names have answered
  m_writes.loaded();
  Q_EMIT linksChanged();
}

void KycManagementScreenState::toggle(const QString &id, bool active) {
  // A second change is turned away before a question can come up for it.
  if (!m_busyId.isEmpty() || id.isEmpty()) return;
  m_writes.runOrAskFirst(active ? QStringLiteral("kycRevoke") : QStringLiteral("kycReactivate"), [this, id, active] {
    // Checked again because this may run later, after a question, when another change has started
    // meanwhile.
    if (!m_busyId.isEmpty()) return;
    // Set before the coroutine starts, so a further call to toggle() already finds the screen
    // busy.
    setBusyId(id);
    start(runToggle(id, active));
  });
}

QCoro::Task<> KycManagementScreenState::runToggle(QString id, bool active) {
  QPointer<KycManagementScreenState> self(this);
  auto &repo = container().read(kycRepositoryProvider);
  // no co_await inside ?: — g++ 12 runs both branches
  MoneyOutcome<void> sent;
  if (active)
    sent = co_await m_writes.send(QStringLiteral("kycRevoke"), repo.revoke(id), id);
  else
    sent = co_await m_writes.send(QStringLiteral("kycReactivate"), repo.reactivate(id), id);
  if (self && sent.refusal) container().read(snackBarProvider).show(*sent.refusal);
  Settled reload;
  // The list is not altered locally, so the new state shows only through this reload. settle()
  // holds a failure back instead of throwing, which lets the busy mark be cleared first.
  if (self && sent.done) reload = co_await settle(fullLoad());
  if (self) setBusyId({});
  // Errors leave only after the mark is cleared, or the screen would refuse further changes. The
  // write's error goes first, then the reload's.
  sent.rethrow();
  reload.rethrow();
}

#include "moc_kyc_management_screen_state.cpp"
