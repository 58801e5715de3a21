/*
 * Holds a supply request while it is typed and sends it through m_money. The setters reduce input
 * to one form, save validates it and gives copies to runOrAskFirst, and the callback submits
 * request(), which waits for the answer and turns it into a signal or a raised failure.
 */
#include "features/branches/supply_request_sheet_state.h"

#include "core/utils/amounts.h"
#include "core/utils/shown_text.h"
#include "features/branches/branches_repository.h"

#include <QPointer>

SupplyRequestSheetState::SupplyRequestSheetState(QObject *parent)
    : SheetState(parent), m_money(QStringLiteral("supplyRequest"), unknownText(), this, [this](const QString &line) { setError(line); }) {}

QString SupplyRequestSheetState::unknownText() {
  return QStringLiteral("We could not confirm whether this supply was requested. Check the supply list before requesting it again.");
}

void SupplyRequestSheetState::setUpFor(const QList<Branch> &destinations) {
  m_destinations.clear();
  for (const auto &b : destinations)
    m_destinations.append(QVariantMap{{QStringLiteral("value"), b.id}, {QStringLiteral("label"), shownName(b.name)}});
  Q_EMIT setUp();
}

// A variant holding nullptr reaches QML as null, where a default QVariant would arrive as
// undefined.
QVariant SupplyRequestSheetState::destinationId() const { return m_destination ? QVariant(*m_destination) : QVariant::fromValue(nullptr); }

void SupplyRequestSheetState::setDestinationId(const QVariant &id) {
  std::optional<QString> next;
  // Undefined, null and an empty string all become "none chosen", so save() has a single case to
  // test.
  if (id.isValid() && !id.isNull() && !id.toString().isEmpty()) next = id.toString();
  if (next == m_destination) return;
  m_destination = next;
  Q_EMIT changed();
}

void SupplyRequestSheetState::setCurrency(const QString &c) {
  const QString next = currencyOrDefault(c);
  if (next == m_currency) return;
  m_currency = next;
  Q_EMIT changed();
}

void SupplyRequestSheetState::save() {
  if (saving()) return;
  if (!m_destination) {
    setError(QStringLiteral("Select a destination branch"));
    return;
  }
  const std::optional<double> amount = parseDecimal(m_amount.trimmed());
  if (!amount || *amount <= 0) {
    setError(tooLargeAmount(m_amount.trimmed()).value_or(QStringLiteral("A valid amount greater than 0 is required")));
    return;
  }
  // Everything is copied now because the callback may run later, when the fields can already hold
  // something else.
  m_money.runOrAskFirst([this, destination = *m_destination, amount = *amount, currency = m_currency, notes = m_notes.trimmed()] {
    // Checked again, as a save may have begun between the question and its answer.
    if (!saving()) submit(request(destination, amount, currency, notes));
  });
}

QCoro::Task<> SupplyRequestSheetState::request(QString destination, double amount, QString currency, QString notes) {
  // The sheet can be destroyed during the co_await; self then reads null and the coroutine ends
  // without touching members.
  QPointer<SupplyRequestSheetState> self(this);
  auto requesting = container().read(branchesRepositoryProvider).requestSupply(destination, amount, currency, notes);
  auto got = co_await m_money.send(std::move(requesting), destination);
  if (!self) co_return;
  // the sheet keeps what was typed; the list behind reloads
  if (got.unknown) Q_EMIT unknownOutcome();
  got.raise();
}

#include "moc_supply_request_sheet_state.cpp"
