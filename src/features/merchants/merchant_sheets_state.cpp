/*
 * Holds the forms for editing a shop and for linking a business. Each save() ignores taps while
 * saving, validates, and passes a task to submitKept with the id its outcome is kept under: the
 * merchant id for an edit, the trimmed Pay ID for a link. Both constructors register their outcome
 * kind and warning text first. Both forms read the commission through commissionRateFrom, so the
 * same limits and message apply.
 */
#include "features/merchants/merchant_sheets_state.h"

#include "core/platform/image_picker.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/amounts.h"
#include "features/merchants/merchants_repository.h"

#include <QPointer>
#include <QScopeGuard>
#include <QUrl>

#include <utility>

// An empty field means 0, not an error. Both ends are allowed: "0" and "100" pass, while "-1",
// "100.5" and text that does not parse give nullopt.
std::optional<double> commissionRateFrom(const QString &typed) {
  const QString t = typed.trimmed();
  if (t.isEmpty()) return 0.0;
  const auto rate = parseDecimal(t);
  if (!rate || *rate < 0 || *rate > 100) return std::nullopt;
  return rate;
}

namespace {
const QString kRateMessage = QStringLiteral("Commission rate must be between 0 and 100");
}

EditMerchantSheetState::EditMerchantSheetState(QObject *parent) : SheetState(parent) { keepsOutcomes(outcomeKind(), unknownText()); }

QString EditMerchantSheetState::outcomeKind() { return QStringLiteral("shopUpdate"); }

QString EditMerchantSheetState::unknownText() {
  return QStringLiteral("We could not confirm whether this shop's changes were saved. Check the shops list before saving them again.");
}

LinkBusinessSheetState::LinkBusinessSheetState(QObject *parent) : SheetState(parent) { keepsOutcomes(outcomeKind(), unknownText()); }

QString LinkBusinessSheetState::outcomeKind() { return QStringLiteral("businessLink"); }

QString LinkBusinessSheetState::unknownText() {
  return QStringLiteral(
      "We could not confirm whether this link request was sent. Check the pending link requests before sending it again.");
}

void EditMerchantSheetState::setUpFor(const Merchant &merchant) {
  // The whole merchant is kept because save() needs its id and ticket setting besides the edited
  // fields. The fields are written directly, so formChanged goes out once, after all are in place.
  m_merchant = merchant;
  m_commission = formatRate(merchant.commissionRate);
  m_active = merchant.isActive;
  Q_EMIT setUp();
  Q_EMIT formChanged();
}

void EditMerchantSheetState::setCommission(const QString &text) {
  if (text == m_commission) return;
  m_commission = text;
  Q_EMIT formChanged();
}

void EditMerchantSheetState::setActive(bool active) {
  if (active == m_active) return;
  m_active = active;
  Q_EMIT formChanged();
}

void EditMerchantSheetState::save() {
  if (saving()) return;
  const auto rate = commissionRateFrom(m_commission);
  if (!rate) {
    setError(kRateMessage);
    return;
  }
  auto &repo = container().read(merchantsRepositoryProvider);
  // The values are copied into the task, so later edits to the form do not alter what it sends.
  // The ticket setting goes back as it was received.
  submitKept([&repo, id = m_merchant.id, active = m_active, rate = *rate,
              tickets = m_merchant.sellsTickets] { return discard(repo.update(id, active, rate, tickets)); },
             m_merchant.id);
}

void LinkBusinessSheetState::setIdType(const QString &type) {
  // The default is filled in before the comparison, so clearing the type while it is already
  // "National ID" signals nothing.
  const QString t = type.isEmpty() ? QStringLiteral("National ID") : type;
  if (t == m_idType) return;
  m_idType = t;
  Q_EMIT formChanged();
}

QString LinkBusinessSheetState::photoUrl() const { return m_photo ? QUrl::fromLocalFile(*m_photo).toString() : QString(); }

void LinkBusinessSheetState::pickIdPhoto() {
  // a second tap while the picker is open starts nothing
  if (m_picking) return;
  start(pick());
}

QCoro::Task<> LinkBusinessSheetState::pick() {
  QPointer<LinkBusinessSheetState> self(this);
  m_picking = true;
  // a picker that fails must not leave the source choice shut
  const auto reopen = qScopeGuard([self] {
    if (self) self->m_picking = false;
  });
  std::optional<QString> file = co_await container().read(imagePickerProvider).pickImage(this);
  // Without a file the photo chosen earlier stays.
  if (!self || !file) co_return;
  m_photo = std::move(file);
  Q_EMIT photoChanged();
}

// Gives the first failure only, in this fixed order. A nullopt result is what lets save() and
// send() dereference the rate and the photo.
std::optional<QString> LinkBusinessSheetState::firstProblem() const {
  if (m_payId.trimmed().isEmpty()) return QStringLiteral("Pay ID is required");
  if (m_fullName.trimmed().isEmpty()) return QStringLiteral("The linked person's full name is required");
  if (m_phone.trimmed().isEmpty()) return QStringLiteral("The linked person's phone number is required");
  if (m_idNumber.trimmed().isEmpty()) return QStringLiteral("ID number is required");
  if (!m_photo) return QStringLiteral("A photo of the ID document is required");
  if (!commissionRateFrom(m_commission)) return kRateMessage;
  return std::nullopt;
}

void LinkBusinessSheetState::save() {
  if (saving()) return;
  if (auto problem = firstProblem()) {
    setError(*problem);
    return;
  }
  // a link is known by the Pay ID it asks for
  submitKept([this, rate = *commissionRateFrom(m_commission)] { return send(rate); }, m_payId.trimmed());
}

QCoro::Task<> LinkBusinessSheetState::send(double rate) {
  QPointer<LinkBusinessSheetState> self(this);
  // The link is built before the wait, from the same trimmed texts that firstProblem() tested.
  BusinessLink link{m_payId.trimmed(), rate, m_fullName.trimmed(), m_phone.trimmed(), m_idType, m_idNumber.trimmed(), *m_photo};
  auto &snackBar = container().read(snackBarProvider);
  const QString message = co_await container().read(merchantsRepositoryProvider).linkBusiness(std::move(link));
  // The reply's message is shown only if the sheet still exists.
  if (self) snackBar.show(message);
}

#include "moc_merchant_sheets_state.cpp"
