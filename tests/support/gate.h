#pragma once

#include <QCoreApplication>
#include <QObject>

// Lets a test decide when a request ends: the request's task awaits `opened`, the test calls open().
class Gate : public QObject {
  Q_OBJECT
public:
  // The awaiting task resumes through a queued call: delivered before returning.
  void open() {
    Q_EMIT opened();
    QCoreApplication::sendPostedEvents();
  }
Q_SIGNALS:
  void opened();
};
