#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <optional>

// One page of the client.
struct RouteDef {
  QString pattern;                    // "/transactions/:id"
  QString screen;                     // "TransactionDetailScreen"
  QVariantMap args;                   // fixed arguments, e.g. {"door": "business"}
  QMap<QString, QString> paramProps;  // path parameter -> the page's property ("id" -> "transactionId")
  bool inShell = false;

  QUrl page() const;   // pageUrl(screen)
  bool built() const;  // whether that file exists
};

// The QML file of that name (without ".qml") in whichever of the client's modules holds it:
// qrc:/Kelda/<Module>/<name>.qml. A name no module holds gives a file that does not exist.
QUrl pageUrl(const QString &name);

// The top-level routes, then the routes inside the application shell, in table order.
const QList<RouteDef> &routeTable();

struct RouteMatch {
  const RouteDef *route = nullptr;
  QVariantMap props;  // fixed arguments and path parameters (as they stand in the location)
  // What the page is given: the path parameters percent-decoded, as they were before they
  // were placed in the location as encoded segments ("a%2Fb" is "a/b").
  QVariantMap pageProps() const;
};
// The first route whose pattern fits the path (no query), or nothing.
std::optional<RouteMatch> matchRoute(const QString &path);
