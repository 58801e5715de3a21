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

// Qt 6.4's drawn dialog takes a typed name only when its field's editing finishes (Return, or the
// focus leaving it), so "Save" stays grey while a name is typed after a change of folder; and a
// change of folder drops the name. This hands the dialog the name as it is typed, and again after
// each change of folder: the one typed, or else the one proposed.
class NameKeeper : public QObject {
  Q_OBJECT
public:
  NameKeeper(QObject *drawn, QObject *field);
public Q_SLOTS:
  void edited();
  void folderChanged();
  void fileChanged();

private:
  void give();

  QObject *m_drawn;
  QObject *m_field;
  QString m_name;
  bool m_moving = false;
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
