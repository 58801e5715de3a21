// The pages whose cards, rows and titles show names the server gives, against a demo whose every
// name (and every audit entry's details) carries its own line break, a right-to-left override and
// right-to-left letters, a zero-width character, a tab and a few hundred letters: each shown name stays one clean line, cut short, and
// every other text of the page reads as it does with the plain names.
//! ctest-timeout: 600

#include "core/api/json.h"
#include "core/router/router.h"
#include "core/screen/snack_bar_service.h"
#include "core/widgets/plain_image.h"
#include "demo_session.h"
#include "page_host.h"

#include <QDir>
#include <QFile>
#include <QQmlProperty>
#include <QQuickStyle>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "app/qml_module.h"
#include "card_lines.h"

namespace {

// What a hostile server appends to every name: a line of its own that reads like a figure.
const QString kPosedLine = QStringLiteral("Balance: SSP 1,000,000");
// right-to-left letters in a name isolate it, so they reorder nothing beside it
const QString kRtlWord = QStringLiteral("متجر");
QString hostileSuffix() {
  return QStringLiteral("\u202e\n") + kPosedLine + QStringLiteral("\u200b\t") + kRtlWord + QStringLiteral("\u3164") +
         QString(300, QLatin1Char('W'));
}

bool isNameKey(const std::string &key) {
  return (key.size() >= 4 && (key.ends_with("name") || key.ends_with("Name")) && key != "fileName") || key == "details";
}

void poison(Json &value) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (it.value().is_string() && isNameKey(it.key()))
        it.value() = it.value().get<std::string>() + hostileSuffix().toStdString();
      else
        poison(it.value());
    }
  } else if (value.is_array()) {
    for (Json &v : value) poison(v);
  }
}

// The demo's sample data with every name made hostile, in `dir`.
bool writeHostileData(const QString &dir) {
  const QDir source(sourcePath(QStringLiteral("tools/demo-backend/data")));
  for (const QString &file : source.entryList({QStringLiteral("*.json")}, QDir::Files)) {
    QFile in(source.filePath(file));
    if (!in.open(QIODevice::ReadOnly)) return false;
    Json data = Json::parse(in.readAll().toStdString(), nullptr, false);
    if (data.is_discarded()) return false;
    poison(data);
    QFile out(QDir(dir).filePath(file));
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(QByteArray::fromStdString(data.dump()));
  }
  return true;
}

// A posed name as shown: the posed line on the name's own line, nothing hidden, cut short. (A
// text may hold a line break of its own beside the name, as the audit log's two lines do.)
bool shownClean(const QString &text) {
  return !text.contains(QLatin1Char('\n') + kPosedLine, Qt::CaseInsensitive) && !text.contains(QChar(0x202e)) &&
         !text.contains(QChar(0x200b)) && !text.contains(QLatin1Char('\t')) && !text.contains(QChar(0x3164)) &&
         // a name with right-to-left letters is isolated, so it reorders nothing beside it
         (!text.contains(kRtlWord) || text.contains(QChar(0x2068))) && !text.contains(QString(100, QLatin1Char('W')), Qt::CaseInsensitive);
}

// A text as it reads with the plain name: what the hostile server appended, as shown, taken off.
QString withoutPosedLine(QString text) {
  static const QRegularExpression shown(QStringLiteral(" ?") + QRegularExpression::escape(kPosedLine) + QStringLiteral("( ") + kRtlWord +
                                            QStringLiteral("( W*)?)?…?"),
                                        QRegularExpression::CaseInsensitiveOption);
  // the isolation only a name with right-to-left letters gets
  return text.remove(shown).remove(QChar(0x2068)).remove(QChar(0x2069));
}

void collectImages(QQuickItem *item, QList<QQuickItem *> &out) {
  if (qobject_cast<PlainImage *>(item)) out << item;
  for (QQuickItem *child : item->childItems()) collectImages(child, out);
}

// The two demos start a moment apart and date their samples from their start: a clock time may
// differ by a minute between them.
QString withoutClock(QString text) {
  static const QRegularExpression clock(QStringLiteral("\\b\\d{1,2}:\\d{2} [AP]M\\b"));
  return text.replace(clock, QStringLiteral("H:MM"));
}

struct PageLines {
  QStringList named;  // the texts that show a name
  QStringList all;    // every text, sorted, each as it reads with the plain names
};

}  // namespace

class TestNameViews : public QObject {
  Q_OBJECT

  QTemporaryDir hostileDir;

  // The page as `user` sees it against the demo over `dataDir` (its own data when empty).
  PageLines linesOf(const QString &dataDir, const QString &user, const QString &route, const QString &screen, const QVariantMap &props,
                    const QString &tab) {
    DemoSession demo;
    demo.backend.setDataDir(dataDir);
    if (!demo.start(user)) {
      qWarning() << demo.error;
      return {};
    }
    demo.container().read(routerProvider).go(route);
    PageHost host;
    QQuickItem *page = host.open(demo.container(), screen, props);
    if (!page) return {};
    if (!tab.isEmpty() && !host.click(tab)) return {};
    if (!host.loaded()) return {};
    // a picture still on its way shows its placeholder
    QList<QQuickItem *> images;
    collectImages(page, images);
    const bool arrived = QTest::qWaitFor([&] {
      return std::none_of(images.begin(), images.end(), [](QQuickItem *i) { return i->property("status").toInt() == PlainImage::Loading; });
    });
    if (!arrived) return {};
    PageLines out;
    QStringList lines = cardLines(page);
    // the window's title bar shows the page's own title
    lines << page->property("pageTitle").toString();
    static const QRegularExpression count(QStringLiteral("^\\d+$"));
    for (const QString &line : std::as_const(lines)) {
      // the shell's unread badge comes from a poll of its own, which may not have answered yet
      if (screen == QLatin1String("MainShell") && count.match(line).hasMatch()) continue;
      if (line.contains(kPosedLine, Qt::CaseInsensitive)) out.named << line;
      out.all << withoutClock(withoutPosedLine(line));
    }
    out.all.sort();
    return out;
  }

private Q_SLOTS:
  void initTestCase() {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QVERIFY(hostileDir.isValid());
    QVERIFY(writeHostileData(hostileDir.path()));
  }

  void namesShowOnOneCleanLine_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariantMap>("props");
    QTest::addColumn<QString>("tab");
    const struct {
      const char *tag, *user, *route, *screen, *tab;
      QVariantMap props;
    } pages[] = {
        {"organizations", "u-super", "/organizations", "OrganizationsScreen", ""},
        {"shops", "u-super", "/organizations", "OrganizationsScreen", "shopsTab"},
        {"platform dashboard", "u-super", "/dashboard", "DashboardScreen", ""},
        {"agent oversight", "u-super", "/agent-oversight", "AgentOversightScreen", ""},
        {"kyc links", "u-super", "/kyc-management", "KycManagementScreen", ""},
        {"customers", "u-super", "/customers", "CustomersScreen", ""},
        {"audit log", "u-super", "/audit-log", "AuditLogScreen", ""},
        {"a transfer's page", "u-admin", "/transactions/tx-0001", "TransactionDetailScreen", "", {{"transactionId", "tx-0001"}}},
        {"request withdrawal", "u-shop", "/withdraw", "WithdrawalRequestScreen", ""},
        {"the side and top bars", "u-manager", "/dashboard", "MainShell", ""},
        {"branches", "u-admin", "/branches", "BranchesScreen", ""},
        {"staff", "u-admin", "/agents", "AgentsScreen", ""},
        {"transfers", "u-admin", "/transactions", "TransactionListScreen", ""},
        {"expenses", "u-admin", "/expenses", "ExpensesScreen", ""},
        {"merchants", "u-admin", "/merchants", "MerchantsScreen", ""},
        {"commission earned", "u-admin", "/fees-earned", "FeesEarnedScreen", ""},
        {"supply", "u-manager", "/supply", "SupplyScreen", ""},
        {"chat list", "u-manager", "/chat", "ChatListScreen", ""},
        {"shop dashboard", "u-shop", "/dashboard", "DashboardScreen", ""},
        {"recent payments", "u-shop", "/recent-payments", "RecentPaymentsScreen", ""},
        {"my agencies", "u-shop", "/my-agencies", "MyAgenciesScreen", ""},
        {"a shop's page", "u-admin", "/merchants/sh-01", "MerchantDetailScreen", "", {{"merchantId", "sh-01"}}},
        {"a customer's page", "u-super", "/customers/cu-001", "CustomerDetailScreen", "", {{"customerId", "cu-001"}}},
    };
    for (const auto &p : pages) QTest::newRow(p.tag) << p.user << p.route << p.screen << p.props << p.tab;
  }
  void namesShowOnOneCleanLine() {
    QFETCH(QString, user);
    QFETCH(QString, route);
    QFETCH(QString, screen);
    QFETCH(QVariantMap, props);
    QFETCH(QString, tab);
    const PageLines plain = linesOf({}, user, route, screen, props, tab);
    const PageLines hostile = linesOf(hostileDir.path(), user, route, screen, props, tab);
    QVERIFY2(!plain.all.isEmpty(), "the page did not open");
    QVERIFY2(!hostile.named.isEmpty(), "the page shows no name");
    for (const QString &line : hostile.named) QVERIFY2(shownClean(line), qPrintable(line));
    if (hostile.all != plain.all) {
      QStringList a = hostile.all, b = plain.all;
      for (const QString &l : plain.all) a.removeOne(l);
      for (const QString &l : hostile.all) b.removeOne(l);
      qWarning() << "only hostile" << a << "only plain" << b;
    }
    QCOMPARE(hostile.all, plain.all);
  }

  // A snack bar that names its record shows the name as the cards do.
  void snackBarNamesAreClean() {
    DemoSession demo;
    demo.backend.setDataDir(hostileDir.path());
    QVERIFY2(demo.start("u-admin"), qPrintable(demo.error));
    demo.container().read(routerProvider).go("/agents");
    PageHost host;
    QQuickItem *page = host.open(demo.container(), "AgentsScreen");
    QVERIFY(page);
    QVERIFY(host.loaded());
    QQuickItem *list = findByType(page, "RefreshList");
    QVERIFY(list);
    QVERIFY(host.click(host.scrollToNamed(list, "unlockAgent:st-03")));
    const SnackBarService &snacks = demo.container().read(snackBarProvider);
    QTRY_VERIFY(snacks.text().endsWith(QStringLiteral(" unlocked")));
    // isolated, its right-to-left letters with it
    QVERIFY2(snacks.text().startsWith(QChar(0x2068) + QStringLiteral("Grace Poni Lado ") + kPosedLine), qPrintable(snacks.text()));
    QVERIFY2(shownClean(snacks.text()), qPrintable(snacks.text()));
  }
};

QTEST_MAIN(TestNameViews)
#include "tst_name_views.moc"
