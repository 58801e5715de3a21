#include "core/router/route_table.h"

#include <QtTest>

#include "app/qml_module.h"

// A misspelt screen in the route table would show an error page for a page that exists.
class TestRouteTable : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void everyScreenIsBuilt() {
    QStringList faults;
    for (const RouteDef &r : routeTable())
      if (!r.built()) faults << r.pattern + QStringLiteral(": no page ") + r.screen;
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QVERIFY(matchRoute(QStringLiteral("/branches"))->route->built());
  }
};

QTEST_MAIN(TestRouteTable)
#include "tst_route_table.moc"
