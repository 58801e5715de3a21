/*
 * Feeds a shop's dashboard with its balances added up by currency, its Pay ID, the requests of
 * businesses to link to it, and a code to check. open follows the session, loads, and sets up the
 * silent reload. Both ways of loading get the shop and the requests together from fetch and hand
 * them to keep, which announces them with shopChanged. An answer to a request goes through
 * m_linkMoney and then loads the pair again; m_answering holds its id until that is over.
 */
#include "features/shop/merchant_dashboard_screen_state.h"

#include "core/di/core_providers.h"
#include "core/platform/clipboard.h"
#include "core/router/route_table.h"
#include "core/router/router.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/amounts.h"
#include "core/utils/formatters.h"
#include "core/widgets/hero_balance_card_state.h"
#include "features/merchants/merchants_repository.h"

#include <QPointer>

#include <algorithm>
#include <iterator>

MerchantDashboardScreenState::MerchantDashboardScreenState(QObject *parent) : ViewerScreenState(parent), m_check(this) {
  setLoading(true);
  m_requestRows.offerKeys({QStringLiteral("request")});
  // The rows follow shopChanged, so code that changes m_requests has to emit it, as keep does.
  m_requestRows.follow(this, &MerchantDashboardScreenState::shopChanged,
                       [this] { return idRows(linkRequestRows(), QStringLiteral("request")); });
}

// Currencies keep the order in which they first appear. One link with SSP 100 and USD 5 and
// another with SSP 40 give SSP 140, then USD 5.
QList<MerchantBalance> MerchantDashboardScreenState::totalBalances(const QList<MerchantOrgLink> &links) {
  QList<MerchantBalance> out;
  for (const auto &link : links)
    for (const auto &b : link.balances) {
      auto it = std::find_if(out.begin(), out.end(), [&](const MerchantBalance &t) { return t.currency == b.currency; });
      if (it == out.end()) {
        // Only balance is added up below. The other figures stay 0 in the result, so a caller can
        // use nothing but the currency and the balance.
        out.append(MerchantBalance{b.currency, 0, 0, 0});
        // append may move the list's storage, so the iterator has to be taken again.
        it = std::prev(out.end());
      }
      it->balance += b.balance;
    }
  return out;
}

QString MerchantDashboardScreenState::payIdText() const { return m_shop ? formatPayId(m_shop->payId) : QString(); }

QList<CurrencyAmount> MerchantDashboardScreenState::balanceLines() const {
  QList<CurrencyAmount> out;
  if (!m_shop) return out;
  for (const auto &b : totalBalances(m_shop->links)) out.append(CurrencyAmount{b.currency, formatAmount(b.balance)});
  // A shop without balances still gets one line, SSP 0; before the shop has loaded there is no
  // line at all.
  if (out.isEmpty()) out.append(CurrencyAmount{QStringLiteral("SSP"), QStringLiteral("0")});
  return out;
}

QString MerchantDashboardScreenState::merchantLogo() {
  const auto user = viewer();
  return user ? user->merchantLogo.value_or(QString()) : QString();
}

QList<QuickAction> MerchantDashboardScreenState::quickActions() {
  const auto tile = [](const char *label, const char *icon, const char *route, const char *color) {
    return QuickAction{.label = QString::fromLatin1(label),
                       .icon = QString::fromLatin1(icon),
                       .route = QString::fromLatin1(route),
                       .colour = QColor(QString::fromLatin1(color))};
  };
  return {tile("Buy Airtime", "phone_android", "/buy-airtime", "#F97316"), tile("My Agencies", "business", "/my-agencies", "#4F46E5"),
          tile("Request Withdrawal", "account_balance", "/withdraw", "#0D9488")};
}

LinkRequestEntry MerchantDashboardScreenState::linkRequestRowOf(const MerchantLinkRequest &r, const QUrl &photoUrl) {
  QString subtitle = QStringLiteral("wants to link to your Pay ID");
  // A rate of 0 adds nothing, and the subtitle ends after "Pay ID".
  if (r.commissionRate > 0) subtitle += QStringLiteral(" · Commission: ") + formatRate(r.commissionRate) + QStringLiteral("%");
  // The id line needs both type and number; one alone leaves it empty. hasContact and hasPhoto
  // tell a missing value from an empty one, which the plain texts cannot do.
  return {.id = r.id,
          .organizationName = r.organizationName,
          .subtitle = subtitle,
          .hasContact = r.contactFullName.has_value(),
          .contactFullName = r.contactFullName.value_or(QString()),
          .contactPhone = r.contactPhone.value_or(QString()),
          .contactIdLine = r.contactIdType && r.contactIdNumber ? *r.contactIdType + QStringLiteral(": ") + *r.contactIdNumber : QString(),
          .hasPhoto = r.contactIdPhoto.has_value(),
          .photoUrl = photoUrl};
}

QList<LinkRequestEntry> MerchantDashboardScreenState::linkRequestRows() {
  QList<LinkRequestEntry> out;
  if (m_requests.isEmpty()) return out;
  const AppConfig &config = container().read(appConfigProvider);
  // A request without a photo gets an empty QUrl, and hasPhoto is false for it.
  for (const auto &r : m_requests) out.append(linkRequestRowOf(r, r.contactIdPhoto ? config.kycPhotoUrl(*r.contactIdPhoto) : QUrl()));
  return out;
}

void MerchantDashboardScreenState::setCode(const QString &c) {
  if (c == m_code) return;
  m_code = c;
  // verify trims in the same way, so both calls give m_check the same text for a code with spaces
  // around it.
  m_check.codeEdited(c.trimmed());
  Q_EMIT codeChanged();
}

void MerchantDashboardScreenState::open() {
  followSession();
  load();
  startSilentReload([this] {
    // a refusal changes nothing; the error of a failed full load stays
    return runNewestSilently(fetch(), [this](Loaded l) { keep(std::move(l)); });
  });
}

QCoro::Task<MerchantDashboardScreenState::Loaded> MerchantDashboardScreenState::fetch() {
  // Fetched before the awaits; after them the coroutine uses only repo and its own result, not the
  // page.
  MerchantsRepository &repo = container().read(merchantsRepositoryProvider);
  // Handed back only when both calls have answered. An exception from either one leaves m_shop and
  // m_requests untouched, so a new shop is not shown with old requests.
  Loaded out;
  out.shop = co_await repo.getMyShop();
  out.requests = co_await repo.listLinkRequests();
  co_return out;
}

void MerchantDashboardScreenState::keep(Loaded loaded) {
  m_shop = std::move(loaded.shop);
  m_requests = std::move(loaded.requests);
  // the requests a link answer's warning names have answered
  m_linkMoney.figureAnswered();
  // Emitted after both members are replaced, so that whoever listens reads a shop and requests
  // that belong together.
  Q_EMIT shopChanged();
}

void MerchantDashboardScreenState::load() {
  start(runNewestLoad(fetch(), [this](Loaded l) { keep(std::move(l)); }));
}

QStringList MerchantDashboardScreenState::answeringIds() const {
  QStringList out(m_answering.cbegin(), m_answering.cend());
  // Sorted so that the same ids give the same list, whatever order the container yields them in.
  out.sort();
  return out;
}

void MerchantDashboardScreenState::respondToLinkRequest(const QString &id, bool approve) {
  if (m_answering.contains(id)) return;
  // The check is repeated inside because the callback may run only after a question was answered,
  // when this request may already have an answer on its way. id and approve are captured by value
  // for the same reason.
  m_linkMoney.runOrAskFirst([this, id, approve] {
    if (!m_answering.contains(id)) start(runRespond(id, approve));
  });
}

QCoro::Task<> MerchantDashboardScreenState::runRespond(QString id, bool approve) {
  QPointer<MerchantDashboardScreenState> self(this);
  auto &bar = container().read(snackBarProvider);
  // The id stays in the set until the reload below has ended, so the row does not become free
  // while it still shows the old state.
  m_answering.insert(id);
  Q_EMIT answeringChanged();
  auto answering = container().read(merchantsRepositoryProvider).respondToLinkRequest(id, approve);
  auto got = co_await m_linkMoney.send(std::move(answering), id);
  // Stays empty when no reload runs, as after a refusal. settle keeps an error of the reload in
  // here, so that the id is still removed before the error is raised.
  Settled reloaded;
  if (self && got.done) bar.show(approve ? QStringLiteral("Business linked") : QStringLiteral("Request rejected"));
  // the requests show what it came to; after an unknown outcome the warning stays above them
  if (self && (got.done || got.unknown)) reloaded = co_await settle(runNewestLoad(fetch(), [this](Loaded l) { keep(std::move(l)); }));
  if (self && got.refusal) bar.show(*got.refusal);
  if (self) {
    m_answering.remove(id);
    Q_EMIT answeringChanged();
  }
  // The answer's own error goes first; an error of the reload comes out only when the answer had
  // none.
  got.rethrow();
  reloaded.rethrow();
}

void MerchantDashboardScreenState::verify() {
  const QString code = m_code.trimmed();
  // A code of nothing but spaces is not sent.
  if (code.isEmpty()) return;
  m_check.verify(code);
}

void MerchantDashboardScreenState::copyPayId() {
  if (!m_shop || m_shop->payId.isEmpty()) return;
  // Copies the Pay ID as stored, not the formatted text of payIdText.
  copyToClipboard(container(), m_shop->payId);
}

void MerchantDashboardScreenState::openPayIdQr() {
  if (!m_shop) return;
  // The page receives the unformatted Pay ID too; the logo is an empty string without a user or
  // without a logo.
  container()
      .read(routerProvider)
      .pushComponent(
          pageUrl(QStringLiteral("PayIdQrScreen")),
          {{QStringLiteral("payId"), m_shop->payId}, {QStringLiteral("shopName"), m_shop->name}, {QStringLiteral("logo"), merchantLogo()}});
}

#include "moc_merchant_dashboard_screen_state.cpp"
