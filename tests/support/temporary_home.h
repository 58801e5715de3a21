#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

// An empty home folder for as long as it lives: where the desktop's standard folders are looked for.
struct TemporaryHome {
  QTemporaryDir dir;
  QByteArray before = qgetenv("HOME");

  TemporaryHome() { qputenv("HOME", dir.path().toUtf8()); }
  ~TemporaryHome() { qputenv("HOME", before); }
  TemporaryHome(const TemporaryHome &) = delete;
  TemporaryHome &operator=(const TemporaryHome &) = delete;

  QString path(const QString &relative = {}) const { return relative.isEmpty() ? dir.path() : QDir(dir.path()).filePath(relative); }
  bool make(const QString &relative) const { return QDir(dir.path()).mkpath(relative); }
};
