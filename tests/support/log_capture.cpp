/*
 * Diverts Qt's log messages into a list for later counting by prefix, without passing them on to
 * the previous handler.
 */
#include "log_capture.h"

namespace {
// The handler is a plain function without an object, so it finds its target here.
LogCapture *g_active = nullptr;
}

LogCapture::LogCapture() {
  g_active = this;
  m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture() {
  qInstallMessageHandler(m_previous);
  g_active = nullptr;
}

void LogCapture::handler(QtMsgType, const QMessageLogContext &, const QString &msg) {
  if (g_active) g_active->m_messages << msg;
}

int LogCapture::countStartingWith(const QString &prefix) const {
  int n = 0;
  for (const auto &m : m_messages)
    if (m.startsWith(prefix)) ++n;
  return n;
}
