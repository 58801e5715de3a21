#pragma once

#include "test_paths.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#ifdef Q_OS_LINUX
#include <signal.h>
#include <sys/prctl.h>
#endif

// The demo backend as a child process on a free loopback port, for tests that run against it.
// It ends with the test that started it, even one that crashed or was killed.
class DemoBackendProcess {
public:
  ~DemoBackendProcess() {
    m_process.kill();
    m_process.waitForFinished();
  }

  // Set before start: the folder of sample data it reads in place of its own.
  void setDataDir(const QString &dir) { m_dataDir = dir; }

  // Starts it and waits for the port it prints first; 0 when it did not start (why in error()).
  int start() {
#ifdef Q_OS_LINUX
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
#endif
    QStringList args;
    if (!m_dataDir.isEmpty()) args << QStringLiteral("--data") << m_dataDir;
    m_process.start(demoBackendProgram(), args);
    if (!m_process.waitForStarted(10000)) {
      m_error = m_process.errorString();
      return 0;
    }
    QByteArray out;
    while (!out.contains('\n') && m_process.waitForReadyRead(10000)) out += m_process.readAllStandardOutput();
    if (!out.startsWith("PORT=")) {
      m_error = QString::fromLocal8Bit(out);
      return 0;
    }
    return out.mid(5).trimmed().toInt();
  }
  QString error() const { return m_error; }
  bool running() const { return m_process.state() == QProcess::Running; }

private:
  QProcess m_process;
  QString m_error;
  QString m_dataDir;
};
