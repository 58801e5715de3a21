#pragma once

#include <QColor>
#include <QQmlEngine>
#include <QString>

// One tile of a dashboard's quick actions (QuickActionsGrid); without a colour it takes the
// theme's primary.
struct QuickAction {
  Q_GADGET
  QML_VALUE_TYPE(quickAction)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QString route MEMBER route)
  Q_PROPERTY(QColor colour MEMBER colour)
public:
  QString label;
  QString icon;
  QString route;
  QColor colour;
  bool operator==(const QuickAction &) const = default;
};
