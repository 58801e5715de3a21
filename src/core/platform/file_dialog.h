#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QStandardPaths>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

namespace file_dialog_detail {
// Turns the dialogs' answers (QML signals, which have no public C++ type) into one signal.
class DialogAnswer : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
public Q_SLOTS:
  void accept() { Q_EMIT answered(true); }
  void reject() { Q_EMIT answered(false); }
  void answer(bool yes) { Q_EMIT answered(yes); }
Q_SIGNALS:
  void answered(bool accepted);
};
}  // namespace file_dialog_detail

// Where a file dialog opens: the user's own folder of the kind (pictures, documents), or home
// where that folder is missing, never the program's working folder.
QString startFolder(QStandardPaths::StandardLocation kind);

// Runs the toolkit's file dialog made from `source` (a QML FileDialog) over the window of
// `requester` (a QML-created object) with the given properties set; the chosen local file, or
// nothing when the user dismissed it.
QCoro::Task<std::optional<QString>> runFileDialog(QObject *requester, const char *source, QVariantMap props = {});

// The local file a file dialog's answer names: a file address, or the address without a scheme
// that Qt's drawn dialog makes of a typed name (read back as typed, "#" and "%" included).
std::optional<QString> chosenLocalFile(const QUrl &answer);

// Asks over the window of `requester` whether the existing file at `path` may be replaced; true
// only when the user presses "Replace".
QCoro::Task<bool> askToReplace(QObject *requester, QString path);
