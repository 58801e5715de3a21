#pragma once

#include "core/di/provider_container.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantMap>

// One file handed on with a line of text. On the desktop: a save dialog that suggests the file's
// name and shows the text as its title, a question before an existing file is replaced, then the
// saved file opened with the system's handler.
struct SharedFile {
  QByteArray bytes;
  QString mimeType;
  QString name;
};

class ShareSheet {
public:
  virtual ~ShareSheet() = default;
  // Completes when the user is done (a dismissed sheet too); throws std::runtime_error, saying
  // why, when the file could not be handed on. `requester` is the QML-created object asking.
  virtual QCoro::Task<> share(QObject *requester, SharedFile file, QString text) = 0;
};

class DesktopShareSheet : public ShareSheet {
public:
  QCoro::Task<> share(QObject *requester, SharedFile file, QString text) override;
  // The save dialog's title, folder, suggested file and filter for `file`.
  static QVariantMap dialogProperties(const SharedFile &file, const QString &text);
  // Where files of that kind are saved: the pictures or documents folder, or home without it.
  static QString saveFolder(const QString &mimeType);
};

extern const Provider<ShareSheet> shareSheetProvider;
