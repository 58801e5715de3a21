/*
 * Picks an image by running a QML open-file dialog that starts in the user's pictures folder; the
 * dialog's answer is passed on unchanged, so dismissing it yields an empty optional.
 */
#include "core/platform/file_dialog_image_picker.h"

#include "core/platform/file_dialog.h"

namespace {

const char *const pickerDialogSource = R"qml(import QtQuick
import QtQuick.Dialogs
FileDialog {
    fileMode: FileDialog.OpenFile
    nameFilters: ["Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp)"]
}
)qml";

}  // namespace

QCoro::Task<std::optional<QString>> FileDialogImagePicker::pickImage(QObject *requester) {
  // The dialog's currentFolder is a URL, so the plain path is converted first.
  const QVariantMap props{{QStringLiteral("currentFolder"), QUrl::fromLocalFile(startFolder(QStandardPaths::PicturesLocation))}};
  co_return co_await runFileDialog(requester, pickerDialogSource, props);
}

const Provider<ImagePicker> imagePickerProvider{
    "imagePickerProvider", [](ProviderContainer &) -> std::unique_ptr<ImagePicker> { return std::make_unique<FileDialogImagePicker>(); }};
