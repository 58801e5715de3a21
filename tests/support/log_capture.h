#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects what goes to the debug log while it lives.
class LogCapture {
public:
  LogCapture();
  ~LogCapture();
  QStringList messages() const { return m_messages; }
  int countStartingWith(const QString &prefix) const;

private:
  static void handler(QtMsgType, const QMessageLogContext &, const QString &);
  QtMessageHandler m_previous;
  QStringList m_messages;
};
