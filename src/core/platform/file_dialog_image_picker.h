#pragma once

#include "image_picker.h"

#include <QObject>

// The desktop image picker: the toolkit's file-open dialog, limited to image files.
class FileDialogImagePicker : public ImagePicker {
public:
  QCoro::Task<std::optional<QString>> pickImage(QObject *requester) override;
};

namespace image_picker_detail {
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
}  // namespace image_picker_detail
