#pragma once

#include "core/platform/image_picker.h"

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>

#include <optional>

// Answers every pick with the file the test chose, or a dismissal when it chose none.
class FakeImagePicker : public ImagePicker {
public:
  std::optional<QString> next;
  int picks = 0;

  QCoro::Task<std::optional<QString>> pickImage(QObject *) override {
    ++picks;
    // a copy: returning the member itself would move it out, and the next pick would get nothing
    const std::optional<QString> out = next;
    co_return out;
  }
};
