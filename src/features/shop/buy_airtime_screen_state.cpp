/*
 * Sells airtime for a phone number, paid from a shop's SSP balance at one agency. load brings in
 * the shop and chooses the agency; confirmAndPay checks the form, askToConfirm stores the phone
 * and amount, and answerConfirm hands them to runPay, whose payment becomes the receipt. A payment
 * that went through drops the shop, and buyAnother loads it again. After an unknown outcome the
 * balance is read again in the background while the form stays.
 */
#include "features/shop/buy_airtime_screen_state.h"

#include "core/di/provider_container.h"
#include "core/screen/busy_scope.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/amounts.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/merchants/merchants_repository.h"
#include "features/shop/shop_balance.h"

#include <QPointer>
#include <QRegularExpression>

namespace {
const QString kSsp = QStringLiteral("SSP");
}

BuyAirtimeScreenState::BuyAirtimeScreenState(QObject *parent)
    : ScreenState(parent),
      m_money(QStringLiteral("airtimeBuy"),
              QStringLiteral("We could not confirm whether this top-up went through. Check the available balance before buying again."),
              // the warning has a line of its own under the button, which it never moves
              this),
      m_refresh(this, [this] { return reloadBalance(); }) {
  // notLinked is true as long as there is no shop, so the loading flag is what tells the time
  // before the first load from a shop without agencies.
  setLoading(true);
  m_refresh.names(m_money);
}

QVariantList BuyAirtimeScreenState::agencyChoices() const {
  if (!m_shop || m_shop->links.size() < 2) return {};
  return agencyChoicesOf(m_shop->links);
}

void BuyAirtimeScreenState::setAgencyId(const QString &id) {
  if (m_agencyId == id) return;
  m_agencyId = id;
  Q_EMIT formChanged();
}

void BuyAirtimeScreenState::setPhoneText(const QString &t) {
  // Unchanged text stops here, which ends the round trip when a field bound both ways writes back
  // what it was just given.
  if (t == m_phone) return;
  m_phone = t;
  Q_EMIT formChanged();
}

void BuyAirtimeScreenState::setAmountText(const QString &t) {
  if (t == m_amount) return;
  m_amount = t;
  Q_EMIT formChanged();
}

double BuyAirtimeScreenState::availableSsp() const {
  if (!m_shop) return 0;
  return linkBalance(m_shop->links, m_agencyId, kSsp);
}

QString BuyAirtimeScreenState::availableLine() const {
  if (!m_agencyId) return {};
  return formatMoney(kSsp, availableSsp()) + QStringLiteral(" available");
}

AirtimeReceipt BuyAirtimeScreenState::receipt() const {
  if (!m_result) return {};
  // The order of the tests below matters: each guards the next, since at() throws on a missing key
  // and get<bool>() on a value of another type.
  const BillPayment &r = *m_result;
  // only a JSON true: a text "true" is not the service's test flag
  const bool testMode = r.externalDetails && r.externalDetails->is_object() && r.externalDetails->contains("testMode") &&
                        r.externalDetails->at("testMode").is_boolean() && r.externalDetails->at("testMode").get<bool>();
  return {.phoneLine = QStringLiteral("Phone: ") + r.externalAccountRef.value_or(QString()),
          .confirmationLine = r.externalProductRef ? QStringLiteral("Confirmation: ") + *r.externalProductRef : QString(),
          .amountText = formatMoney(r.currency, r.amount),
          .testMode = testMode};
}

void BuyAirtimeScreenState::snack(const QString &text) { container().read(snackBarProvider).show(text); }

QString BuyAirtimeScreenState::localDigits(const QString &raw) {
  // Compared with '0' to '9' and not by QChar::isDigit, which would also let in digits of other
  // scripts that the nine-digit check refuses.
  QString d;
  for (const QChar c : raw)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d.append(c);
  // "+211 912 345 678" has twelve digits and loses 211; "0912 345 678" has ten and loses the 0;
  // both give 912345678. With nine digits or fewer nothing is dropped, so a local number that
  // itself begins with 211 stays whole.
  if (d.startsWith(QLatin1String("211")) && d.size() > 9)
    d.remove(0, 3);
  else if (d.startsWith(QLatin1Char('0')) && d.size() > 9)
    d.remove(0, 1);
  // Catches other prefixes: 00211912345678 loses one 0 above and is cut here to 912345678. A
  // number that is too short stays short and is refused in confirmAndPay.
  if (d.size() > 9) d = d.right(9);
  return d;
}

// Loading.

void BuyAirtimeScreenState::load() {
  // a load (the page's first, or "Buy Another"'s) starts from the first agency
  start(runNewestLoad(container().read(merchantsRepositoryProvider).getMyShop(),
                      [this](MyShop shop) { keepShop(std::move(shop), std::nullopt); }));
}

QCoro::Task<bool> BuyAirtimeScreenState::reloadBalance() {
  // under a receipt the balance waits for "Buy Another", which loads it afresh
  auto reloading = silentReloadCameIn(container().read(merchantsRepositoryProvider).getMyShop(), [this](MyShop shop) {
    // m_agencyId is read when the shop arrives and not when the reload began, so an agency chosen
    // in between is kept.
    if (!m_result) keepShop(std::move(shop), m_agencyId);
  });
  co_return co_await std::move(reloading);
}

void BuyAirtimeScreenState::keepShop(MyShop shop, const std::optional<QString> &chosen) {
  // reloadBalance passes m_agencyId itself as chosen, so chosen must not be read after this
  // assignment. shop.links has to be read before the shop is moved from.
  m_agencyId = keptAgency(shop.links, chosen);
  // agencyChoices reads m_shop, so the old list has to be taken before the new shop replaces it.
  const QVariantList before = agencyChoices();
  m_shop = std::move(shop);
  m_refresh.markCurrent();
  if (agencyChoices() != before) Q_EMIT choicesChanged();
  Q_EMIT formChanged();
}

// Paying.

void BuyAirtimeScreenState::confirmAndPay() {
  if (m_paying) return;
  const QString phone = m_phone.trimmed();
  if (!m_agencyId) return snack(QStringLiteral("Select which agency to pay from"));
  static const QRegularExpression nineDigits(QStringLiteral("^[0-9]{9}$"));
  if (!nineDigits.match(phone).hasMatch()) return snack(QStringLiteral("Enter a valid 9-digit phone number"));
  const std::optional<double> amount = parseDecimal(m_amount);
  // Written as !(x > 0) so that NaN is refused along with zero and negative amounts. A text found
  // too large gets its own message.
  if (!amount || !(*amount > 0)) return snack(tooLargeAmount(m_amount).value_or(QStringLiteral("Enter a valid amount")));
  if (auto refusal = insufficientBalance(*amount, availableSsp(), kSsp)) return snack(*refusal);
  // The checked phone and amount are captured by value; what is typed while a question is open
  // does not reach them.
  m_money.runOrAskFirst([this, phone, amount = *amount] { askToConfirm(phone, amount); });
}

void BuyAirtimeScreenState::askToConfirm(const QString &phone, double amount) {
  // Asked again, since this may run some time after the checks in confirmAndPay.
  if (m_paying || !m_agencyId) return;
  QString via;
  for (const auto &l : m_shop ? m_shop->links : QList<MerchantOrgLink>())
    if (l.organizationId == *m_agencyId) {
      via = shownName(l.organizationName);
      break;
    }
  // Relies on the nine digits checked before: 912345678 is shown as "+211 912 345 678".
  const QString shown = QStringLiteral("+211 ") + phone.left(3) + QLatin1Char(' ') + phone.mid(3, 3) + QLatin1Char(' ') + phone.mid(6);
  // The phone and amount kept here are the ones answerConfirm pays, so later typing in the fields
  // cannot make the payment differ from them.
  m_confirm = Asked{
      .summary = {.topUpLine = QStringLiteral("Top up ") + shown + QStringLiteral(" with ") + formatMoney(kSsp, amount) + QLatin1Char('?'),
                  .viaLine = QStringLiteral("Via: ") + via},
      .phone = phone,
      .amount = amount};
  // formChanged goes first, so that summary is already up to date when summaryToConfirm opens the
  // question.
  Q_EMIT formChanged();
  Q_EMIT summaryToConfirm();
}

void BuyAirtimeScreenState::answerConfirm(bool yes) {
  // A second yes while a payment is running is dropped through m_paying.
  if (!yes || m_paying || !m_agencyId || !m_confirm) return;
  start(runPay(*m_agencyId, m_confirm->phone, m_confirm->amount));
}

QCoro::Task<> BuyAirtimeScreenState::runPay(QString organizationId, QString phone, double amount) {
  QPointer<BuyAirtimeScreenState> self(this);
  m_payError.clear();
  // Held in an optional so that it can be ended before the function returns; an exception on the
  // way ends it as well.
  std::optional<BusyScope> busy(std::in_place, this, [this](bool b) {
    m_paying = b;
    Q_EMIT formChanged();
  });
  auto got = co_await m_money.send(
      container().read(merchantsRepositoryProvider).payBill(std::move(organizationId), kConnector, std::move(phone), amount, kSsp));
  if (!self) co_return;
  if (got.value) {
    m_result = std::move(*got.value);
    // the balance has moved: "Buy Another" loads it afresh
    m_shop.reset();
    m_refresh.markCurrent();
  }
  if (got.refusal) m_payError = *got.refusal;
  // Ending the scope sets m_paying back and emits formChanged, and that signal also announces
  // m_result or m_payError, which were set without one.
  busy.reset();
  // the form and the warning stay as they are; the balance shows whether the top-up went through
  if (got.unknown) start(m_refresh.run());
  // Comes last because an exception leaves the coroutine here, with the page already in its final
  // state.
  got.rethrow();
}

void BuyAirtimeScreenState::buyAnother() {
  m_result.reset();
  m_payError.clear();
  m_phone.clear();
  m_amount.clear();
  Q_EMIT formChanged();
  // Only a payment that went through has dropped the shop; otherwise the loaded one and its agency
  // are used again.
  if (!m_shop) load();
}

// Picking a contact.

void BuyAirtimeScreenState::pickContact() { start(runPick()); }

QCoro::Task<> BuyAirtimeScreenState::runPick() {
  QPointer<BuyAirtimeScreenState> self(this);
  auto &contacts = container().read(contactsServiceProvider);
  const bool granted = co_await contacts.requestReadPermission();
  if (!self) co_return;
  if (!granted) {
    snack(QStringLiteral("Contacts permission is needed to pick a number"));
    co_return;
  }
  const std::optional<PickedContact> contact = co_await contacts.pickContact();
  if (!self || !contact) co_return;
  if (contact->phones.isEmpty()) {
    snack(shownName(contact->displayName) + QStringLiteral(" has no phone number saved"));
  } else if (contact->phones.size() == 1) {
    setPhoneText(localDigits(contact->phones.first().number));
  } else {
    m_numbers.clear();
    for (const auto &p : contact->phones) m_numbers.append({.number = p.number, .label = p.label});
    m_numberTitle = QStringLiteral("Choose a number for ") + shownName(contact->displayName);
    // The list and title are announced before askNumber, so the sheet opens with this contact's
    // numbers and not the previous ones.
    Q_EMIT numbersChanged();
    Q_EMIT askNumber();
  }
}

void BuyAirtimeScreenState::pickNumber(const QString &number) { setPhoneText(localDigits(number)); }

#include "moc_buy_airtime_screen_state.cpp"
