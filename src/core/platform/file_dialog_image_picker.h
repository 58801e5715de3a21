#pragma once

#include "core/platform/image_picker.h"

// The desktop image picker: the toolkit's file-open dialog, limited to image files.
class FileDialogImagePicker : public ImagePicker {
public:
  QCoro::Task<std::optional<QString>> pickImage(QObject *requester) override;
};
