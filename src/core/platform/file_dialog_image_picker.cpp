#include "file_dialog_image_picker.h"

#include <qcoro/qcorosignal.h>

#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

#include <memory>

namespace {

const char *const dialogSource = R"qml(import QtQuick
import QtQuick.Dialogs
FileDialog {
    fileMode: FileDialog.OpenFile
    nameFilters: ["Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp)"]
}
)qml";

QQuickWindow *windowOf(QObject *requester) {
  if (auto *item = qobject_cast<QQuickItem *>(requester)) return item->window();
  if (auto *w = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow())) return w;
  for (QWindow *w : QGuiApplication::topLevelWindows())
    if (auto *qw = qobject_cast<QQuickWindow *>(w); qw && qw->isVisible()) return qw;
  return nullptr;
}

// The dialog may be deleted under us (engine teardown); a guarded pointer knows.
struct DialogHolder {
  QPointer<QObject> dialog;
  ~DialogHolder() {
    if (dialog) dialog->deleteLater();
  }
};

}  // namespace

QCoro::Task<std::optional<QString>> FileDialogImagePicker::pickImage(QObject *requester) {
  QQmlEngine *engine = requester ? qmlEngine(requester) : nullptr;
  if (!engine) co_return std::nullopt;

  QQmlComponent component(engine);
  component.setData(dialogSource, QUrl(QStringLiteral("qrc:/Kelda/ImagePickerDialog.qml")));
  DialogHolder holder{component.create()};
  QObject *dialog = holder.dialog.data();
  if (!dialog) co_return std::nullopt;
  dialog->setParent(requester);  // a closed page takes its dialog with it
  if (QQuickWindow *w = windowOf(requester)) dialog->setProperty("parentWindow", QVariant::fromValue(w));

  image_picker_detail::DialogAnswer answer;
  QObject::connect(dialog, SIGNAL(accepted()), &answer, SLOT(accept()));
  QObject::connect(dialog, SIGNAL(rejected()), &answer, SLOT(reject()));
  QObject::connect(dialog, &QObject::destroyed, &answer, &image_picker_detail::DialogAnswer::reject);
  QMetaObject::invokeMethod(dialog, "open");

  const bool accepted = co_await qCoro(&answer, &image_picker_detail::DialogAnswer::answered);
  if (!accepted || !holder.dialog) co_return std::nullopt;
  const QUrl chosen = holder.dialog->property("selectedFile").toUrl();
  if (!chosen.isLocalFile()) co_return std::nullopt;
  co_return chosen.toLocalFile();
}

const Provider<ImagePicker> imagePickerProvider{
    "imagePickerProvider", [](ProviderContainer &) -> std::unique_ptr<ImagePicker> { return std::make_unique<FileDialogImagePicker>(); }};
