#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QString>

// What the door a user came through ("business" or "shop") decides for every sign-in,
// sign-up and password-reset page. Reached from QML as the Doors singleton.
class DoorStyle : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Doors)
  QML_SINGLETON
  Q_PROPERTY(QColor business READ business CONSTANT)
  Q_PROPERTY(QColor shop READ shop CONSTANT)
public:
  using QObject::QObject;

  static bool isShop(const QString &door) { return door == QLatin1String("shop"); }
  // Any door but "shop" is the business door.
  static QColor colorOf(const QString &door);

  QColor business() const { return colorOf(QStringLiteral("business")); }
  QColor shop() const { return colorOf(QStringLiteral("shop")); }
  Q_INVOKABLE QColor color(const QString &door) const { return colorOf(door); }
};
