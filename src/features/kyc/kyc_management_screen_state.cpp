#include "kyc_management_screen_state.h"

#include "app_config.h"
#include "core_providers.h"
#include "formatters.h"
#include "kyc_repository.h"
#include "provider_container.h"
#include "snack_bar_service.h"

#include <QPointer>
#include <QUrl>

KycManagementScreenState::KycManagementScreenState(QObject *parent) : ScreenState(parent) {
  setLoading(true);
  // what KycLinkCard takes of each card
  m_cards.offerKeys({QStringLiteral("title"), QStringLiteral("subtitle"), QStringLiteral("avatarName"), QStringLiteral("isActive"),
                     QStringLiteral("statusText"), QStringLiteral("actionText"), QStringLiteral("actionIcon")});
  m_cards.follow(this, &KycManagementScreenState::linksChanged, [this] { return cards(); });
}

void KycManagementScreenState::setSearch(const QString &s) {
  if (s == m_search) return;
  m_search = s;
  Q_EMIT searchChanged();
}

void KycManagementScreenState::setBusyId(const QString &id) {
  if (id == m_busyId) return;
  m_busyId = id;
  Q_EMIT busyChanged();
}

const KycLink *KycManagementScreenState::find(const QString &id) const {
  for (const auto &l : m_links)
    if (l.id == id) return &l;
  return nullptr;
}

QVariantMap KycManagementScreenState::cardOf(const KycLink &l) {
  return {
      {QStringLiteral("id"), l.id},
      {QStringLiteral("title"), l.merchantName},
      {QStringLiteral("subtitle"),
       l.contactFullName.value_or(QStringLiteral("No contact on file")) + QStringLiteral(" · ") + l.organizationName},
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

QVariantMap KycManagementScreenState::confirmationOf(const KycLink &l) {
  if (l.isActive)
    return {{QStringLiteral("title"), QStringLiteral("Revoke Link?")},
            {QStringLiteral("text"), l.merchantName + QStringLiteral(" will lose its link to ") + l.organizationName +
                                         QStringLiteral(". This can be reversed here later if needed.")},
            {QStringLiteral("actionText"), QStringLiteral("Revoke")},
            {QStringLiteral("destructive"), true},
            {QStringLiteral("active"), true}};
  return {{QStringLiteral("title"), QStringLiteral("Reactivate Link?")},
          {QStringLiteral("text"),
           QStringLiteral("Restore ") + l.merchantName + QStringLiteral("'s link to ") + l.organizationName + QStringLiteral("?")},
          {QStringLiteral("actionText"), QStringLiteral("Reactivate")},
          {QStringLiteral("destructive"), false},
          {QStringLiteral("active"), false}};
}

QVariantMap KycManagementScreenState::confirmationFor(const QString &id) const {
  const KycLink *l = find(id);
  return l ? confirmationOf(*l) : QVariantMap();
}

QVariantMap KycManagementScreenState::detailOf(const KycLink &l, const AppConfig &config) {
  const auto row = [](const char *label, const std::optional<QString> &value) {
    return QVariantMap{{QStringLiteral("label"), QString::fromUtf8(label)}, {QStringLiteral("value"), value.value_or(QStringLiteral("—"))}};
  };
  QVariantMap out{
      {QStringLiteral("merchantName"), l.merchantName},
      {QStringLiteral("organizationName"), l.organizationName},
      {QStringLiteral("hasPhoto"), l.contactIdPhoto.has_value()},
      {QStringLiteral("rows"),
       QVariantList{row("Contact Name", l.contactFullName), row("Phone", l.contactPhone), row("ID Type", l.contactIdType),
                    row("ID Number", l.contactIdNumber), row("Linked", formatDateTime(l.createdAt))}},
  };
  out.insert(QStringLiteral("photoUrl"), l.contactIdPhoto ? config.kycPhotoUrl(*l.contactIdPhoto) : QUrl());
  return out;
}

QVariantMap KycManagementScreenState::detailFor(const QString &id) {
  const KycLink *l = find(id);
  return l ? detailOf(*l, container().read(appConfigProvider)) : QVariantMap();
}

void KycManagementScreenState::load() { start(fullLoad()); }

QCoro::Task<> KycManagementScreenState::fullLoad() {
  co_await runNewestLoad(container().read(kycRepositoryProvider).list(m_search.trimmed()), [this](KycLinksResult result) {
    m_links = std::move(result.links);
    Q_EMIT linksChanged();
  });
}

void KycManagementScreenState::toggle(const QString &id, bool active) {
  if (!m_busyId.isEmpty() || id.isEmpty()) return;
  setBusyId(id);
  start(runToggle(id, active));
}

QCoro::Task<> KycManagementScreenState::runToggle(QString id, bool active) {
  QPointer<KycManagementScreenState> self(this);
  auto &repo = container().read(kycRepositoryProvider);
  // no co_await inside ?: — g++ 12 runs both branches
  Settled sent;
  if (active)
    sent = co_await settle(repo.revoke(id));
  else
    sent = co_await settle(repo.reactivate(id));
  if (self && sent.refusal) container().read(snackBarProvider).show(*sent.refusal);
  Settled reload;
  if (self && sent.done) reload = co_await settle(fullLoad());
  if (self) setBusyId({});
  sent.rethrow();
  reload.rethrow();
}

#include "moc_kyc_management_screen_state.cpp"
