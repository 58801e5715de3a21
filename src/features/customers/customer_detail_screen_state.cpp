/*
 * Loads one customer into an optional detail, from which the read-only texts and the history rows
 * are derived, and into four form fields the user can edit. Both the full load and the silent
 * reload end in keep(), which decides field by field whether typed text survives. A save or an
 * upload passes m_writes.runOrAskFirst, then sends its request through m_writes.send, and loads
 * the customer again once it is done. The tasks hold a QPointer to the page, because the page can
 * close while they wait.
 */
#include "features/customers/customer_detail_screen_state.h"

#include "core/api/path.h"
#include "core/di/core_providers.h"
#include "core/di/provider_container.h"
#include "core/platform/image_picker.h"
#include "core/router/router.h"
#include "core/screen/busy_scope.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/app_config.h"
#include "core/utils/clock.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/customers/customers_repository.h"
#include "models/transaction.h"

#include <QPointer>

#include <algorithm>

CustomerDetailScreenState::CustomerDetailScreenState(QObject *parent)
    : ScreenState(parent), m_writes(this, [this] {
        // This reload passes true to keep(), so an unknown outcome does not cost the user what is
        // typed in the form.
        return silentReloadCameIn(container().read(customersRepositoryProvider).get(m_customerId),
                                  [this](CustomerDetail detail) { keep(std::move(detail), true); });
      }) {
  m_writes.add(QStringLiteral("customerUpdate"),
               QStringLiteral("We could not confirm whether this profile was saved. Check the customer's details before saving again."));
  m_writes.add(
      QStringLiteral("customerPhoto"),
      QStringLiteral("We could not confirm whether this ID photo was uploaded. Check the customer's photo before uploading again."));
  // The page counts as loading from construction on, before load() is called.
  setLoading(true);
  // what HistoryRow takes of each row
  m_history.offerKeys({QStringLiteral("kind"), QStringLiteral("transferId"), QStringLiteral("title"), QStringLiteral("subtitle"),
                       QStringLiteral("amount"), QStringLiteral("status")});
  // The rows are computed from m_detail, so m_detail has to be set before detailChanged is
  // emitted; without a detail the list is empty.
  m_history.follow(this, &CustomerDetailScreenState::detailChanged,
                   [this] { return m_detail ? historyOf(*m_detail, container().read(clockProvider).now()) : QVariantList(); });
}

CustomerDetailScreenState::~CustomerDetailScreenState() = default;

void CustomerDetailScreenState::setCustomerId(const QString &id) {
  if (id == m_customerId) return;
  m_customerId = id;
  // only this customer's unknown outcomes concern the page
  for (MoneyRequestState *m : m_writes.requests()) m->setScope(id);
  Q_EMIT customerIdChanged();
}

// Shared by the four setters. Returning on an equal value keeps a bound editor that writes the
// same text back from raising another fieldsChanged.
void CustomerDetailScreenState::setField(QString &field, const QString &value) {
  if (field == value) return;
  field = value;
  Q_EMIT fieldsChanged();
}

QString CustomerDetailScreenState::title() const { return m_detail ? shownName(m_detail->customer.name) : QStringLiteral("Customer"); }

QString CustomerDetailScreenState::customerName() const { return m_detail ? m_detail->customer.name : QString(); }

bool CustomerDetailScreenState::hasPhone() const { return m_detail && m_detail->customer.phone.has_value(); }

QString CustomerDetailScreenState::phone() const { return hasPhone() ? *m_detail->customer.phone : QString(); }

bool CustomerDetailScreenState::hasPhoto() const { return m_detail && m_detail->customer.idPhoto.has_value(); }

QUrl CustomerDetailScreenState::photoUrlOf(const Customer &c, const AppConfig &config) {
  return c.idPhoto ? config.kycPhotoUrl(*c.idPhoto) : QUrl();
}

QUrl CustomerDetailScreenState::photoUrl() {
  return m_detail ? photoUrlOf(m_detail->customer, container().read(appConfigProvider)) : QUrl();
}

QString CustomerDetailScreenState::photoButtonText() const {
  return hasPhoto() ? QStringLiteral("Replace ID Photo") : QStringLiteral("Upload ID Photo");
}

QString CustomerDetailScreenState::historyTitle() const {
  // Counts both lists, as the rows do: 3 transfers and 2 payments give "History (5)".
  const qsizetype n = m_detail ? m_detail->transactions.size() + m_detail->payments.size() : 0;
  return QStringLiteral("History (%1)").arg(n);
}

QVariantList CustomerDetailScreenState::historyOf(const CustomerDetail &d, const QDateTime &now) {
  struct Entry {
    QDateTime at;
    QVariantMap row;
  };
  std::vector<Entry> entries;
  entries.reserve(size_t(d.transactions.size() + d.payments.size()));
  // The "t:" and "p:" prefixes keep the row keys of the two kinds apart, even if a transfer's id
  // equals a payment's reference code.
  for (const Transaction &t : d.transactions)
    entries.push_back({t.createdAt.value_or(now),
                       {{QStringLiteral("key"), QStringLiteral("t:") + t.id},
                        {QStringLiteral("kind"), QStringLiteral("transfer")},
                        {QStringLiteral("transferId"), t.id},
                        {QStringLiteral("title"), shownName(t.senderName) + QStringLiteral(" → ") + shownName(t.recipientName)},
                        {QStringLiteral("subtitle"), t.txId + QStringLiteral(" · ") + formatDate(t.createdAt)},
                        {QStringLiteral("amount"), formatMoney(t.currency, t.amount)},
                        {QStringLiteral("status"), t.status}}});
  for (const MerchantPayment &p : d.payments)
    entries.push_back({p.createdAt.value_or(now),
                       {{QStringLiteral("key"), QStringLiteral("p:") + p.referenceCode},
                        {QStringLiteral("kind"), QStringLiteral("payment")},
                        {QStringLiteral("transferId"), QString()},
                        {QStringLiteral("title"), QStringLiteral("Paid ") + shownName(p.payerName)},
                        {QStringLiteral("subtitle"), p.referenceCode + QStringLiteral(" · ") + formatDate(p.createdAt)},
                        {QStringLiteral("amount"), formatMoney(p.currency, p.amount)},
                        {QStringLiteral("status"), QString()}}});
  // The comparison must stay a strict ">", since the sort requires that equal elements never
  // precede each other. With a transfer and a payment both at 10:00 and another payment at 11:00,
  // the 11:00 payment comes first, then the transfer, then the 10:00 payment, because transfers
  // were added first.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.at > b.at; });
  QVariantList out;
  out.reserve(qsizetype(entries.size()));
  for (auto &e : entries) out.append(std::move(e.row));
  return out;
}

void CustomerDetailScreenState::load() { start(fullLoad()); }

QCoro::Task<> CustomerDetailScreenState::fullLoad(bool keepEdits) {
  auto fetch = container().read(customersRepositoryProvider).get(m_customerId);
  co_await runNewestLoad(std::move(fetch), [this, keepEdits](CustomerDetail detail) { keep(std::move(detail), keepEdits); });
}

void CustomerDetailScreenState::keep(CustomerDetail detail, bool keepEdits) {
  {
    const Customer &c = detail.customer;
    // Absent optional values become empty strings, the same as an untouched field, so a blank
    // field still matches what was loaded and can be refilled.
    const CustomerProfile fresh{c.name, c.idType.value_or(QString()), c.idNumber.value_or(QString()), c.notes.value_or(QString())};
    // a field still holding what the last load put there takes the new value
    auto refill = [keepEdits](QString &field, const QString &loaded, const QString &now) {
      // With keepEdits, if the last load gave the notes "A" and the user typed "AB", a fresh "C"
      // leaves "AB" in place, while notes still reading "A" become "C". Without keepEdits both
      // become "C".
      if (!keepEdits || field == loaded) field = now;
    };
    refill(m_name, m_loaded.name, fresh.name);
    refill(m_idType, m_loaded.idType, fresh.idType);
    refill(m_idNumber, m_loaded.idNumber, fresh.idNumber);
    refill(m_notes, m_loaded.notes, fresh.notes);
    // Has to follow the four refills, which compare with the previous load. It takes the fresh
    // values even where typed text was kept, so the next load compares with the newest ones.
    m_loaded = fresh;
    // c refers into detail and must not be used after this move; fresh holds its own strings.
    m_detail = std::move(detail);
    // the customer every warning names has answered
    m_writes.loaded();
    // Both signals come after the form, m_loaded and m_detail are set, so a handler reading any of
    // them sees the same load.
    Q_EMIT fieldsChanged();
    Q_EMIT detailChanged();
  }
}

void CustomerDetailScreenState::save() {
  if (m_saving) return;
  m_writes.runOrAskFirst(QStringLiteral("customerUpdate"), [this] {
    // Checked again because the action may run only after the user has answered a question, and
    // another save may have started by then.
    if (m_saving) return;
    m_saving = true;
    Q_EMIT savingChanged();
    start(saveTask());
  });
}

void CustomerDetailScreenState::clearSaving() {
  if (!m_saving) return;
  m_saving = false;
  Q_EMIT savingChanged();
}

QCoro::Task<> CustomerDetailScreenState::saveTask() {
  QPointer<CustomerDetailScreenState> self(this);
  // The scope lives until the task ends, so saving stays true through the reload after a
  // successful save and is lowered on the error path too.
  BusyScope busy(this, [this] { clearSaving(); });
  ProviderContainer &c = container();
  // Only the copies are trimmed: " Ana " is sent as "Ana", while the form keeps the spaces until
  // the reload refills it.
  CustomerProfile profile{m_name.trimmed(), m_idType.trimmed(), m_idNumber.trimmed(), m_notes.trimmed()};
  auto request = c.read(customersRepositoryProvider).update(m_customerId, std::move(profile));
  const auto sent = co_await m_writes.send(QStringLiteral("customerUpdate"), std::move(request), m_customerId);
  if (self && sent.refusal) c.read(snackBarProvider).show(*sent.refusal);
  if (self && sent.done) {
    c.read(snackBarProvider).show(QStringLiteral("Profile saved"));
    co_await fullLoad();
  }
  // Comes last, so the message and the reload are not skipped by an error the result carries; it
  // runs even when the page has closed.
  sent.rethrow();
}

void CustomerDetailScreenState::pickAndUploadPhoto() {
  if (m_photoBusy) return;
  m_writes.runOrAskFirst(QStringLiteral("customerPhoto"), [this] {
    if (m_photoBusy) return;
    // Raised before the picker opens, whereas m_uploading waits until a file is chosen, so the
    // page shows no upload while the user is still picking.
    m_photoBusy = true;
    start(uploadTask());
  });
}

// After a cancelled pick m_uploading is still false, so only m_photoBusy is lowered and no signal
// is sent.
void CustomerDetailScreenState::clearUploading() {
  m_photoBusy = false;
  if (!m_uploading) return;
  m_uploading = false;
  Q_EMIT uploadingChanged();
}

QCoro::Task<> CustomerDetailScreenState::uploadTask() {
  QPointer<CustomerDetailScreenState> self(this);
  BusyScope busy(this, [this] { clearUploading(); });
  ProviderContainer &c = container();
  const std::optional<QString> file = co_await c.read(imagePickerProvider).pickImage(this);
  if (!self || !file) co_return;
  m_uploading = true;
  Q_EMIT uploadingChanged();
  auto request = c.read(customersRepositoryProvider).uploadIdPhoto(m_customerId, *file);
  const auto sent = co_await m_writes.send(QStringLiteral("customerPhoto"), std::move(request), m_customerId);
  if (self && sent.refusal) c.read(snackBarProvider).show(*sent.refusal);
  // the photo and the history change; what was typed and not saved yet stays
  if (self && sent.done) co_await fullLoad(true);
  sent.rethrow();
}

// The route is built before anything is pushed: an id that path() rejects is reported in the snack
// bar and the user stays on this page.
void CustomerDetailScreenState::openTransfer(const QString &transferId) {
  QString route;
  try {
    route = path(QStringLiteral("transactions"), transferId).toString();
  } catch (const ApiException &e) {
    container().read(snackBarProvider).show(e.message);
    return;
  }
  container().read(routerProvider).pushRoute(route);
}

#include "moc_customer_detail_screen_state.cpp"
