/*
 * Checks the new-transfer form from the keystroke to the request body. Table-driven tests call the
 * two text formatters directly, with the caret written as a bar in the text; the rest sign in a
 * user against a fake server, open the form's state, fill it and submit. Each such test sets its
 * server replies before the step that needs them, then compares the summary, the error, the
 * recorded POSTs or the page the router ends on. Local checks settle inside submit(), so their
 * errors are read at once, while a request that goes out is waited for through submitting().
 */
#include "core/router/router.h"
#include "features/transactions/create_transaction_screen_state.h"
#include "features/transactions/thousands_input_formatter.h"
#include "signed_in.h"

#include <QtTest>

// The new-transfer form: the amount field's grouping and caret, the commission's two modes, the
// destinations offered, the checks in order and the request.
namespace {

using CreateState = CreateTransactionScreenState;

// One branch for each case of the destination list: the user's own, an active one with a city, an
// inactive one, and one with no city. Where "isActive" is absent the branch is expected to count
// as active.
const Json kCreateBranches = Json::array({
    {{"id", "b-own"}, {"name", "Juba Main"}, {"city", "Juba"}},
    {{"id", "b-wau"}, {"name", "Wau Market"}, {"city", "Wau"}},
    {{"id", "b-rumbek"}, {"name", "Rumbek"}, {"isActive", false}},
    {{"id", "b-yei"}, {"name", "Yei"}},
});

// "12|34": the text with the caret at the bar.
AmountFieldValue at(const QString &marked) {
  // The caret is taken before the bar is removed, so its index is already right for the clean
  // text: "12|34" gives caret 2 in "1234". With no bar indexOf() returns -1 and the caret goes to
  // the end. remove() drops every bar, so a text should hold one at most.
  const int caret = int(marked.indexOf('|'));
  QString text = marked;
  text.remove('|');
  return {text, caret < 0 ? int(text.size()) : caret};
}
// The inverse of at(): "1,234" with caret 1 becomes "1|,234". Comparing these strings checks text
// and caret together, and a failure prints both in readable form.
QString marked(const AmountFieldValue &v) { return v.text.left(v.caret) + "|" + v.text.mid(v.caret); }

// A signed-in session with the form's state on top. The constructor already sets the branch reply
// but loads nothing, so a test can still replace that reply before open(). The session is declared
// before the state and is therefore destroyed after it, which keeps the container alive for as
// long as the state that was given it.
struct OpenedCreate {
  OpenedCreate(FakeBackend &backend, const Json &user) : session(backend, user) { backend.onData("GET", "/branches", kCreateBranches); }
  // False when the sign-in is not ready or the branches are still loading after five seconds. A
  // branch load that ends in an error still gives true, which branchLoadFailure() depends on.
  bool open() {
    if (!session.ready()) return false;
    state.setContainer(&session.t.container);
    state.open();
    (void)QTest::qWaitFor([this] { return !state.branchesLoading(); }, 5000);
    // The wait's own result is dropped and the condition read again, so the answer reflects the
    // state as it is now.
    return !state.branchesLoading();
  }
  // Enters a form that passes the checks. The blanks around the sender show that names are trimmed
  // in the request, and the amount is typed without a comma so that the form has to group it.
  // Commission and currency stay untouched: the request in refusalKeepsTheForm() shows they start
  // at 5 % on top, in SSP.
  void fill() {
    state.setProperty("senderName", "  Achol Deng ");
    state.setProperty("recipientName", "Bol Garang");
    state.setDestinationId("b-wau");
    state.editAmount("1000", 4);
  }
  SignedIn session;
  CreateState state;
};

// What the form sent; the arrival poll lists transfers meanwhile.
std::vector<FakeBackend::Request> creations(const FakeBackend &backend) {
  // Without the method filter the poll's GET requests under the same path would be counted as
  // submitted forms, and the "nothing is sent" checks would fail by chance.
  std::vector<FakeBackend::Request> out;
  for (const auto &r : requestsUnder(backend, "/transactions"))
    if (r.method == "POST") out.push_back(r);
  return out;
}

// Turns each entry into "value=label", for example "b-yei=Yei", and keeps the order, so one
// comparison covers ids, labels and sequence.
QStringList labelsOf(const QVariantList &entries) {
  QStringList out;
  for (const auto &e : entries) out << e.toMap().value("value").toString() + "=" + e.toMap().value("label").toString();
  return out;
}

// Keeps the wording alone; whatever else a summary line carries is not compared by these tests.
QStringList textsOf(const QList<FeeSummaryLine> &lines) {
  QStringList out;
  for (const auto &l : lines) out << l.text;
  return out;
}

}  // namespace

class TestCreateTransaction : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Each row is one edit: the field before it, the raw text just after it, and what the formatter
  // must leave. Both carets matter, since an accepted edit works from the new one and a refused
  // edit goes back to the old one.
  void amountField_data() {
    QTest::addColumn<QString>("before");  // the field before the edit, caret at "|"
    QTest::addColumn<QString>("edited");  // the field's text right after the edit, caret at "|"
    QTest::addColumn<QString>("shown");

    QTest::newRow("first digit") << "|"
                                 << "1|"
                                 << "1|";
    QTest::newRow("fourth digit groups") << "123|"
                                         << "1234|"
                                         << "1,234|";
    // Grouping stops at the point and the number of decimals is not limited here, so a third
    // decimal is accepted as typed.
    QTest::newRow("long number with fraction") << "1,234,567.89|"
                                               << "1,234,567.891|"
                                               << "1,234,567.891|";
    QTest::newRow("fraction never grouped") << "1.2345|"
                                            << "1.23456|"
                                            << "1.23456|";
    QTest::newRow("three digits stay") << "10|"
                                       << "100|"
                                       << "100|";
    // One bad character refuses the whole edit: the earlier text and caret come back, rather than
    // the new text with the letter filtered out.
    QTest::newRow("a letter is refused") << "1,234|"
                                         << "1,234a|"
                                         << "1,234|";
    QTest::newRow("a second point is refused") << "12.5|"
                                               << "12.5.|"
                                               << "12.5|";
    QTest::newRow("a blank is refused") << "12|"
                                        << "12 |"
                                        << "12|";
    // The caret returns to where it was before the key, at 0, and not to 1 where the edit had left
    // it.
    QTest::newRow("a minus is refused") << "|12"
                                        << "-|12"
                                        << "|12";
    // The typed character is an Arabic-Indic three. Unicode classes it as a digit, so a check
    // built on QChar::isDigit() would let it in; the field takes 0 to 9.
    QTest::newRow("other digits are refused") << "12|"
                                              << "12٣|"
                                              << "12|";
    QTest::newRow("deleting everything") << "1,234|"
                                         << "|"
                                         << "|";
    // Old commas are thrown away before grouping: "1,23" becomes 123, which needs no comma.
    QTest::newRow("deleting a digit regroups") << "1,234|"
                                               << "1,23|"
                                               << "123|";
    // The caret follows the count of digits to its left, not the index. Here the digits are 120345
    // with three before the caret, so it lands after "120" and in front of the comma.
    QTest::newRow("typing after the first two of five") << "12|,345"
                                                        << "120|,345"
                                                        << "120|,345";
    QTest::newRow("caret after the inserted digit") << "1|2,345"
                                                    << "19|2,345"
                                                    << "19|2,345";
    // Removing the comma leaves "1234" with one digit before the caret. Grouping puts the comma
    // back, and the caret stays on its left, so the next backspace removes the 1 instead of
    // meeting the same comma again.
    QTest::newRow("backspace over a comma keeps the digits") << "1,|234"
                                                             << "1|234"
                                                             << "1|,234";
    // Commas in odd places are no reason to refuse a paste. They are dropped and the remaining 123
    // is grouped afresh.
    QTest::newRow("pasted with commas") << "|"
                                        << "1,2,3|"
                                        << "123|";
    // "200,000" pasted between 1 and 0 gives the eight digits 12000000, seven of them before the
    // caret. Grouped as "12,000,000", the seventh digit ends at index 9, just before the last
    // zero.
    QTest::newRow("pasted in the middle") << "1|0"
                                          << "1200,000|0"
                                          << "12,000,00|0";
    // Accepted so that a fraction can be started with the point. As an amount it counts as 0,
    // which summaryHiddenWithoutAnAmount() checks.
    QTest::newRow("lone point") << "|"
                                << ".|"
                                << ".|";
    QTest::newRow("leading zeros kept") << "00|"
                                        << "000|"
                                        << "000|";
    QTest::newRow("caret at the start") << "|1,234"
                                        << "9|1,234"
                                        << "9|1,234";
  }
  void amountField() {
    QFETCH(QString, before);
    QFETCH(QString, edited);
    QFETCH(QString, shown);
    // The formatter needs the earlier value as well as the new one, since that is what it returns
    // when it refuses an edit.
    QCOMPARE(marked(ThousandsInputFormatter::formatEditUpdate(at(before), at(edited))), shown);
  }

  // The commission field cuts where the amount field refuses: the longest leading decimal number
  // is kept and the rest dropped, so the value before the edit is not needed.
  void commissionField_data() {
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("kept");
    QTest::newRow("rate") << "2.5|"
                          << "2.5|";
    // The second point ends the number, so the 3 after it goes too and does not join the first
    // fraction as "2.53".
    QTest::newRow("a second point and a digit") << "2.5.3|"
                                                << "2.5|";
    QTest::newRow("a letter ends it") << "5a|"
                                      << "5|";
    // Nothing leads with a digit, so the field ends up empty and the caret is pulled back from 3
    // to 0.
    QTest::newRow("pasted text") << "abc|"
                                 << "|";
    // A caret inside the kept part does not move; only one beyond the cut would have to.
    QTest::newRow("caret kept inside") << "1|2.5x"
                                       << "1|2.5";
    QTest::newRow("empty") << "|"
                           << "|";
  }
  void commissionField() {
    QFETCH(QString, edited);
    QFETCH(QString, kept);
    QCOMPARE(marked(leadingDecimalPart(at(edited))), kept);
  }

  // 1,000 at 5 %: on top the sender pays 1,050 and 1,000 goes out; included the sender pays
  // 1,000 and 950 goes out. The fee is 50 either way.
  void commissionModes_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<bool>("included");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QStringList>("summary");
    QTest::addColumn<QString>("body");

    // The body is compared as text, so the key order and the form of the numbers (1000.0, not
    // 1000) count. "amount" is what goes out to the recipient and "fee" the money value of the
    // commission, not the rate.
    QTest::newRow("on top")
        << "1,000"
        << "5" << false << "SSP" << QStringList{"Total charged from sender: SSP 1,050 (amount SSP 1,000 + commission SSP 50)"}
        << R"({"senderName":"Achol Deng","recipientName":"Bol Garang","amount":1000.0,"fee":50.0,"currency":"SSP","destinationBranchId":"b-wau"})";
    // Included, the sent amount is no longer the typed one: 1,000 less 50 gives 950, and the two
    // fields together make up what the sender hands over.
    QTest::newRow("included")
        << "1,000"
        << "5" << true << "USD"
        << QStringList{"Sender pays (total): USD 1,000", "Recipient receives (after commission): USD 950", "Commission: USD 50"}
        << R"({"senderName":"Achol Deng","recipientName":"Bol Garang","amount":950.0,"fee":50.0,"currency":"USD","destinationBranchId":"b-wau"})";
    // An emptied rate is no error. The fee still goes out, as 0.0, and the recipient gets the full
    // amount.
    QTest::newRow("empty rate counts as 0")
        << "1,000"
        << "" << true << "SSP"
        << QStringList{"Sender pays (total): SSP 1,000", "Recipient receives (after commission): SSP 1,000", "Commission: SSP 0"}
        << R"({"senderName":"Achol Deng","recipientName":"Bol Garang","amount":1000.0,"fee":0.0,"currency":"SSP","destinationBranchId":"b-wau"})";
    // 2 % of 1,234.5 is 24.69, and both together are 1,259.19. The summary and the body must show
    // the same cents.
    QTest::newRow("fractions")
        << "1,234.5"
        << "2" << false << "SSP" << QStringList{"Total charged from sender: SSP 1,259.19 (amount SSP 1,234.5 + commission SSP 24.69)"}
        << R"({"senderName":"Achol Deng","recipientName":"Bol Garang","amount":1234.5,"fee":24.69,"currency":"SSP","destinationBranchId":"b-wau"})";
    // on top the server decides what a rate above 100 means; included, it is refused (below)
    QTest::newRow("rate above 100 on top")
        << "100"
        << "150" << false << "SSP" << QStringList{"Total charged from sender: SSP 250 (amount SSP 100 + commission SSP 150)"}
        << R"({"senderName":"Achol Deng","recipientName":"Bol Garang","amount":100.0,"fee":150.0,"currency":"SSP","destinationBranchId":"b-wau"})";
    // The upper side of the included range: 99.5 of 100 is taken and 0.5 still goes out, so the
    // limit is about something being left and not about a round percentage.
    QTest::newRow("just below 100 included")
        << "100"
        << "99.5" << true << "SSP"
        << QStringList{"Sender pays (total): SSP 100", "Recipient receives (after commission): SSP 0.5", "Commission: SSP 99.5"}
        << R"({"senderName":"Achol Deng","recipientName":"Bol Garang","amount":0.5,"fee":99.5,"currency":"SSP","destinationBranchId":"b-wau"})";
  }

  // An amount or a commission the client cannot hold as written, and an included commission of
  // 100 % or more, are refused in the summary's place and on "Create Transfer"; nothing is sent.
  void amountsAndCommissionsRefused_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<bool>("included");
    QTest::addColumn<QString>("summary");  // empty: none shown
    QTest::addColumn<QString>("error");
    // The same sentence stands in the summary's place and in the error after submitting, so the
    // rows below use it for both.
    const QString included = QStringLiteral("An included commission must be below 100%");
    QTest::newRow("twenty digits") << "12,345,678,901,234,567,890"
                                   << "5" << false << ""
                                   << "The amount is too large";
    // This is 2^53 + 1, the first whole number a double cannot hold. Converted it would turn into
    // its neighbour 9,007,199,254,740,992, so the form would send another amount than the one
    // shown.
    QTest::newRow("one past the whole numbers held") << "9,007,199,254,740,993"
                                                     << "5" << true << ""
                                                     << "The amount is too large";
    // The twentieth decimal would be lost in a double and the rate would silently become 5. Unlike
    // an amount that is too large, which leaves the summary empty, this shows its message there.
    QTest::newRow("a commission longer than held") << "1,000"
                                                   << "5.00000000000000000001" << false << "Enter a valid commission"
                                                   << "Enter a valid commission";
    // Exactly 100 is already refused: the fee would equal the 1,000 paid and nothing would be left
    // for the recipient.
    QTest::newRow("included at 100") << "1,000"
                                     << "100" << true << included << included;
    QTest::newRow("included above 100") << "100"
                                        << "150" << true << included << included;
  }
  void amountsAndCommissionsRefused() {
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(bool, included);
    QFETCH(QString, summary);
    QFETCH(QString, error);
    FakeBackend backend;
    OpenedCreate s(backend, userJson("MANAGER", "b-own"));
    QVERIFY(s.open());
    // The form is first made valid and then spoiled in one place, so the error can come from the
    // amount or the commission alone.
    s.fill();
    s.state.editAmount(amount, int(amount.size()));
    s.state.editCommission(rate, int(rate.size()));
    s.state.setCommissionIncluded(included);
    // An empty expected text has to become an empty list; a list holding one empty string would
    // mean that a blank line is shown.
    QCOMPARE(textsOf(s.state.summaryLines()), summary.isEmpty() ? QStringList() : QStringList{summary});
    s.state.submit();
    QCOMPARE(s.state.error(), error);
    QVERIFY(creations(backend).empty());
  }
  void commissionModes() {
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(bool, included);
    QFETCH(QString, currency);
    QFETCH(QStringList, summary);
    QFETCH(QString, body);
    FakeBackend backend;
    OpenedCreate s(backend, userJson("MANAGER", "b-own"));
    // The id in this reply decides where the form goes after success, and the last check of this
    // test looks for it in the location.
    backend.onData("POST", "/transactions", {{"transaction", {{"id", "tx-9"}, {"txId", "TX9"}}}});
    QVERIFY(s.open());
    s.fill();
    s.state.editAmount(amount, int(amount.size()));
    s.state.editCommission(rate, int(rate.size()));
    s.state.setCommissionIncluded(included);
    s.state.setCurrency(currency);
    QCOMPARE(textsOf(s.state.summaryLines()), summary);
    s.state.submit();
    // submit() returns before the server has answered. The error, the recorded body and the new
    // location are read after the flag has dropped.
    QTRY_VERIFY(!s.state.submitting());
    QCOMPARE(s.state.error(), QString());
    QCOMPARE(QString::fromStdString(backend.last("/transactions").body), body);
    // the form gives way to the new transfer's page
    QCOMPARE(s.session.t.container.read(routerProvider).location(), QStringLiteral("/transactions/tx-9"));
  }

  void summaryHiddenWithoutAnAmount_data() {
    QTest::addColumn<QString>("amount");
    QTest::newRow("empty") << "";
    QTest::newRow("lone point") << ".";
    QTest::newRow("zero") << "0.00";
  }
  void summaryHiddenWithoutAnAmount() {
    QFETCH(QString, amount);
    FakeBackend backend;
    OpenedCreate s(backend, userJson("MANAGER", "b-own"));
    QVERIFY(s.open());
    s.fill();
    s.state.editAmount(amount, int(amount.size()));
    // The three texts are different on screen but count as the same amount, 0, and for the form
    // that is no amount at all.
    QCOMPARE(s.state.typed(), 0.0);
    QVERIFY(s.state.summaryLines().isEmpty());
    // fill() has set both names and the destination, so the amount is the check that has to stop
    // this submit.
    s.state.submit();
    QCOMPARE(s.state.error(), QStringLiteral("Enter a valid amount"));
    QVERIFY(creations(backend).empty());
  }

  // The first failing check wins; nothing is sent.
  void checksInOrder_data() {
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("error");
    // Everything is missing, yet one message is shown. This row sets the sender check ahead of the
    // other three.
    QTest::newRow("all empty") << ""
                               << ""
                               << ""
                               << ""
                               << "Sender name is required";
    QTest::newRow("blank sender") << "   "
                                  << "Bol"
                                  << "b-wau"
                                  << "5"
                                  << "Sender name is required";
    // A name of blanks counts as missing. The destination and amount are empty too, so the
    // recipient must be checked before both.
    QTest::newRow("no recipient") << "Achol"
                                  << " "
                                  << ""
                                  << ""
                                  << "Recipient name is required";
    QTest::newRow("no destination") << "Achol"
                                    << "Bol"
                                    << ""
                                    << "5"
                                    << "Select a destination branch";
    QTest::newRow("no amount") << "Achol"
                               << "Bol"
                               << "b-wau"
                               << ""
                               << "Enter a valid amount";
  }
  void checksInOrder() {
    QFETCH(QString, sender);
    QFETCH(QString, recipient);
    QFETCH(QString, destination);
    QFETCH(QString, amount);
    QFETCH(QString, error);
    FakeBackend backend;
    OpenedCreate s(backend, userJson("AGENT", "b-own"));
    QVERIFY(s.open());
    s.state.setProperty("senderName", sender);
    s.state.setProperty("recipientName", recipient);
    // A variant holding nullptr is how a null from QML arrives, so this is the form with no
    // destination chosen, not one with an empty id.
    s.state.setDestinationId(destination.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(destination));
    s.state.editAmount(amount, int(amount.size()));
    s.state.submit();
    QCOMPARE(s.state.error(), error);
    // A failed check must leave the form ready for another try, with no request marked as under
    // way.
    QVERIFY(!s.state.submitting());
    QVERIFY(creations(backend).empty());
  }

  // A refusal shows at the top and keeps every entry; optional texts go out trimmed or not at all.
  void refusalKeepsTheForm() {
    FakeBackend backend;
    OpenedCreate s(backend, userJson("MANAGER", "b-own"));
    backend.onJson("POST", "/transactions", 400, {{"success", false}, {"message", "The destination branch is inactive"}});
    QVERIFY(s.open());
    s.fill();
    // The phone has blanks around it and is sent trimmed. The notes on the next line hold blanks
    // alone, and the expected body has no "notes" key at all.
    s.state.setProperty("senderPhone", " +211912345678 ");
    s.state.setProperty("notes", "  ");
    s.state.submit();
    // The flag must be up as soon as submit() returns, since it is what makes the second press
    // below harmless.
    QVERIFY(s.state.submitting());
    s.state.submit();  // one request at a time
    QTRY_VERIFY(!s.state.submitting());
    QCOMPARE(s.state.error(), QStringLiteral("The destination branch is inactive"));
    QCOMPARE(creations(backend).size(), size_t(1));
    QCOMPARE(
        QString::fromStdString(backend.last("/transactions").body),
        QStringLiteral(
            R"({"senderName":"Achol Deng","senderPhone":"+211912345678","recipientName":"Bol Garang","amount":1000.0,"fee":50.0,"currency":"SSP","destinationBranchId":"b-wau"})"));
    QCOMPARE(s.state.amountText(), QStringLiteral("1,000"));
    // Trimming is done for the request and not in the field: the user sees the name just as it was
    // typed, even after a refusal.
    QCOMPARE(s.state.property("senderName").toString(), QStringLiteral("  Achol Deng "));
    QCOMPARE(s.state.destinationId().toString(), QStringLiteral("b-wau"));
    // a later check failure replaces the message
    s.state.setDestinationId(QVariant::fromValue(nullptr));
    s.state.submit();
    QCOMPARE(s.state.error(), QStringLiteral("Select a destination branch"));
  }

  void destinations_data() {
    QTest::addColumn<QString>("branch");  // the user's; empty for none
    QTest::addColumn<QStringList>("offered");
    // b-own is the user's branch and b-rumbek is inactive, so two of the four remain, in the
    // server's order. The dash and city appear where a city is known.
    QTest::newRow("own and inactive left out") << "b-own" << QStringList{"b-wau=Wau Market — Wau", "b-yei=Yei"};
    QTest::newRow("without a branch every active one")
        << "" << QStringList{"b-own=Juba Main — Juba", "b-wau=Wau Market — Wau", "b-yei=Yei"};
  }
  void destinations() {
    QFETCH(QString, branch);
    QFETCH(QStringList, offered);
    FakeBackend backend;
    const std::string b = branch.toStdString();
    // An empty branch is passed as nullptr, so the user has none instead of one with an empty id.
    // The pointer comes from the named string above, which lives on past this call.
    OpenedCreate s(backend, userJson("ADMIN", b.empty() ? nullptr : b.c_str()));
    QVERIFY(s.open());
    QCOMPARE(labelsOf(s.state.destinations()), offered);
  }

  // A failed branch load says nothing and offers nothing; the form stays usable.
  void branchLoadFailure() {
    FakeBackend backend;
    OpenedCreate s(backend, userJson("MANAGER", "b-own"));
    // Replaces the reply set by the constructor. It has to come before open(), which is what asks
    // for the branches.
    backend.onJson("GET", "/branches", 500, {{"success", false}, {"message", "down"}});
    QVERIFY(s.open());
    QVERIFY(s.state.destinations().isEmpty());
    QCOMPARE(s.state.error(), QString());
  }
};

// The class is declared in a .cpp file, so the moc output has to be included after it; without
// that the Q_OBJECT members would not link.
QTEST_MAIN(TestCreateTransaction)
#include "tst_create_transaction.moc"
