#include "route_table.h"

#include <QSet>
#include <QtTest>

#include "qml_module.h"

// A misspelt screen in the route table would show a placeholder for a page that exists.
class TestRouteTable : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void everyScreenIsBuiltOrToCome() {
    QStringList faults;
    QSet<QString> routed;
    for (const RouteDef &r : routeTable()) {
      routed.insert(r.screen);
      if (r.built() && r.toCome())
        faults << r.pattern + QStringLiteral(": ") + r.screen + QStringLiteral(" is built, take it off the list");
      if (!r.built() && !r.toCome()) faults << r.pattern + QStringLiteral(": no page ") + r.screen;
    }
    for (const QString &screen : pagesToCome())
      if (!routed.contains(screen)) faults << QStringLiteral("to come but in no route: ") + screen;
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // the pages are really there to be found
    QVERIFY(matchRoute(QStringLiteral("/branches"))->route->built());
  }
};

QTEST_MAIN(TestRouteTable)
#include "tst_route_table.moc"
