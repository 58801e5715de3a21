/*
 * Prints receipts from a running demo server's records and compares the decoded paper line by line
 * with text built from those same records. The setup must run first: it signs in, uploads a logo
 * and builds the one service that the tests share, with a printer already saved so the chooser is
 * not needed. Each test then gets a record over HTTP, prints it through printed() and hands the
 * result to checkPaper(). Expected lines come mostly from parsed model fields, so they follow the
 * demo data, while a few amounts are fixed by hand.
 */
#include "core/printing/receipt_printer_service.h"
#include "core/utils/formatters.h"
#include "demo_backend_process.h"
#include "escpos_decoder.h"
#include "fake_printer_transport.h"
#include "models/transaction.h"
#include "test_container.h"

#include <httplib.h>

#include <ZXing/ReadBarcode.h>

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QtTest>

//! ctest-timeout: 120

// The five paper receipts end to end from the demo backend's records (the payments collected and
// the withdrawal paid out here): the service fetches the
// logo from the demo server, the bytes land in a fake transport, the decoder reads them back as
// paper, and the QR codes are scanned off the rendered picture. With KELDA_RECEIPT_PNG_DIR set
// (tools/receipt-render) the pictures are saved there.
namespace {

// A full line of paper in the normal font, 48 characters wide.
const QString rule(48, QLatin1Char('-'));

// A row as it reads on paper: the amount ends at dot 570, 12 dots a character.
QString row(const QString &label, const QString &amount) { return label.leftJustified(47 - int(amount.size()), QLatin1Char(' ')) + amount; }

// The formatter puts a bullet between date and time, which Latin-1 lacks, so a full stop is
// expected on paper in its place.
QString paperDate(const std::optional<QDateTime> &when) {
  return QStringLiteral("Date: ") + formatDateTime(when).replace(QChar(0x2022), QLatin1Char('.'));
}

// The five line feeds of the closing, after its two-line feed.
QStringList closingFeeds() { return QStringList(5, QString()); }

// Coloured shapes rather than plain black, so the picture has to go through the reduction to black
// and white. At 240 dots it is also wider than the 180 it is printed at, so it must be scaled
// down.
QByteArray logoPng() {
  QImage img(240, 80, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 88, 208));
  p.drawEllipse(QRect(8, 8, 64, 64));
  p.setBrush(QColor(38, 172, 65));
  p.drawRect(90, 18, 140, 16);
  p.setBrush(QColor(200, 120, 0));
  p.drawRect(90, 46, 100, 16);
  p.end();
  QByteArray data;
  QBuffer buf(&data);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return data;
}

// Gives an empty string when no code is found, so the caller's comparison fails with a readable
// difference.
QString scanQr(const QImage &paper) {
  const QImage grey = paper.convertToFormat(QImage::Format_Grayscale8);
  // The view only points into the grey image, which must live until the read is done. The row
  // length is passed because QImage pads each row to a multiple of four bytes, so it can exceed
  // the width.
  const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
  const ZXing::Result read = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
  return read.isValid() ? QString::fromStdWString(read.text()) : QString();
}

}  // namespace

class TestReceiptRenders : public QObject {
  Q_OBJECT

  DemoBackendProcess backend;
  std::unique_ptr<httplib::Client> http;
  QString base;
  std::unique_ptr<TestContainer> tc;
  // Owned by the service and only borrowed here, so it is valid only while the service exists.
  FakePrinterTransport *transport = nullptr;
  std::unique_ptr<ReceiptPrinterService> service;
  QObject page;

  Json admin, shop, transferJson;
  std::string managerToken;
  QString logo;

  // Returns the reply's "data" part, or a null value for a failed connection, a status other than
  // 200, text that is not JSON or a reply without that part. Callers check the type before use.
  // Any method but GET is sent as a POST.
  Json call(const std::string &method, const std::string &path, const std::string &token, const std::string &body = {}) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    httplib::Result r = method == "GET" ? http->Get(("/api" + path).c_str(), headers)
                                        : http->Post(("/api" + path).c_str(), headers, body, "application/json");
    if (!r || r->status != 200) return Json();
    // With exceptions turned off a parse error gives a discarded value, which is not an object and
    // so falls through to the null result.
    const Json reply = Json::parse(r->body, nullptr, false);
    return reply.is_object() && reply.contains("data") ? reply["data"] : Json();
  }

  // An empty token means the sign-in failed. The door goes out as the login's context, which
  // differs between the office accounts and the shop.
  std::string signIn(const std::string &email, const std::string &door) {
    const Json b = {{"email", email}, {"password", "Demo@1234"}, {"context", door}, {"deviceId", "receipt-renders"}};
    const Json data = call("POST", "/auth/login", {}, b.dump());
    return data.is_object() && data.contains("token") ? data["token"].get<std::string>() : std::string();
  }

  // Prints through the service and reads the paper back.
  DecodedReceipt printed(QCoro::Task<PrintResult> &&task, const char *name) {
    // The count is compared afterwards so that a job which wrote nothing, or wrote twice, gives an
    // empty receipt instead of an earlier test's paper.
    const qsizetype before = transport->written.size();
    const PrintResult r = run(std::move(task));
    // Only a warning, because QCOMPARE returns without a value and cannot be used in a function
    // that returns one. The empty receipt then fails in the caller's checks.
    if (r != PrintResult::done()) qWarning() << "print result" << r.error.value_or(QStringLiteral("cancelled"));
    if (transport->written.size() != before + 1) return {};
    const DecodedReceipt d = decodeEscPos(transport->written.last().second);
    const QString dir = qEnvironmentVariable("KELDA_RECEIPT_PNG_DIR");
    if (!dir.isEmpty()) {
      QDir().mkpath(dir);
      const QString file = dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
      if (d.render().save(file)) qInfo().noquote() << "saved" << file;
    }
    return d;
  }

  // A failed check here returns from this helper only. The test is marked as failed, but the
  // calling slot goes on with its next lines.
  static void checkPaper(const DecodedReceipt &d, const QStringList &want) {
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QVERIFY(d.endsWithCut());
    // Exactly one image, the logo, is expected even on paper with a QR code, as QR codes are
    // reported separately.
    QCOMPARE(d.images().size(), 1);
    QCOMPARE(d.images().first().width(), 180);
    const QStringList got = d.textLines();
    // The whole paper is printed on a mismatch because the list comparison reports only the first
    // line that differs.
    if (got != want) qWarning().noquote() << "paper:\n" << got.join('\n');
    QCOMPARE(got, want);
  }

private Q_SLOTS:
  // Qt Test runs this before the other slots and skips them if it fails, so they use the tokens,
  // records and service without checking them again.
  void initTestCase() {
    const int port = backend.start();
    QVERIFY2(port > 0, qPrintable(backend.error()));
    http = std::make_unique<httplib::Client>("127.0.0.1", port);
    http->set_read_timeout(10, 0);
    base = QStringLiteral("http://127.0.0.1:%1").arg(port);

    const std::string adminToken = signIn("admin@zarvo.demo", "business");
    QVERIFY(!adminToken.empty());
    admin = call("GET", "/auth/me", adminToken);
    transferJson = call("GET", "/transactions/tx-0001", adminToken);
    QVERIFY(transferJson.is_object());
    managerToken = signIn("manager@zarvo.demo", "business");
    QVERIFY(!managerToken.empty());

    // the shop's logo, uploaded as a shop does, heads every receipt here
    const std::string shopToken = signIn("shop@zarvo.demo", "shop");
    QVERIFY(!shopToken.empty());
    const httplib::MultipartFormDataItems form{{"logo", logoPng().toStdString(), "logo.png", "image/png"}};
    // Sent directly because call() can send neither a PUT nor a multipart form.
    httplib::Result up = http->Put("/api/merchants/me/logo", {{"Authorization", "Bearer " + shopToken}}, form);
    QVERIFY(up && up->status == 200);
    // Read after the upload so that the profile already names the new logo; that name is what the
    // service is later given to download.
    shop = call("GET", "/auth/me", shopToken);
    QVERIFY(shop.value("merchantLogo", Json()).is_string());
    logo = QString::fromStdString(shop["merchantLogo"].get<std::string>());

    tc = std::make_unique<TestContainer>(base);
    // The saved name has to match the reachable one set below, otherwise the service would turn to
    // the chooser.
    tc->store->values.insert(QString::fromLatin1(SecureStorageService::savedPrinterKey),
                             ReceiptPrinter::listedUsb(QStringLiteral("Receipt80"), QString(), true).toSavedJson());
    auto t = std::make_unique<FakePrinterTransport>();
    t->reachable = {QStringLiteral("Receipt80")};
    transport = t.get();
    // The chooser answers as if dismissed. Should a print ever open it, the job ends as cancelled,
    // nothing is written and the test fails instead of waiting for a user.
    service = std::make_unique<ReceiptPrinterService>(
        tc->storage(), tc->container.read(plainHttpClientProvider), tc->container.read(appConfigProvider),
        tc->container.read(clockProvider), std::move(t),
        [](QObject *, PrinterTransport &, QString) -> QCoro::Task<std::optional<ReceiptPrinter>> { co_return std::nullopt; });
  }

  void transferReceipt() {
    const Transaction t = Transaction::fromJson(transferJson);
    const QString org = QString::fromStdString(admin["organizationName"].get<std::string>());
    // These optional fields are dereferenced below, so a record without them has to stop the test
    // here.
    QVERIFY(t.destinationBranchName && t.senderPhone && t.recipientPhone);
    const DecodedReceipt d = printed(service->printReceipt(&page, logo, org, t), "transfer");
    QString to = QStringLiteral("To: ") + *t.destinationBranchName;
    if (t.destinationBranchCity) to += QStringLiteral(" - ") + *t.destinationBranchCity;
    // One entry for each line on paper, with empty strings for blank lines, so an extra or missing
    // line feed fails too.
    checkPaper(d, QStringList{QString(),
                              org,
                              QStringLiteral("Money Transfer Receipt"),
                              QString(),
                              rule,
                              QStringLiteral("TX ID: ") + t.txId,
                              paperDate(t.createdAt),
                              QStringLiteral("Branch: ") + t.branchName.value_or(QStringLiteral("-")),
                              rule,
                              QStringLiteral("SENDER"),
                              t.senderName,
                              *t.senderPhone,
                              QString(),
                              QStringLiteral("RECIPIENT"),
                              t.recipientName,
                              *t.recipientPhone,
                              to,
                              rule,
                              row(QStringLiteral("Amount"), formatMoney(t.currency, t.amount)),
                              row(QStringLiteral("Commission"), formatMoney(t.currency, t.fee)),
                              QStringLiteral("Status: ") + t.status,
                              rule,
                              QStringLiteral("Thank you for using ") + org} +
                      closingFeeds());
    // The plain lines carry no styling, so centring and double size are checked here. Index 1 is
    // the organisation, after the blank line at the top.
    QCOMPARE(d.styledLines().at(1), QStringLiteral("centre bold x2|") + org);
    QVERIFY(d.qrCodes().isEmpty());
  }

  // A payment as the demo server records it: collected by its manager at Juba Main for a plain
  // shop, or for the bus company that sells tickets.
  Json collected(const char *merchantId) {
    // The payer is borrowed from the transfer record, so the setup must have loaded it. Each call
    // creates a new payment on the server.
    const Json b = {{"payerName", transferJson["senderName"]},
                    {"payerPhone", transferJson["senderPhone"]},
                    {"amount", 25000.0},
                    {"currency", "SSP"},
                    {"pin", "1234"}};
    return call("POST", std::string("/merchants/") + merchantId + "/payments", managerToken, b.dump());
  }
  QString merchantNamed(const char *id) {
    // If the request fails, call() gives a null value, the loop has nothing to go through and the
    // name stays empty, which the caller checks.
    for (const auto &m : call("GET", "/merchants", managerToken))
      if (m.value("id", std::string()) == id) return QString::fromStdString(m["name"].get<std::string>());
    return QString();
  }

  void merchantAndTicketReceipts() {
    const QString org = QString::fromStdString(admin["organizationName"].get<std::string>());
    for (bool tickets : {false, true}) {
      const char *id = tickets ? "sh-04" : "sh-01";
      const Json json = collected(id);
      QVERIFY(json.is_object());
      const MerchantPayment p = MerchantPayment::fromJson(json);
      // Guards the test's own premise: the chosen shop really is of the kind whose receipt is
      // expected.
      QCOMPARE(p.sellsTickets, tickets);
      const QString merchant = merchantNamed(id);
      // Both commissions must be above zero, because the receipt shows their sum in one row and a
      // zero part would hide that it was left out.
      QVERIFY(!merchant.isEmpty() && p.branchName && p.payerPhone && p.commission > 0 && p.platformCommission > 0);
      const DecodedReceipt d =
          printed(service->printMerchantReceipt(&page, logo, merchant, org, p), tickets ? "ticket" : "merchant-payment");
      QStringList want{QString(),
                       merchant,
                       QStringLiteral("Merchant Payment Receipt"),
                       QString(),
                       rule,
                       p.referenceCode,
                       paperDate(p.createdAt),
                       QStringLiteral("Branch: ") + *p.branchName,
                       QStringLiteral("Collected via: ") + org,
                       rule,
                       QStringLiteral("PAID BY"),
                       p.payerName,
                       *p.payerPhone,
                       rule,
                       row(QStringLiteral("Ticket Price"), QStringLiteral("SSP 25,000")),
                       row(QStringLiteral("Commission"), formatMoney(p.currency, p.commission + p.platformCommission)),
                       row(QStringLiteral("Total Collected"), formatMoney(p.currency, p.totalCollected)),
                       rule};
      // The two kinds share everything above this point, including the "Ticket Price" label; only
      // the closing text and the QR code differ.
      if (tickets)
        want << QStringLiteral("Scan to redeem this ticket");
      else
        want << QStringLiteral("Keep this receipt - show the reference code")
             << QStringLiteral("to ") + merchant + QStringLiteral(" to confirm your payment.");
      checkPaper(d, want + closingFeeds());
      // Checked twice for tickets: first the data sent in the print command, then what a reader
      // gets from the rendered picture. A plain payment must carry no code.
      QCOMPARE(d.qrCodes(), tickets ? QList<QByteArray>{p.referenceCode.toLatin1()} : QList<QByteArray>{});
      if (tickets) QCOMPARE(scanQr(d.render()), p.referenceCode);
    }
  }

  // The bus company's pending code, paid out by the manager.
  void withdrawalReceipt() {
    // Paying out changes the record on the server, and the reply is the paid withdrawal that the
    // receipt is printed from.
    const Json w = call("POST", "/merchants/withdrawal-requests/BZ83KD/redeem", managerToken, Json{{"pin", "1234"}}.dump());
    QVERIFY(w.is_object());
    const MerchantWithdrawal m = MerchantWithdrawal::fromJson(w);
    // Besides the fields dereferenced below, the invoice flag has to be set, since the expected
    // closing line says that the invoice was sent.
    QVERIFY(m.organizationName && m.code && m.merchantName && m.branchName && m.redeemedByName && m.invoiceEmailSent);
    const DecodedReceipt d = printed(service->printWithdrawalReceipt(&page, logo, m), "withdrawal");
    // The amount is fixed by hand: "SSP 1,200,000" has 13 characters, so its label is padded to
    // 34.
    checkPaper(d, QStringList{QString(), *m.organizationName, QStringLiteral("Withdrawal Receipt"), QString(), rule, *m.code,
                              paperDate(m.completedAt), rule, QStringLiteral("PAID TO"), *m.merchantName, rule,
                              row(QStringLiteral("Amount"), QStringLiteral("SSP 1,200,000")), QStringLiteral("Paid from: ") + *m.branchName,
                              QStringLiteral("Handled by: ") + *m.redeemedByName, rule,
                              QStringLiteral("An invoice has been emailed to ") + *m.merchantName + QStringLiteral(".")} +
                      closingFeeds());
    // Index 5 is the code: blank line, organisation, title, blank line and rule come before it. It
    // is printed at triple size.
    QCOMPARE(d.styledLines().at(5), QStringLiteral("centre bold x3|") + *m.code);
  }

  void payIdPrintout() {
    const QString name = QString::fromStdString(shop["merchantName"].get<std::string>());
    const QString payId = QString::fromStdString(shop["payId"].get<std::string>());
    const DecodedReceipt d = printed(service->printPayIdQr(&page, name, logo, payId), "pay-id");
    // The printed number is split after three digits for reading, so 1234567 would appear as "123
    // 4567", while the QR code below must hold it without the space.
    checkPaper(d, QStringList{QString(), name, QStringLiteral("Scan to Pay"), QString(), rule, QString(),
                              payId.left(3) + QLatin1Char(' ') + payId.mid(3), QStringLiteral("Pay ID")} +
                      closingFeeds());
    QCOMPARE(d.qrCodes(), QList<QByteArray>{payId.toLatin1()});
    QCOMPARE(scanQr(d.render()), payId);
  }
};

// The moc output has to follow the class, which is declared in this source file.
QTEST_MAIN(TestReceiptRenders)
#include "tst_receipt_renders.moc"
