/*
 * Builds each receipt as a list of lines in printing order, without touching a printer. The four
 * functions share one frame: an optional logo, a heading and subtitle, sections parted by rules,
 * and a closing line that must stay last. Names go through nameOf, and absent values either become
 * a dash or a fixed text, or drop their line. The current time comes in as an argument, so the
 * same input dates a receipt the same way.
 */
#include "core/printing/receipt_layouts.h"

#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"

namespace {

using L = ReceiptLine;
namespace S = ReceiptStyle;

void addLogo(QList<ReceiptLine> &lines, const std::optional<QImage> &logo) {
  // A null image counts as no logo, and the blank line is left out with it, so the receipt then
  // starts at its heading.
  if (!logo || logo->isNull()) return;
  lines << L::picture(*logo) << L::blankLine();
}

// Empty counts as absent, so that an empty phone number does not print as an empty line.
bool presentText(const std::optional<QString> &s) { return s && !s->isEmpty(); }

// A server's name on paper as on the screen: one line, nothing hidden, bounded, and cut with what
// the printer's Latin-1 text has ("…" is not in it, and failed every receipt of a long name).
QString nameOf(const QString &s) { return printedName(s); }
// Only an absent value becomes the dash; one that is present but empty still goes through nameOf.
QString orDash(const std::optional<QString> &s) { return s ? nameOf(*s) : QStringLiteral("-"); }

QString dated(const std::optional<QDateTime> &when, const QDateTime &now) {
  return QStringLiteral("Date: ") + formatDateTime(when ? *when : now);
}

}  // namespace

QList<ReceiptLine> transferReceiptLines(const QString &heading, const Transaction &t, const std::optional<QImage> &logo,
                                        const QDateTime &now) {
  QList<ReceiptLine> lines;
  addLogo(lines, logo);
  lines << L::line(nameOf(heading), S::heading) << L::line(QStringLiteral("Money Transfer Receipt"), S::subtitle, true) << L::ruleLine()
        << L::line(QStringLiteral("TX ID: ") + t.txId, S::label) << L::line(dated(t.createdAt, now), S::plain)
        << L::line(QStringLiteral("Branch: ") + orDash(t.branchName), S::plain) << L::ruleLine()
        << L::line(QStringLiteral("SENDER"), S::label) << L::line(nameOf(t.senderName), S::plain);
  if (presentText(t.senderPhone)) lines << L::line(*t.senderPhone, S::plain);
  lines << L::blankLine() << L::line(QStringLiteral("RECIPIENT"), S::label) << L::line(nameOf(t.recipientName), S::plain);
  if (presentText(t.recipientPhone)) lines << L::line(*t.recipientPhone, S::plain);
  // The city only ever follows a branch name: "North" and "Leeds" give "To: North - Leeds",
  // "North" alone gives "To: North", and a city without a branch prints nothing.
  if (t.destinationBranchName) {
    QString to = QStringLiteral("To: ") + nameOf(*t.destinationBranchName);
    if (t.destinationBranchCity) to += QStringLiteral(" - ") + nameOf(*t.destinationBranchCity);
    lines << L::line(to, S::plain);
  }
  lines << L::ruleLine() << L::row(QStringLiteral("Amount"), formatMoney(t.currency, t.amount), true)
        << L::row(QStringLiteral("Commission"), formatMoney(t.currency, t.fee), false)
        << L::line(QStringLiteral("Status: ") + t.status, S::plain) << L::ruleLine()
        << L::line(QStringLiteral("Thank you for using ") + nameOf(heading), S::note) << L::closingLine();
  return lines;
}

QList<ReceiptLine> merchantReceiptLines(const QString &merchantName, const QString &organizationName, const MerchantPayment &p,
                                        const std::optional<QImage> &logo, const QDateTime &now) {
  QList<ReceiptLine> lines;
  addLogo(lines, logo);
  lines << L::line(nameOf(merchantName), S::heading) << L::line(QStringLiteral("Merchant Payment Receipt"), S::subtitle, true)
        << L::ruleLine() << L::line(p.referenceCode, S::code) << L::line(dated(p.createdAt, now), S::plain)
        << L::line(QStringLiteral("Branch: ") + orDash(p.branchName), S::plain)
        << L::line(QStringLiteral("Collected via: ") + nameOf(organizationName), S::plain) << L::ruleLine()
        << L::line(QStringLiteral("PAID BY"), S::label) << L::line(nameOf(p.payerName), S::plain);
  if (presentText(p.payerPhone)) lines << L::line(*p.payerPhone, S::plain);
  lines << L::ruleLine() << L::row(QStringLiteral("Ticket Price"), formatMoney(p.currency, p.amount), false);
  // Both commissions are shown to the payer as one sum: 1.50 and 0.50 print as a single commission
  // of 2.00.
  const double commission = p.commission + p.platformCommission;
  // Without commission the ticket price stands alone, as a total would add nothing. The total is
  // the record's own totalCollected, not a sum made here, so it is printed as recorded even if it
  // differs from the rows above.
  if (commission > 0) {
    lines << L::row(QStringLiteral("Commission"), formatMoney(p.currency, commission), false)
          << L::row(QStringLiteral("Total Collected"), formatMoney(p.currency, p.totalCollected), true, S::label);
  }
  lines << L::ruleLine();
  // The QR code holds the same reference code that is printed as text near the top, so the ticket
  // can also be identified by reading it. Other payments have only that text, and the notes tell
  // the payer to show it.
  if (p.sellsTickets) {
    lines << L::qr(p.referenceCode) << L::line(QStringLiteral("Scan to redeem this ticket"), S::noteBold);
  } else {
    lines << L::line(QStringLiteral("Keep this receipt \u2014 show the reference code"), S::note)
          << L::line(QStringLiteral("to ") + nameOf(merchantName) + QStringLiteral(" to confirm your payment."), S::note);
  }
  lines << L::closingLine();
  return lines;
}

QList<ReceiptLine> withdrawalReceiptLines(const MerchantWithdrawal &w, const std::optional<QImage> &logo, const QDateTime &now) {
  QList<ReceiptLine> lines;
  addLogo(lines, logo);
  // The completion time is preferred, then the creation time; when both are absent, dated falls
  // back to now.
  const std::optional<QDateTime> when = w.completedAt ? w.completedAt : w.createdAt;
  // Absent values are replaced in two ways here: the heading gets a fixed name, while a missing
  // code keeps its line with empty text.
  lines << L::line(nameOf(w.organizationName.value_or(QStringLiteral("Zarvo"))), S::heading)
        << L::line(QStringLiteral("Withdrawal Receipt"), S::subtitle, true) << L::ruleLine() << L::line(w.code.value_or(QString()), S::code)
        << L::line(dated(when, now), S::plain) << L::ruleLine() << L::line(QStringLiteral("PAID TO"), S::label)
        << L::line(orDash(w.merchantName), S::plain) << L::ruleLine()
        << L::row(QStringLiteral("Amount"), formatMoney(w.currency, w.amount), true)
        << L::line(QStringLiteral("Paid from: ") + orDash(w.branchName), S::plain)
        << L::line(QStringLiteral("Handled by: ") + orDash(w.redeemedByName), S::plain) << L::ruleLine();
  // only an invoice the server says it sent is announced
  if (w.invoiceEmailSent) {
    // The sentence needs a recipient, so a missing merchant name becomes "the business" rather
    // than the dash used in the lines above.
    lines << L::line(QStringLiteral("An invoice has been emailed to ") + nameOf(w.merchantName.value_or(QStringLiteral("the business"))) +
                         QStringLiteral("."),
                     S::note);
  }
  lines << L::closingLine();
  return lines;
}

QList<ReceiptLine> payIdLines(const QString &shopName, const QString &payId, const std::optional<QImage> &logo) {
  QList<ReceiptLine> lines;
  addLogo(lines, logo);
  // Only the line for reading goes through formatPayId. The QR code takes payId itself, so a
  // change to the formatting cannot alter what a scanner reads.
  lines << L::line(nameOf(shopName), S::heading) << L::line(QStringLiteral("Scan to Pay"), S::subtitle, true) << L::ruleLine()
        << L::qr(payId) << L::blankLine() << L::line(formatPayId(payId), S::heading) << L::line(QStringLiteral("Pay ID"), S::note)
        << L::closingLine();
  return lines;
}
