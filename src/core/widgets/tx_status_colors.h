#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QString>

// The colour of a transfer status, compared in upper case: amber for pending and sent, green for
// received, red for cancelled, grey for anything else.
class TxStatusColors : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
public:
  using QObject::QObject;
  static QColor colorOf(const QString &status);
  Q_INVOKABLE QColor forStatus(const QString &status) const { return colorOf(status); }
};
