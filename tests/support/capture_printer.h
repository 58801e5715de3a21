#pragma once

#include "test_paths.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// A private CUPS scheduler with one raw queue whose jobs land byte for byte in a file, started
// with the shared capture-printer tool; CUPS_SERVER points the process at it while it runs.
// It needs the tool, the CUPS daemon and root (it runs jobs as lp); where all three are there,
// a scheduler that fails to start is a failure.
class CapturePrinter {
public:
  explicit CapturePrinter(QString queue) : m_queue(std::move(queue)) {}
  ~CapturePrinter() { stop(); }

  // Why the scheduler cannot run on this machine; empty when it can.
  QString unavailable() const {
    if (script().isEmpty()) return QStringLiteral("the capture-printer tool is not there");
    if (!QFile::exists(QStringLiteral("/usr/sbin/cupsd"))) return QStringLiteral("cupsd is not installed");
    if (geteuid() != 0) return QStringLiteral("a private CUPS scheduler needs root");
    return {};
  }

  // Starts it; false with the reason in error() when it does not start.
  bool start() {
    QProcess p;
    p.start(QStringLiteral("/bin/bash"), {script(), QStringLiteral("start"), m_dir.path(), m_queue});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
      m_error = QStringLiteral("cupsd did not start: ") + QString::fromUtf8(p.readAllStandardError());
      return false;
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString &line : out.split(QLatin1Char('\n')))
      if (line.startsWith(QLatin1String("CUPS_SERVER="))) qputenv("CUPS_SERVER", line.mid(12).trimmed().toUtf8());
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) {
      m_error = QStringLiteral("no CUPS_SERVER in: ") + out;
      return false;
    }
    m_running = true;
    return true;
  }

  void stop() {
    if (!m_running) return;
    m_running = false;
    QFile pidFile(m_dir.path() + QStringLiteral("/cupsd.pid"));
    const QString pid = pidFile.open(QIODevice::ReadOnly) ? QString::fromLatin1(pidFile.readAll()).trimmed() : QString();
    QProcess::execute(QStringLiteral("/bin/bash"), {script(), QStringLiteral("stop"), m_dir.path()});
    // the scheduler writes into the folder until it has gone; only then can the folder be removed
    for (int i = 0; i < 50 && !pid.isEmpty() && QFile::exists(QStringLiteral("/proc/") + pid); ++i) QTest::qWait(100);
    qunsetenv("CUPS_SERVER");
  }

  QString error() const { return m_error; }
  QString queue() const { return m_queue; }
  // Every byte the queue has taken so far.
  QByteArray captured() const {
    QFile f(m_dir.path() + QLatin1Char('/') + m_queue + QStringLiteral(".bin"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

private:
  static QString script() {
    for (const QString &p :
         {sourcePath(QStringLiteral("../shared/tools/capture-printer")), QStringLiteral("/work/shared/tools/capture-printer")})
      if (QFile::exists(p)) return p;
    return {};
  }

  QString m_queue;
  QTemporaryDir m_dir;
  QString m_error;
  bool m_running = false;
};
