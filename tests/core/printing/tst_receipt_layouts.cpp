#include "core/printing/receipt_layouts.h"
#include "escpos_decoder.h"
#include "test_clock.h"

#include <QDir>
#include <QPainter>
#include <QtTest>

// The four receipts as lines (what prints when), then through the bytes and the decoder to paper.
namespace {

const QDateTime printedAt(QDate(2026, 3, 18), QTime(10, 0));  // local time
const QString printedText = QStringLiteral("Date: Mar 18, 2026 \u2022 10:00 AM");
const QDateTime jan5(QDate(2025, 1, 5), QTime(15, 7));
const QString jan5Text = QStringLiteral("Date: Jan 5, 2025 \u2022 3:07 PM");

QStringList described(const QList<ReceiptLine> &lines) {
  QStringList out;
  for (const ReceiptLine &l : lines) out << l.describe();
  return out;
}

// extra keys replace the sample's; a null removes the key
void merge(Json &j, const Json &extra) {
  for (auto &[k, v] : extra.items()) {
    if (v.is_null())
      j.erase(k);
    else
      j[k] = v;
  }
}

Transaction transfer(Json extra = Json::object()) {
  Json j = {{"id", "t1"},
            {"txId", "TX-20250105-0042"},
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
            {"destinationBranchCity", "Wau"}};
  merge(j, extra);
  Transaction t = Transaction::fromJson(j);
  t.createdAt = jan5;
  return t;
}

MerchantPayment payment(Json extra = Json::object()) {
  Json j = {{"id", "p1"},
            {"referenceCode", "MP-7781-XK"},
            {"payerName", "Nyandeng Akol"},
            {"payerPhone", "0912000111"},
            {"amount", 2500},
            {"currency", "USD"},
            {"commission", 25},
            {"platformCommission", 12.5},
            {"branchName", "Juba Main"}};
  merge(j, extra);
  MerchantPayment p = MerchantPayment::fromJson(j);
  p.createdAt = jan5;
  return p;
}

MerchantWithdrawal withdrawal(Json extra = Json::object()) {
  Json j = {{"id", "w1"},
            {"amount", 480000},
            {"currency", "SSP"},
            {"branchName", "Juba Main"},
            {"code", "WD-553201"},
            {"merchantName", "Juba Traders"},
            {"organizationName", "Nile Express"},
            {"redeemedByName", "Mary Ladu"},
            {"invoiceEmail", "shop@example.com"},
            {"invoiceEmailSent", true}};
  merge(j, extra);
  MerchantWithdrawal w = MerchantWithdrawal::fromJson(j);
  w.createdAt = jan5;
  return w;
}

QImage sampleLogo() {
  QImage logo(180, 60, QImage::Format_Grayscale8);
  logo.fill(255);
  QPainter p(&logo);
  p.setBrush(Qt::black);
  p.drawEllipse(QPoint(40, 30), 26, 26);
  p.fillRect(80, 14, 90, 10, QColor(40, 40, 40));
  p.fillRect(80, 36, 70, 10, QColor(90, 90, 90));
  p.end();
  return logo;
}

// Every text field of the five receipts set to `t`, but the codes printed as QR codes (a ticket's
// reference, the Pay ID) set to `code`.
QList<QByteArray> everyReceiptWith(const QString &t, const QString &code) {
  const std::string v = t.toStdString();
  const Transaction tx = transfer({{"txId", v},
                                   {"senderName", v},
                                   {"senderPhone", v},
                                   {"recipientName", v},
                                   {"recipientPhone", v},
                                   {"branchName", v},
                                   {"destinationBranchName", v},
                                   {"destinationBranchCity", v}});
  const MerchantPayment pay = payment({{"referenceCode", v}, {"payerName", v}, {"payerPhone", v}, {"branchName", v}});
  const MerchantPayment ticket =
      payment({{"referenceCode", code.toStdString()}, {"payerName", v}, {"branchName", v}, {"sellsTickets", true}});
  const MerchantWithdrawal w = withdrawal(
      {{"code", v}, {"merchantName", v}, {"organizationName", v}, {"redeemedByName", v}, {"branchName", v}, {"invoiceEmail", v}});
  return {receiptBytes(transferReceiptLines(t, tx, std::nullopt, printedAt)),
          receiptBytes(merchantReceiptLines(t, t, pay, std::nullopt, printedAt)),
          receiptBytes(merchantReceiptLines(t, t, ticket, std::nullopt, printedAt)),
          receiptBytes(withdrawalReceiptLines(w, std::nullopt, printedAt)), receiptBytes(payIdLines(t, code, std::nullopt))};
}

bool isControl(ushort c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

class TestReceiptLayouts : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void wholeReceipts_data() {
    QTest::addColumn<QStringList>("got");
    QTest::addColumn<QStringList>("want");
    const QString rule = QStringLiteral("rule");
    QTest::newRow("transfer") << described(transferReceiptLines(QStringLiteral("Nile Express"), transfer(), std::nullopt, printedAt))
                              << QStringList{
                                     QStringLiteral("heading: Nile Express"),
                                     QStringLiteral("centre: Money Transfer Receipt +blank"),
                                     rule,
                                     QStringLiteral("label: TX ID: TX-20250105-0042"),
                                     QStringLiteral("plain: ") + jan5Text,
                                     QStringLiteral("plain: Branch: Juba Main"),
                                     rule,
                                     QStringLiteral("label: SENDER"),
                                     QStringLiteral("plain: Achol Deng"),
                                     QStringLiteral("plain: +211 912 345 678"),
                                     QStringLiteral("blank"),
                                     QStringLiteral("label: RECIPIENT"),
                                     QStringLiteral("plain: Garang Mabior"),
                                     QStringLiteral("plain: +211 923 456 789"),
                                     QStringLiteral("plain: To: Wau Market - Wau"),
                                     rule,
                                     QStringLiteral("row: Amount | SSP 150,000 (bold)"),
                                     QStringLiteral("row: Commission | SSP 1,500.5"),
                                     QStringLiteral("plain: Status: SENT"),
                                     rule,
                                     QStringLiteral("centre: Thank you for using Nile Express"),
                                     QStringLiteral("closing"),
                                 };
    QTest::newRow("merchant payment") << described(merchantReceiptLines(QStringLiteral("Juba Traders"), QStringLiteral("Zarvo"), payment(),
                                                                        sampleLogo(), printedAt))
                                      << QStringList{
                                             QStringLiteral("image 180x60"),
                                             QStringLiteral("blank"),
                                             QStringLiteral("heading: Juba Traders"),
                                             QStringLiteral("centre: Merchant Payment Receipt +blank"),
                                             rule,
                                             QStringLiteral("code: MP-7781-XK"),
                                             QStringLiteral("plain: ") + jan5Text,
                                             QStringLiteral("plain: Branch: Juba Main"),
                                             QStringLiteral("plain: Collected via: Zarvo"),
                                             rule,
                                             QStringLiteral("label: PAID BY"),
                                             QStringLiteral("plain: Nyandeng Akol"),
                                             QStringLiteral("plain: 0912000111"),
                                             rule,
                                             QStringLiteral("row: Ticket Price | USD 2,500"),
                                             QStringLiteral("row: Commission | USD 37.5"),
                                             QStringLiteral("row: Total Collected (bold) | USD 2,537.5 (bold)"),
                                             rule,
                                             QStringLiteral("centre: Keep this receipt \u2014 show the reference code"),
                                             QStringLiteral("centre: to Juba Traders to confirm your payment."),
                                             QStringLiteral("closing"),
                                         };
    QTest::newRow("withdrawal") << described(withdrawalReceiptLines(withdrawal(), std::nullopt, printedAt))
                                << QStringList{
                                       QStringLiteral("heading: Nile Express"),
                                       QStringLiteral("centre: Withdrawal Receipt +blank"),
                                       rule,
                                       QStringLiteral("code: WD-553201"),
                                       QStringLiteral("plain: ") + jan5Text,
                                       rule,
                                       QStringLiteral("label: PAID TO"),
                                       QStringLiteral("plain: Juba Traders"),
                                       rule,
                                       QStringLiteral("row: Amount | SSP 480,000 (bold)"),
                                       QStringLiteral("plain: Paid from: Juba Main"),
                                       QStringLiteral("plain: Handled by: Mary Ladu"),
                                       rule,
                                       QStringLiteral("centre: An invoice has been emailed to Juba Traders."),
                                       QStringLiteral("closing"),
                                   };
    QTest::newRow("pay id") << described(payIdLines(QStringLiteral("Juba Traders"), QStringLiteral("1234567"), std::nullopt))
                            << QStringList{
                                   QStringLiteral("heading: Juba Traders"),
                                   QStringLiteral("centre: Scan to Pay +blank"),
                                   rule,
                                   QStringLiteral("qr: 1234567"),
                                   QStringLiteral("blank"),
                                   QStringLiteral("heading: 123 4567"),
                                   QStringLiteral("centre: Pay ID"),
                                   QStringLiteral("closing"),
                               };
  }
  void wholeReceipts() {
    QFETCH(QStringList, got);
    QFETCH(QStringList, want);
    QCOMPARE(got, want);
  }

  // What an input changes: lines that must be there, lines that must not.
  void edgeCases_data() {
    QTest::addColumn<QStringList>("got");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    const QString heading = QStringLiteral("Zarvo");
    {
      Transaction t = transfer({{"branchName", nullptr}});
      t.createdAt.reset();
      QTest::newRow("transfer without date or branch")
          << described(transferReceiptLines(heading, t, std::nullopt, printedAt))
          << QStringList{QStringLiteral("plain: ") + printedText, QStringLiteral("plain: Branch: -")} << QStringList{};
    }
    // the same clean name as the screen shows: a printer knows no bidi, and Latin-1 has no zero-width
    QTest::newRow("names with hidden characters")
        << described(transferReceiptLines(
               heading, transfer({{"senderName", "Achol\u202e Deng\u200b\n"}, {"recipientName", "Ni\u200ble\tBus\u2067 Co"}}), std::nullopt,
               printedAt))
        << QStringList{QStringLiteral("plain: Achol Deng"), QStringLiteral("plain: Ni le Bus Co")} << QStringList{};
    QTest::newRow("destination without city") << described(transferReceiptLines(heading, transfer({{"destinationBranchCity", nullptr}}),
                                                                                std::nullopt, printedAt))
                                              << QStringList{QStringLiteral("plain: To: Wau Market")}
                                              << QStringList{QStringLiteral("plain: To: Wau Market - Wau")};
    {
      const QStringList lines = described(transferReceiptLines(
          heading, transfer({{"destinationBranchName", nullptr}, {"destinationBranchCity", "Wau"}}), std::nullopt, printedAt));
      QStringList to = lines.filter(QStringLiteral("To: "));
      QTest::newRow("no destination, whatever the city") << to << QStringList{} << QStringList{QStringLiteral("plain: To: Wau")};
    }
    {
      const QStringList lines =
          described(transferReceiptLines(heading, transfer({{"senderPhone", ""}, {"recipientPhone", nullptr}}), std::nullopt, printedAt));
      const int sender = int(lines.indexOf(QStringLiteral("label: SENDER")));
      QTest::newRow("empty sender phone keeps the blank before RECIPIENT")
          << lines.mid(sender, 6) << QStringList{QStringLiteral("label: SENDER"),
                                                 QStringLiteral("plain: Achol Deng"),
                                                 QStringLiteral("blank"),
                                                 QStringLiteral("label: RECIPIENT"),
                                                 QStringLiteral("plain: Garang Mabior"),
                                                 QStringLiteral("plain: To: Wau Market - Wau")}
          << QStringList{QStringLiteral("plain: ")};
    }
    QTest::newRow("empty sender name prints an empty line")
        << described(transferReceiptLines(heading, transfer({{"senderName", nullptr}}), std::nullopt, printedAt)).mid(7, 2)
        << QStringList{QStringLiteral("label: SENDER"), QStringLiteral("plain: ")} << QStringList{};
    QTest::newRow("status as the record holds it")
        << described(transferReceiptLines(heading, transfer({{"status", "on_hold"}}), std::nullopt, printedAt))
        << QStringList{QStringLiteral("plain: Status: on_hold")} << QStringList{};
    QTest::newRow("no commission: only the price row")
        << described(merchantReceiptLines(QStringLiteral("Shop"), heading, payment({{"commission", 0}, {"platformCommission", 0}}),
                                          std::nullopt, printedAt))
               .filter(QStringLiteral("row: "))
        << QStringList{QStringLiteral("row: Ticket Price | USD 2,500")} << QStringList{QStringLiteral("row: Commission | USD 0")};
    QTest::newRow("total as the server gave it")
        << described(merchantReceiptLines(QStringLiteral("Shop"), heading,
                                          payment({{"commission", 0}, {"platformCommission", 10}, {"totalCollected", 9999}}), std::nullopt,
                                          printedAt))
               .filter(QStringLiteral("row: "))
        << QStringList{QStringLiteral("row: Ticket Price | USD 2,500"), QStringLiteral("row: Commission | USD 10"),
                       QStringLiteral("row: Total Collected (bold) | USD 9,999 (bold)")}
        << QStringList{};
    {
      const QStringList lines = described(merchantReceiptLines(
          QStringLiteral("Juba FC"), heading, payment({{"sellsTickets", true}, {"payerPhone", ""}}), std::nullopt, printedAt));
      QTest::newRow("ticket: QR and scan note, no closing notes")
          << lines.mid(lines.size() - 4)
          << QStringList{QStringLiteral("rule"), QStringLiteral("qr: MP-7781-XK"), QStringLiteral("note bold: Scan to redeem this ticket"),
                         QStringLiteral("closing")}
          << QStringList{};
      QTest::newRow("ticket without payer phone")
          << lines << QStringList{QStringLiteral("plain: Nyandeng Akol")} << QStringList{QStringLiteral("plain: ")};
    }
    {
      MerchantWithdrawal w = withdrawal({{"merchantName", nullptr}, {"code", nullptr}, {"organizationName", nullptr}});
      w.completedAt = QDateTime(QDate(2025, 2, 1), QTime(0, 0));
      QTest::newRow("withdrawal: completedAt wins; absent name, code, organization")
          << described(withdrawalReceiptLines(w, std::nullopt, printedAt))
          << QStringList{QStringLiteral("heading: Zarvo"), QStringLiteral("code: "),
                         QStringLiteral("plain: Date: Feb 1, 2025 \u2022 12:00 AM"), QStringLiteral("plain: -"),
                         QStringLiteral("centre: An invoice has been emailed to the business.")}
          << QStringList{QStringLiteral("plain: ") + jan5Text};
    }
    {
      MerchantWithdrawal w = withdrawal({{"branchName", nullptr}, {"redeemedByName", nullptr}});
      w.createdAt.reset();
      QTest::newRow("withdrawal without any date")
          << described(withdrawalReceiptLines(w, std::nullopt, printedAt))
          << QStringList{QStringLiteral("plain: ") + printedText, QStringLiteral("plain: Paid from: -"),
                         QStringLiteral("plain: Handled by: -")}
          << QStringList{};
    }
    // an invoice the server did not send is not announced
    QTest::newRow("withdrawal whose invoice was not sent")
        << described(withdrawalReceiptLines(withdrawal({{"invoiceEmailSent", false}}), std::nullopt, printedAt)).mid(12)
        << QStringList{QStringLiteral("rule"), QStringLiteral("closing")}
        << QStringList{QStringLiteral("centre: An invoice has been emailed to Juba Traders.")};
    QTest::newRow("pay id not seven digits") << described(payIdLines(QStringLiteral("Shop"), QStringLiteral("12 345"), std::nullopt))
                                             << QStringList{QStringLiteral("qr: 12 345"), QStringLiteral("heading: 12 345")}
                                             << QStringList{};
    QTest::newRow("pay id with a logo") << described(payIdLines(QStringLiteral("Shop"), QStringLiteral("1234567"), sampleLogo())).mid(0, 3)
                                        << QStringList{QStringLiteral("image 180x60"), QStringLiteral("blank"),
                                                       QStringLiteral("heading: Shop")}
                                        << QStringList{};
  }
  void edgeCases() {
    QFETCH(QStringList, got);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    for (const QString &p : present)
      QVERIFY2(got.contains(p), qPrintable(p + QStringLiteral("\n  in: ") + got.join(QStringLiteral("\n      "))));
    for (const QString &a : absent) QVERIFY2(!got.contains(a), qPrintable(a));
  }

  // The five sample receipts through the bytes and the decoder, as they read on paper; the
  // pictures go to KELDA_RECEIPT_PNG_DIR when it is set.
  void onPaper_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("someLines");
    QTest::addColumn<QByteArray>("qr");
    const QString rule(48, QLatin1Char('-'));
    QTest::newRow("transfer") << receiptBytes(transferReceiptLines(QStringLiteral("Nile Express"), transfer(), sampleLogo(), printedAt))
                              << QStringList{QStringLiteral("Nile Express"), QStringLiteral("Date: Jan 5, 2025 . 3:07 PM"), rule,
                                             QStringLiteral("Amount") + QString(30, ' ') + QStringLiteral("SSP 150,000"),
                                             QStringLiteral("Commission") + QString(26, ' ') + QStringLiteral("SSP 1,500.5")}
                              << QByteArray();
    QTest::newRow("merchant payment") << receiptBytes(merchantReceiptLines(QStringLiteral("Juba Traders"), QStringLiteral("Nile Express"),
                                                                           payment(), sampleLogo(), printedAt))
                                      << QStringList{QStringLiteral("MP-7781-XK"),
                                                     QStringLiteral("Keep this receipt - show the reference code"),
                                                     QStringLiteral("Total Collected") + QString(21, ' ') + QStringLiteral("USD 2,537.5")}
                                      << QByteArray();
    QTest::newRow("ticket") << receiptBytes(merchantReceiptLines(QStringLiteral("Juba FC"), QStringLiteral("Zarvo"),
                                                                 payment({{"sellsTickets", true}, {"referenceCode", "TK-99812"}}),
                                                                 std::nullopt, printedAt))
                            << QStringList{QStringLiteral("Scan to redeem this ticket")} << QByteArray("TK-99812");
    QTest::newRow("withdrawal") << receiptBytes(withdrawalReceiptLines(withdrawal(), sampleLogo(), printedAt))
                                << QStringList{QStringLiteral("WD-553201"), QStringLiteral("An invoice has been emailed to Juba Traders.")}
                                << QByteArray();
    QTest::newRow("pay id") << receiptBytes(payIdLines(QStringLiteral("Juba Traders"), QStringLiteral("7654321"), sampleLogo()))
                            << QStringList{QStringLiteral("765 4321"), QStringLiteral("Pay ID")} << QByteArray("7654321");
  }
  void onPaper() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, someLines);
    QFETCH(QByteArray, qr);
    const DecodedReceipt d = decodeEscPos(bytes);
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QVERIFY(d.endsWithCut());
    const QStringList text = d.textLines();
    for (const QString &line : someLines) QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral("\n") + text.join('\n')));
    QCOMPARE(d.qrCodes(), qr.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{qr});
    const QImage paper = d.render();
    QCOMPARE(paper.width(), 576);
    const QString dir = qEnvironmentVariable("KELDA_RECEIPT_PNG_DIR");
    if (!dir.isEmpty()) {
      QDir().mkpath(dir);
      QVERIFY(paper.save(dir + QLatin1Char('/') + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + QStringLiteral(".png")));
    }
  }

  // A name, a reference or a branch from the server goes on paper as text only: the printer obeys
  // ESC, GS, DLE and the other controls, so one in a field could open the cash drawer or cut.
  void hostileTextsPrintAsText_data() {
    QTest::addColumn<QString>("text");
    const auto with = [](const char *bytes, int n) {
      return QStringLiteral("Ana ") + QString::fromLatin1(bytes, n) + QStringLiteral(" Deng");
    };
    QTest::newRow("drawer kick") << with("\x1bp\x00\x19\xfa", 5);
    QTest::newRow("real-time drawer pulse") << with("\x10\x14\x01\x00\x05", 5);
    QTest::newRow("cut") << with("\x1dV\x00", 3);
    QTest::newRow("initialise") << with("\x1b@", 2);
    QTest::newRow("set-up command") << with("\x1d(E\x03\x00\x01IN", 8);
    QTest::newRow("C1 controls and DEL") << with("\x7f\x85\x9b\x9f", 4);
    QTest::newRow("line breaks and tabs") << with("\n\r\t\x0c", 4);
  }
  void hostileTextsPrintAsText() {
    QFETCH(QString, text);
    // each control a blank: a name prints as the screen shows it, its blanks run together
    QString harmless = text;
    for (QChar &c : harmless)
      if (isControl(c.unicode())) c = QLatin1Char(' ');
    const QList<QByteArray> hostile = everyReceiptWith(text, QStringLiteral("TK-99812"));
    const QList<QByteArray> plain = everyReceiptWith(harmless, QStringLiteral("TK-99812"));
    for (int i = 0; i < hostile.size(); ++i) {
      const DecodedReceipt d = decodeEscPos(hostile[i]);
      QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
      for (const DecodedItem &item : d.items)
        for (const DecodedSegment &seg : item.segments)
          for (QChar c : seg.text) QVERIFY2(!isControl(c.unicode()), qPrintable(QString::number(c.unicode(), 16)));
      // the same commands and lines as the receipt without the controls
      QCOMPARE(d.items.size(), decodeEscPos(plain[i]).items.size());
      QCOMPARE(hostile[i].size(), plain[i].size());
    }
  }

  // A long name prints, cut in what the printer's Latin-1 text holds: cut with "…" it failed the
  // whole receipt. (A name in another script still fails it, below.)
  void everyNamePrints_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("printed");
    QTest::newRow("200 letters") << QString(200, QLatin1Char('W')) << QString(77, QLatin1Char('W')) + "...";
    QTest::newRow("81 letters") << QString(81, QLatin1Char('W')) << QString(77, QLatin1Char('W')) + "...";
    QTest::newRow("80 letters") << QString(80, QLatin1Char('W')) << QString(80, QLatin1Char('W'));
    QTest::newRow("200 letters with an override")
        << QStringLiteral("\u202e") + QString(200, QLatin1Char('W')) << QString(77, QLatin1Char('W')) + "...";
    QTest::newRow("an apostrophe and a dash the printer maps") << QStringLiteral("O\u2019Brien \u2014 Juba") << "O'Brien - Juba";
    QTest::newRow("Latin-1 letters stay") << QStringLiteral("Café Müller") << QStringLiteral("Café Müller");
    QTest::newRow("zero-width only") << QStringLiteral("\u200b\u200b") << "?";
  }
  void everyNamePrints() {
    QFETCH(QString, name);
    QFETCH(QString, printed);
    const std::string v = name.toStdString();
    const Transaction tx = transfer({{"senderName", v}, {"recipientName", v}, {"branchName", v}, {"destinationBranchName", v}});
    const MerchantPayment pay = payment({{"payerName", v}, {"branchName", v}});
    const MerchantWithdrawal w = withdrawal({{"merchantName", v}, {"organizationName", v}, {"redeemedByName", v}, {"branchName", v}});
    const QList<QList<ReceiptLine>> receipts{
        transferReceiptLines(name, tx, std::nullopt, printedAt), merchantReceiptLines(name, name, pay, std::nullopt, printedAt),
        withdrawalReceiptLines(w, std::nullopt, printedAt), payIdLines(name, QStringLiteral("7654321"), std::nullopt)};
    for (const QList<ReceiptLine> &lines : receipts) {
      QByteArray bytes;
      try {
        bytes = receiptBytes(lines);
      } catch (const std::exception &e) {
        QFAIL(e.what());
      }
      const DecodedReceipt d = decodeEscPos(bytes);
      QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
      QVERIFY2(d.textLines().join('\n').contains(printed), qPrintable(d.textLines().join('\n')));
    }
  }

  // A code goes into the QR store command unchanged, and the printer acts on a real-time command
  // (DLE DC4 pulses the drawer) even there: a code with a control character refuses the receipt.
  void codesWithControlsRefuseTheReceipt_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");
    QTest::newRow("drawer pulse") << QString::fromLatin1("TK\x10\x14\x01\x00\x05-12", 10)
                                  << QStringLiteral("TK?????"
                                                    "-12");  // apart, or "??-" reads as a trigraph
    QTest::newRow("status request") << QString::fromLatin1("\x10\x04\x01"
                                                           "7654321",
                                                           10)
                                    << QStringLiteral("???7654321");
    QTest::newRow("recover from error") << QString::fromLatin1("76\x10\x05\x02"
                                                               "54321",
                                                               10)
                                        << QStringLiteral("76???54321");
    QTest::newRow("DEL and C1") << QStringLiteral("TK\u007f\u0085\u009b1") << QStringLiteral("TK? ?1");
    QTest::newRow("line break") << QStringLiteral("TK-99\n812") << QStringLiteral("TK-99 812");
  }
  void codesWithControlsRefuseTheReceipt() {
    QFETCH(QString, code);
    QFETCH(QString, shown);
    const QString message = QStringLiteral("The QR code data contains control characters: \"%1\"").arg(shown);
    const QList<QList<ReceiptLine>> receipts{merchantReceiptLines(QStringLiteral("Juba FC"), QStringLiteral("Zarvo"),
                                                                  payment({{"sellsTickets", true}, {"referenceCode", code.toStdString()}}),
                                                                  std::nullopt, printedAt),
                                             payIdLines(QStringLiteral("Juba Traders"), code, sampleLogo())};
    for (const QList<ReceiptLine> &lines : receipts) {
      try {
        receiptBytes(lines);
        QFAIL("printed");
      } catch (const ReceiptEncodingError &e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
      }
    }
  }

  void nonLatinPayerFailsTheWholeReceipt() {
    const auto lines = merchantReceiptLines(QStringLiteral("Shop"), QStringLiteral("Zarvo"),
                                            payment({{"payerName", "\xe7\x8e\x8b\xe5\xb0\x8f\xe6\x98\x8e"}}), std::nullopt, printedAt);
    QVERIFY_THROWS_EXCEPTION(ReceiptEncodingError, receiptBytes(lines));
  }
};

QTEST_MAIN(TestReceiptLayouts)
#include "tst_receipt_layouts.moc"
