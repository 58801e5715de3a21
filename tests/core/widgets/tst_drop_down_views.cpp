//! ctest-timeout: 600
// Every page with a drop-down, in a window against the demo backend: each drop-down shows its
// whole choice, never cut with an ellipsis.
#include "demo_session.h"
#include "page_host.h"

#include <QQuickStyle>
#include <QtTest>

#include "app/qml_module.h"

namespace {

// Walks the item tree depth first. isVisible is the effective visibility, false as soon as an
// ancestor is hidden, so a hidden item's whole subtree can be skipped. The combo box is matched by
// class name, which also finds QML types derived from it without needing Qt's private headers.
void collectDropDowns(QQuickItem *root, QList<QQuickItem *> &out) {
  if (!root->isVisible()) return;
  if (root->inherits("QQuickComboBox")) out << root;
  for (QQuickItem *child : root->childItems()) collectDropDowns(child, out);
}

// The shown drop-downs of the window whose choice has arrived.
QList<QQuickItem *> dropDownsOf(PageHost &host) {
  QList<QQuickItem *> all, out;
  // from the window's root, so that sheets and dialogs on the overlay count too
  QQuickItem *root = host.win()->contentItem();
  while (root->parentItem()) root = root->parentItem();
  collectDropDowns(root, all);
  // A box without text has nothing to cut and would pass the check unseen, so it is not counted
  // until its choice is there.
  for (QQuickItem *box : all)
    if (!box->property("displayText").toString().isEmpty()) out << box;
  return out;
}

}  // namespace

class TestDropDownViews : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // the client's style: its drop-downs reserve the indicator's room themselves
  void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

  void theWholeChoiceShows_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("payId");  // searched first, when given
    QTest::addColumn<QString>("press");  // pressed first, when given
    // The minimum keeps a row from passing with no drop-down found, as the loop over the boxes
    // would then check nothing.
    QTest::addColumn<int>("boxes");      // at least this many drop-downs show
    QTest::newRow("new transfer") << "u-agent"
                                  << "CreateTransactionScreen"
                                  << ""
                                  << "" << 1;
    QTest::newRow("collect payment") << "u-agent"
                                     << "CollectPaymentScreen"
                                     << ""
                                     << "" << 1;
    QTest::newRow("transfers") << "u-admin"
                               << "TransactionListScreen"
                               << ""
                               << "" << 2;
    QTest::newRow("send money") << "u-shop"
                                << "SendMoneyScreen"
                                << "3159264"
                                << "" << 1;
    QTest::newRow("bills") << "u-shop"
                           << "PayWithZarvoScreen"
                           << ""
                           << "option_bill" << 2;
    QTest::newRow("airtime") << "u-shop"
                             << "BuyAirtimeScreen"
                             << ""
                             << "" << 1;
    QTest::newRow("withdrawal requests") << "u-shop"
                                         << "WithdrawalRequestScreen"
                                         << ""
                                         << "" << 2;
    QTest::newRow("link sheet") << "u-manager"
                                << "MerchantsScreen"
                                << ""
                                << "linkBusinessButton" << 1;
    QTest::newRow("staff form") << "u-admin"
                                << "AgentsScreen"
                                << ""
                                << "addAgent" << 2;
  }
  void theWholeChoiceShows() {
    QFETCH(QString, user);
    QFETCH(QString, screen);
    QFETCH(QString, payId);
    QFETCH(QString, press);
    QFETCH(int, boxes);
    // The session is declared before the host, so it is destroyed after it and the container
    // outlives the page that was opened with it.
    DemoSession demo;
    QVERIFY2(demo.start(user), qPrintable(demo.error));
    PageHost host;
    QVERIFY(host.open(demo.container(), screen));
    // On this path the form appears only after the search has answered, so the test waits for it
    // before looking for drop-downs.
    if (!payId.isEmpty()) {
      QVERIFY(host.type("payIdField", payId));
      host.press(Qt::Key_Return);
      QVERIFY(host.waitFor("sendForm", nullptr, 10000));
    }
    if (!press.isEmpty()) QVERIFY(host.click(press));
    QTRY_VERIFY_WITH_TIMEOUT(dropDownsOf(host).size() >= boxes, 10000);
    QVERIFY(host.calm());  // laid out
    // The boxes are collected again once the layout is calm, since items may have been created or
    // replaced while waiting.
    for (QQuickItem *box : dropDownsOf(host)) {
      auto *shown = qvariant_cast<QQuickItem *>(box->property("contentItem"));
      // The cast gives null when the property holds no item, and QVERIFY then ends the row before
      // the pointer is used.
      QVERIFY(shown);
      const QString text = box->property("displayText").toString();
      // A Text item sets truncated when eliding has cut its string, so the result of the real
      // layout is read instead of comparing widths. The message names the box, its width and the
      // text.
      QVERIFY2(!shown->property("truncated").toBool(),
               qPrintable(QStringLiteral("%1 (%2 wide) cuts \"%3\"").arg(box->objectName()).arg(box->width()).arg(text)));
    }
    // Reached only when every box passed, as a failed check returns from the function earlier.
    host.shoot("drop-downs-" + screen);
  }
};

QTEST_MAIN(TestDropDownViews)
#include "tst_drop_down_views.moc"
