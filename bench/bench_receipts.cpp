// Each receipt's bytes, from its records to the ESC/POS bytes, headed by the real logo.
#include "core/printing/receipt_layouts.h"
#include "core/printing/receipt_line.h"
#include "core/printing/receipt_logo.h"

#include <benchmark/benchmark.h>

#include <QFile>

namespace {

// Builds fixed records from JSON ahead of the timing and measures the step from those records to
// receipt bytes. The benchmarks differ in the lines they build, while receipt() runs the shared
// loop, calling the builder and then receiptBytes on each pass. The receipts take one logo,
// prepared on first use and kept, so its cost stays out of their loops; PrepareLogo times that
// step by itself. The fixed print time gives the dated receipts the same input on every run.
const QDateTime printedAt(QDate(2026, 3, 18), QTime(10, 0));

const std::optional<QImage> &logo() {
  // The lambda runs once, on the first call. A file that does not open is remembered as nullopt,
  // with no second try.
  static const std::optional<QImage> prepared = [] {
    QFile f(QStringLiteral(KELDA_SOURCE_DIR "/assets/images/logo.png"));
    return f.open(QIODevice::ReadOnly) ? prepareReceiptLogo(f.readAll()) : std::nullopt;
  }();
  return prepared;
}

Transaction transfer() {
  Transaction t = Transaction::fromJson({{"id", "t1"},
                                         {"txId", "TX58066921"},
                                         {"senderName", "Achol Deng"},
                                         {"senderPhone", "+211 912 345 678"},
                                         {"recipientName", "Garang Mabior"},
                                         {"recipientPhone", "+211 923 456 789"},
                                         {"amount", 150000},
                                         {"fee", 1500.5},
                                         {"currency", "SSP"},
                                         {"status", "SENT"},
                                         {"branchName", "Juba Main"},
                                         {"destinationBranchName", "Wau Market"},
                                         {"destinationBranchCity", "Wau"},
                                         {"notes", "School fees for the second term"},
                                         {"createdAt", "2026-03-18T09:41:00Z"}});
  return t;
}

// The flag sets both sellsTickets and the reference code, TK-99812 or MP-7781-XK; the other fields
// are the same for both kinds.
MerchantPayment payment(bool tickets) {
  return MerchantPayment::fromJson({{"id", "p1"},
                                    {"referenceCode", tickets ? "TK-99812" : "MP-7781-XK"},
                                    {"payerName", "Nyandeng Akol"},
                                    {"payerPhone", "0912000111"},
                                    {"amount", 2500},
                                    {"currency", "USD"},
                                    {"commission", 25},
                                    {"platformCommission", 12.5},
                                    {"branchName", "Juba Main"},
                                    {"sellsTickets", tickets},
                                    {"createdAt", "2026-03-18T09:41:00Z"}});
}

MerchantWithdrawal withdrawal() {
  return MerchantWithdrawal::fromJson({{"id", "w1"},
                                       {"amount", 480000},
                                       {"currency", "SSP"},
                                       {"branchName", "Juba Main"},
                                       {"code", "WD-553201"},
                                       {"merchantName", "Juba Traders"},
                                       {"organizationName", "Nile Express"},
                                       {"redeemedByName", "Mary Ladu"},
                                       {"invoiceEmail", "shop@example.com"},
                                       {"invoiceEmailSent", true},
                                       {"createdAt", "2026-03-18T09:41:00Z"}});
}

// The builder is called inside the timed loop, so making the lines counts as well as encoding
// them. As a template parameter it is called directly, without a std::function in between.
template <class Build> void receipt(benchmark::State &state, Build build) {
  // The builders take the logo as an optional, so without this check a missing file would reach
  // them as an empty one and the figure would be for a different receipt.
  if (!logo()) {
    state.SkipWithError("logo not readable");
    return;
  }
  // Overwritten on each pass and read after the loop, so the counter holds one receipt's size, not
  // a sum.
  qsizetype size = 0;
  for (auto _ : state) {
    const QByteArray bytes = receiptBytes(build());
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.constData());
  }
  state.counters["bytes"] = double(size);
}

void TransferReceipt(benchmark::State &state) {
  // Made once, so reading the JSON is not timed. The lambda holds it by reference, which works
  // because receipt() finishes before this function returns.
  const Transaction t = transfer();
  receipt(state, [&] { return transferReceiptLines(QStringLiteral("Nile Express"), t, logo(), printedAt); });
}
BENCHMARK(TransferReceipt)->Unit(benchmark::kMicrosecond);

void MerchantPaymentReceipt(benchmark::State &state) {
  const MerchantPayment p = payment(false);
  receipt(state,
          [&] { return merchantReceiptLines(QStringLiteral("Juba Traders"), QStringLiteral("Nile Express"), p, logo(), printedAt); });
}
BENCHMARK(MerchantPaymentReceipt)->Unit(benchmark::kMicrosecond);

void TicketReceipt(benchmark::State &state) {
  const MerchantPayment p = payment(true);
  // This goes through the same layout function as the merchant payment; the record differs by its
  // ticket flag and reference code.
  receipt(state, [&] { return merchantReceiptLines(QStringLiteral("Juba FC"), QStringLiteral("Zarvo"), p, logo(), printedAt); });
}
BENCHMARK(TicketReceipt)->Unit(benchmark::kMicrosecond);

void WithdrawalReceipt(benchmark::State &state) {
  const MerchantWithdrawal w = withdrawal();
  // No names are passed beside the record, which carries the merchant's and the organization's
  // itself.
  receipt(state, [&] { return withdrawalReceiptLines(w, logo(), printedAt); });
}
BENCHMARK(WithdrawalReceipt)->Unit(benchmark::kMicrosecond);

void PayIdReceipt(benchmark::State &state) {
  // Two texts and the logo are the whole input, with no record and no print time.
  receipt(state, [&] { return payIdLines(QStringLiteral("Juba Traders"), QStringLiteral("7654321"), logo()); });
}
BENCHMARK(PayIdReceipt)->Unit(benchmark::kMicrosecond);

// Decoding and preparing the logo, done once per print.
void PrepareLogo(benchmark::State &state) {
  QFile f(QStringLiteral(KELDA_SOURCE_DIR "/assets/images/logo.png"));
  if (!f.open(QIODevice::ReadOnly)) {
    state.SkipWithError("logo not readable");
    return;
  }
  // The file is read again here because logo() keeps the prepared image, not the PNG bytes.
  // Reading it ahead of the loop leaves disk access out of the figure.
  const QByteArray png = f.readAll();
  for (auto _ : state) benchmark::DoNotOptimize(prepareReceiptLogo(png));
}
BENCHMARK(PrepareLogo)->Unit(benchmark::kMicrosecond);

}  // namespace
