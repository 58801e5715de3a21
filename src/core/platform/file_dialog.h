#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace file_dialog_detail {
// Turns the dialog's accepted/rejected signals (which have no public C++ type) into one signal.
class DialogAnswer : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
public Q_SLOTS:
  void accept() { Q_EMIT answered(true); }
  void reject() { Q_EMIT answered(false); }
Q_SIGNALS:
  void answered(bool accepted);
};
}  // namespace file_dialog_detail

// Runs the toolkit's file dialog made from `source` (a QML FileDialog) over the window of
// `requester` (a QML-created object) with the given properties set; the chosen local file, or
// nothing when the user dismissed it.
QCoro::Task<std::optional<QString>> runFileDialog(QObject *requester, const char *source, QVariantMap props = {});
