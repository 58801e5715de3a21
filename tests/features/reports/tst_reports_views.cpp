//! ctest-timeout: 240
#include "core/platform/share_sheet.h"
#include "core/router/router.h"
#include "demo_session.h"
#include "page_host.h"
#include "pdf_text.h"

#include <QQuickItem>
#include <QtTest>

#include "app/qml_module.h"

namespace {

QString textOf(PageHost &host, const char *name) {
  QQuickItem *item = host.waitFor(QString::fromLatin1(name), nullptr, 10000);
  return item ? item->property("text").toString() : QString();
}

int countNamed(QQuickItem *root, const QString &name) {
  if (!root->isVisible()) return 0;
  int n = root->objectName() == name ? 1 : 0;
  for (QQuickItem *child : root->childItems()) n += countNamed(child, name);
  return n;
}

// An item of that name that lies wholly inside the window.
// The first item named `name` under `root` that shows whole inside `view` (a list's visible area).
QQuickItem *shownNamed(QQuickItem *root, const QString &name, QQuickItem *view) {
  if (!root->isVisible()) return nullptr;
  if (root->objectName() == name) {
    const QRectF r = root->mapRectToScene(QRectF(0, 0, root->width(), root->height()));
    if (view->mapRectToScene(QRectF(0, 0, view->width(), view->height())).contains(r)) return root;
  }
  for (QQuickItem *child : root->childItems())
    if (QQuickItem *found = shownNamed(child, name, view)) return found;
  return nullptr;
}

class KeptPdfs : public ShareSheet {
public:
  QList<SharedFile> files;
  QCoro::Task<> share(QObject *, SharedFile file, QString) override {
    files.append(file);
    co_return;
  }
};

}  // namespace

class TestReportsViews : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // An administrator and a manager read the day, a week back and the month, pressing the controls.
  void organizationReports_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("cashBranches");  // at least
    QTest::newRow("admin") << "u-admin" << 2;
    QTest::newRow("manager") << "u-manager" << 1;
  }
  void organizationReports() {
    QFETCH(QString, user);
    QFETCH(int, cashBranches);
    DemoSession demo;
    QVERIFY2(demo.start(user), qPrintable(demo.error));
    demo.t->clock->set(QDateTime::currentDateTimeUtc());  // the demo's data is dated from now
    PageHost host;
    QVERIFY(host.open(demo.container(), "ReportsScreen"));
    QVERIFY(host.waitFor("reportStatValue", nullptr, 10000));
    QVERIFY(host.waitFor("cashSummary", nullptr, 10000));
    QTRY_VERIFY(countNamed(host.win()->contentItem(), "cashBranchName") >= cashBranches);
    QVERIFY(host.waitFor("stepBack"));
    QVERIFY(!host.waitFor("stepForward", nullptr, 200));  // disabled on today
    QTest::qWait(200);
    host.shoot("reports-daily-" + user);

    QVERIFY(host.click("reportType.1"));
    QTRY_COMPARE(textOf(host, "periodLabel"), "This week");
    QVERIFY(host.click("stepBack"));
    QTRY_COMPARE(textOf(host, "periodLabel"), "1 week(s) ago");
    QVERIFY(host.waitFor("stepForward"));
    QVERIFY(host.waitFor("reportStatValue", nullptr, 10000));
    QTest::qWait(200);
    host.shoot("reports-weekly-" + user);

    QVERIFY(host.click("reportType.2"));
    QTRY_VERIFY(textOf(host, "periodLabel").contains('-'));
    QVERIFY(host.waitFor("reportStatValue", nullptr, 10000));
    QVERIFY(host.scrollToNamed(host.waitFor("reportList"), "branchRowLabel"));
    QTest::qWait(200);
    host.shoot("reports-monthly-" + user);

    QVERIFY(host.click("reportType.0"));
    QVERIFY(host.waitFor("periodDate", nullptr, 10000));
    // the day's picker is made at the first press; its "OK" keeps the day
    const QString day = textOf(host, "periodDate");
    QVERIFY(host.click("periodDate"));
    QVERIFY(host.click("periodDate.picker.ok"));
    QTRY_VERIFY(!host.find("periodDate.picker.ok"));
    QCOMPARE(textOf(host, "periodDate"), day);
    QVERIFY(host.quiet());
  }

  // At 900 × 600 the Branch Cash Summary is as tall as its branches and scrolls with the report,
  // in the page's one scroll (it had been a box a quarter of the page high, scrolling inside).
  void aShortWindowScrollsTheSummaryWithTheReport() {
    DemoSession demo;
    QVERIFY2(demo.start("u-admin"), qPrintable(demo.error));
    demo.t->clock->set(QDateTime::currentDateTimeUtc());
    PageHost host;
    QQuickItem *page = host.open(demo.container(), "ReportsScreen");
    QVERIFY(page);
    host.win()->resize(900, 600);
    page->setSize({900, 600});
    QVERIFY(host.waitFor("reportStatValue", nullptr, 10000));
    QQuickItem *summary = host.waitFor("cashSummary", nullptr, 10000);
    QTRY_VERIFY(countNamed(host.win()->contentItem(), "cashBranchName") >= 2);
    QQuickItem *list = host.waitFor("reportList");
    QVERIFY(summary && list);
    QVERIFY(host.loaded());
    QVERIFY2(list->isAncestorOf(summary), "the summary stands apart from the report's scroll");
    QVERIFY2(list->height() >= page->height() - 120,
             qPrintable(QStringLiteral("the report has %1 of %2").arg(list->height()).arg(page->height())));
    // nothing scrolls inside the summary, and its last branch lies within it
    std::function<bool(QQuickItem *)> scrolls = [&](QQuickItem *i) {
      if (i->inherits("QQuickFlickable")) return true;
      const auto children = i->childItems();
      return std::any_of(children.begin(), children.end(), scrolls);
    };
    QVERIFY2(!scrolls(summary), "the summary scrolls inside itself");
    QList<QQuickItem *> names;
    std::function<void(QQuickItem *)> gather = [&](QQuickItem *i) {
      if (i->objectName() == QLatin1String("cashClosing") && i->isVisible()) names << i;
      for (QQuickItem *c : i->childItems()) gather(c);
    };
    gather(summary);
    QVERIFY(!names.isEmpty());
    const QRectF box = summary->mapRectToScene(QRectF(0, 0, summary->width(), summary->height()));
    const QRectF last = names.last()->mapRectToScene(QRectF(0, 0, names.last()->width(), names.last()->height()));
    QVERIFY2(box.contains(last),
             qPrintable(QStringLiteral("the last balance ends at %1, the summary at %2").arg(last.bottom()).arg(box.bottom())));
    QVERIFY(host.quiet());
  }

  // A report of another period opens at its first figures, wherever the last one was read to,
  // on both report pages.
  void anotherPeriodOpensAtItsFigures_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("screen");
    QTest::newRow("organization") << "u-admin"
                                  << "ReportsScreen";
    QTest::newRow("platform") << "u-super"
                              << "PlatformReportsScreen";
  }
  void anotherPeriodOpensAtItsFigures() {
    QFETCH(QString, user);
    QFETCH(QString, screen);
    DemoSession demo;
    QVERIFY2(demo.start(user), qPrintable(demo.error));
    demo.t->clock->set(QDateTime::currentDateTimeUtc());
    PageHost host;
    QQuickItem *page = host.open(demo.container(), screen);
    QVERIFY(page);
    host.win()->resize(900, 600);
    page->setSize({900, 600});
    QVERIFY(host.waitFor("reportStatValue", nullptr, 10000));
    QVERIFY(host.loaded());
    QQuickItem *list = host.waitFor("reportList");
    QVERIFY(list);
    // the period bar scrolls with the report where the page has one (it is in the list's header):
    // scrolled back to it, a press leaves it where it stands, and the new figures follow under it
    const bool barScrolls = list->property("periodBar").value<QQuickItem *>() != nullptr;
    for (const char *type : {"reportType.1", "reportType.2"}) {
      QVERIFY(scrollToEnd(list));
      QVERIFY(!list->property("atYBeginning").toBool());
      // back up to the bar, as a reader scrolls
      for (int i = 0; barScrolls && i < 20 && !list->property("atYBeginning").toBool(); ++i) {
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        list->setProperty("contentY", list->property("originY").toReal() - list->property("topMargin").toReal());
        (void)listSettled(list);
      }
      QVERIFY(!barScrolls || list->property("atYBeginning").toBool());
      QQuickItem *control = host.waitFor(QString::fromLatin1(type));
      QVERIFY(control);
      PageHost::scrollTo(control);
      QVERIFY(listSettled(list));
      const QPointF at = control->mapToScene(QPointF(0, 0));
      QVERIFY(host.click(control));
      QVERIFY(host.loaded());
      QVERIFY(listSettled(list));
      if (barScrolls) {
        QCOMPARE(control->mapToScene(QPointF(0, 0)), at);
        QQuickItem *first = findUsable(list, "reportStatValue");
        QVERIFY2(first && first->mapToItem(list, QPointF(0, 0)).y() < list->height(), type);
      } else {
        QVERIFY2(shownNamed(list, "reportStatValue", list), type);
      }
    }
    QVERIFY(host.quiet());
  }

  // The platform administrator's page opens a transfer of the day.
  void platformReports() {
    DemoSession demo;
    QVERIFY2(demo.start("u-super"), qPrintable(demo.error));
    demo.t->clock->set(QDateTime::currentDateTimeUtc());
    PageHost host;
    QVERIFY(host.open(demo.container(), "PlatformReportsScreen"));
    QVERIFY(host.waitFor("reportStatValue", nullptr, 10000));
    QVERIFY(!host.waitFor("cashSummary", nullptr, 200));
    QTest::qWait(200);
    host.shoot("platform-reports");
    QVERIFY(host.click("stepBack"));  // yesterday is a busy day in the demo
    QVERIFY(host.waitFor("reportStatValue", nullptr, 10000));
    QQuickItem *list = host.waitFor("reportList");
    QVERIFY(scrollToEnd(list));
    QQuickItem *transfer = shownNamed(list, "reportTransfer", list);
    QVERIFY(transfer);
    Router &router = demo.container().read(routerProvider);
    QVERIFY(host.click(transfer));
    QTRY_VERIFY(router.location().startsWith("/transactions/tx-"));
    QVERIFY(host.quiet());
  }

  // The day's date button stands under Day / Week / Month; going from a day to a week and back
  // moves neither the control nor the report under the pointer.
  void staffPeriodBarStaysPut() {
    DemoSession demo;
    QVERIFY2(demo.start("u-admin"), qPrintable(demo.error));
    demo.t->clock->set(QDateTime::currentDateTimeUtc());
    PageHost host;
    QVERIFY(host.open(demo.container(), "StaffActivityReportScreen", {{"userId", "st-01"}, {"name", "Mary Kiden"}}));
    QVERIFY(host.waitFor("staffRange", nullptr, 10000));
    QVERIFY(host.loaded());
    QQuickItem *control = host.waitFor("staffPeriod");
    QQuickItem *date = host.waitFor("staffDate");
    QQuickItem *list = host.waitFor("staffReportList");
    QVERIFY(control && date && list);
    const auto sceneRect = [](QQuickItem *i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
    QVERIFY2(
        sceneRect(date).top() >= sceneRect(control).bottom(),
        qPrintable(QStringLiteral("the date at %1, the control ends at %2").arg(sceneRect(date).top()).arg(sceneRect(control).bottom())));
    const QRectF controlAt = sceneRect(control), listAt = sceneRect(list);
    for (const char *segment : {"staffPeriod.1", "staffPeriod.0"}) {
      QVERIFY(host.click(segment));
      QVERIFY(host.loaded());
      QCOMPARE(sceneRect(control), controlAt);
      QCOMPARE(sceneRect(list), listAt);
    }
    QVERIFY(host.find("staffDate"));
    host.shoot("staff-period-bar");
    QVERIFY(host.quiet());
  }

  // The staff page opens a member's report; its week lists ten rows and points to the PDF, whose
  // export is pressed through to the share interface.
  void staffReportFromTheStaffPage() {
    DemoSession demo;
    QVERIFY2(demo.start("u-admin"), qPrintable(demo.error));
    demo.t->clock->set(QDateTime::currentDateTimeUtc());
    auto kept = std::make_unique<KeptPdfs>();
    KeptPdfs *pdfs = kept.get();
    demo.container().override(shareSheetProvider, std::unique_ptr<ShareSheet>(std::move(kept)));
    Router &router = demo.container().read(routerProvider);
    {
      PageHost staffPage;
      QQuickItem *agents = staffPage.open(demo.container(), "AgentsScreen");
      QVERIFY(agents);
      QQuickItem *list = findByType(agents, "RefreshList");
      QVERIFY(list);
      QTRY_VERIFY(list->property("count").toInt() > 0);
      const qsizetype depth = router.stack().size();
      QVERIFY(staffPage.click(staffPage.scrollToNamed(list, "activityReport:st-01")));
      QTRY_COMPARE(router.stack().size(), depth + 1);
      QVERIFY(router.stack().last().component.toString().endsWith("StaffActivityReportScreen.qml"));
      QCOMPARE(router.stack().last().props.value("userId").toString(), "st-01");
    }

    PageHost host;
    QVERIFY(host.open(demo.container(), "StaffActivityReportScreen", {{"userId", "st-01"}, {"name", "Mary Kiden"}}));
    QVERIFY(host.waitFor("staffRange", nullptr, 10000));
    QVERIFY(host.click("staffDate"));
    QVERIFY(host.click("staffDate.picker.cancel"));
    QTRY_VERIFY(!host.find("staffDate.picker.cancel"));
    QVERIFY(host.click("staffPeriod.1"));
    QTRY_VERIFY(!host.find("staffDate"));
    QVERIFY(host.waitFor("staffMore", nullptr, 10000));
    QTRY_COMPARE(textOf(host, "staffRange").count(" — "), 1);
    QTest::qWait(200);
    host.shoot("staff-report-week");
    QVERIFY(host.click("savePdf"));
    QTRY_COMPARE_WITH_TIMEOUT(pdfs->files.size(), 1, 20000);
    const SharedFile &file = pdfs->files.first();
    QVERIFY(file.name.startsWith("Staff-Report-Mary-Kiden-"));
    const PdfText text = PdfText::of(file.bytes);
    QVERIFY(text.lines.contains("Mary Kiden · AGENT · Juba Main"));
    QVERIFY(text.pages.size() >= 2);
    const QString dir = qEnvironmentVariable("KELDA_VIEW_SHOTS");
    if (!dir.isEmpty()) {
      QFile out(dir + "/staff-report-week.pdf");
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(file.bytes);
    }
    QVERIFY(host.quiet());
  }
};

QTEST_MAIN(TestReportsViews)
#include "tst_reports_views.moc"
