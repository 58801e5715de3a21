#include "file_dialog.h"

#include <qcoro/qcorosignal.h>

#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

namespace {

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

QCoro::Task<std::optional<QString>> runFileDialog(QObject *requester, const char *source, QVariantMap props) {
  QQmlEngine *engine = requester ? qmlEngine(requester) : nullptr;
  if (!engine) co_return std::nullopt;

  QQmlComponent component(engine);
  component.setData(source, QUrl(QStringLiteral("qrc:/Kelda/FileDialog.qml")));
  DialogHolder holder{component.create()};
  QObject *dialog = holder.dialog.data();
  if (!dialog) co_return std::nullopt;
  dialog->setParent(requester);  // a closed page takes its dialog with it
  if (QQuickWindow *w = windowOf(requester)) dialog->setProperty("parentWindow", QVariant::fromValue(w));
  for (auto it = props.cbegin(); it != props.cend(); ++it) dialog->setProperty(it.key().toUtf8().constData(), it.value());

  file_dialog_detail::DialogAnswer answer;
  QObject::connect(dialog, SIGNAL(accepted()), &answer, SLOT(accept()));
  QObject::connect(dialog, SIGNAL(rejected()), &answer, SLOT(reject()));
  QObject::connect(dialog, &QObject::destroyed, &answer, &file_dialog_detail::DialogAnswer::reject);
  QMetaObject::invokeMethod(dialog, "open");

  const bool accepted = co_await qCoro(&answer, &file_dialog_detail::DialogAnswer::answered);
  if (!accepted || !holder.dialog) co_return std::nullopt;
  const QUrl chosen = holder.dialog->property("selectedFile").toUrl();
  if (!chosen.isLocalFile()) co_return std::nullopt;
  co_return chosen.toLocalFile();
}
