#pragma once

#include "core/di/provider_container.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

class QObject;

// One image chosen by the user; on the desktop a file-open dialog. The file is used as it is
// (the desktop does not re-encode), so callers send the path they get.
class ImagePicker {
public:
  virtual ~ImagePicker() = default;
  // The chosen file's local path, or nothing when the user dismissed the picker.
  // `requester` is the QML-created object asking (a screen state); the dialog opens over its window.
  virtual QCoro::Task<std::optional<QString>> pickImage(QObject *requester) = 0;
};

extern const Provider<ImagePicker> imagePickerProvider;
