#include "core/platform/file_dialog.h"

#include "core/auth/auth_notifier.h"
#include "core/di/provider_container.h"
#include "core/di/qml_container.h"

#include <qcoro/qcorosignal.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace {

QQuickWindow *windowOf(QObject *requester) {
  if (auto *item = qobject_cast<QQuickItem *>(requester)) return item->window();
  if (auto *w = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow())) return w;
  for (QWindow *w : QGuiApplication::topLevelWindows())
    if (auto *qw = qobject_cast<QQuickWindow *>(w); qw && qw->isVisible()) return qw;
  return nullptr;
}

// The popups Qt draws for its file dialogs where the system has none.
QList<QPointer<QObject>> drawnDialogs(QQuickWindow *window) {
  QList<QPointer<QObject>> found;
  if (!window) return found;
  for (QObject *o : window->children())
    if (o->inherits("QQuickFileDialogImpl")) found.append(o);
  return found;
}

// Qt's drawn dialog hangs its popup on the window, where it outlives the dialog: each popup made
// since `before` goes with the dialog, or at once when the dialog has gone already.
void tieDrawnPopups(QQuickWindow *window, const QList<QPointer<QObject>> &before, QObject *dialog) {
  for (const QPointer<QObject> &drawn : drawnDialogs(window)) {
    if (!drawn || before.contains(drawn)) continue;
    if (dialog)
      QObject::connect(dialog, &QObject::destroyed, drawn, &QObject::deleteLater, Qt::UniqueConnection);
    else
      drawn->deleteLater();
  }
}

// Each drawn save dialog keeps its name (see NameKeeper).
void keepNames(QQuickWindow *window, const QList<QPointer<QObject>> &before) {
  for (const QPointer<QObject> &drawn : drawnDialogs(window)) {
    if (!drawn || before.contains(drawn) || drawn->findChild<file_dialog_detail::NameKeeper *>()) continue;
    if (QObject *field = drawn->findChild<QObject *>(QStringLiteral("fileNameTextField"))) new file_dialog_detail::NameKeeper(drawn, field);
  }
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
  component.setData(source, QUrl(QStringLiteral("qrc:/Kelda/Core/FileDialog.qml")));
  DialogHolder holder{component.create()};
  QObject *dialog = holder.dialog.data();
  if (!dialog) co_return std::nullopt;
  dialog->setParent(requester);  // a closed page takes its dialog with it
  const QPointer<QQuickWindow> window = windowOf(requester);
  if (window) dialog->setProperty("parentWindow", QVariant::fromValue(window.data()));
  const QList<QPointer<QObject>> drawnBefore = drawnDialogs(window);
  for (auto it = props.cbegin(); it != props.cend(); ++it) dialog->setProperty(it.key().toUtf8().constData(), it.value());

  file_dialog_detail::DialogAnswer answer;
  QObject::connect(dialog, SIGNAL(accepted()), &answer, SLOT(accept()));
  QObject::connect(dialog, SIGNAL(rejected()), &answer, SLOT(reject()));
  QObject::connect(dialog, &QObject::destroyed, &answer, &file_dialog_detail::DialogAnswer::reject);
  // a dialog over a session's page closes when the session ends (an idle sign-out): its title and
  // folder are that session's
  if (ProviderContainer *c = containerOf(engine); c && c->exists(authProvider))
    QObject::connect(&c->read(authProvider), &AuthNotifier::signingOut, dialog, [dialog] { QMetaObject::invokeMethod(dialog, "reject"); });
  QMetaObject::invokeMethod(dialog, "open");
  // the popups go after the dialog itself, which still speaks to them as it goes; a page that
  // closes takes its dialog, and so the popups, with it
  tieDrawnPopups(window, drawnBefore, dialog);
  keepNames(window, drawnBefore);

  const bool accepted = co_await qCoro(&answer, &file_dialog_detail::DialogAnswer::answered);
  tieDrawnPopups(window, drawnBefore, holder.dialog);
  if (!accepted || !holder.dialog) co_return std::nullopt;
  co_return chosenLocalFile(holder.dialog->property("selectedFile").toUrl());
}

namespace file_dialog_detail {

NameKeeper::NameKeeper(QObject *drawn, QObject *field)
    : QObject(drawn), m_drawn(drawn), m_field(field), m_name(drawn->property("fileName").toString()) {
  connect(field, SIGNAL(textEdited()), this, SLOT(edited()));
  connect(drawn, SIGNAL(currentFolderChanged(QUrl)), this, SLOT(folderChanged()));
  connect(drawn, SIGNAL(selectedFileChanged(QUrl)), this, SLOT(fileChanged()));
}

void NameKeeper::edited() {
  m_name = m_field->property("text").toString();
  give();
}

void NameKeeper::give() {
  // the file itself, not its name: the dialog reads a name as an address, and "#" would end it
  const QUrl folder = m_drawn->property("currentFolder").toUrl();
  // a name with a folder in it stays the dialog's own to read, when its editing ends
  if (m_name.isEmpty() || m_name.contains(QLatin1Char('/')) || m_name.contains(QDir::separator()) || !folder.isLocalFile()) return;
  const QUrl file = QUrl::fromLocalFile(QDir(folder.toLocalFile()).filePath(m_name));
  if (m_drawn->property("selectedFile").toUrl() != file) m_drawn->setProperty("selectedFile", file);
}

void NameKeeper::folderChanged() {
  // the dialog clears its choice once the folder has changed: the name goes back after it
  m_moving = true;
  QTimer::singleShot(0, this, [this] {
    m_moving = false;
    give();
  });
}

void NameKeeper::fileChanged() {
  // a file picked in the list is the name from now on
  const QString name = m_drawn->property("fileName").toString();
  const QUrl file = m_drawn->property("selectedFile").toUrl();
  // a folder picked on the way to open it is no name: the dialog wrote the folder's name into the
  // field, and the name goes back (entering the folder keeps it too, above)
  const bool folder = QFileInfo(file.isLocalFile() ? file.toLocalFile() : file.path()).isDir();
  if (m_moving) return;
  if (!folder) {
    if (!name.isEmpty()) m_name = name;
    return;
  }
  if (m_field->property("text").toString() != m_name) m_field->setProperty("text", m_name);
}

}  // namespace file_dialog_detail

QString startFolder(QStandardPaths::StandardLocation kind) {
  const QString folder = QStandardPaths::writableLocation(kind);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return QDir::homePath();
  return folder;
}

std::optional<QString> chosenLocalFile(const QUrl &answer) {
  if (answer.isLocalFile()) return answer.toLocalFile();
  if (!answer.scheme().isEmpty() || !answer.host().isEmpty()) return std::nullopt;
  // the drawn dialog joins its folder and the typed name into a bare address: a "#" in the name
  // starts a fragment, a "%" is escaped; the whole address, unescaped, is what was typed
  QString path = QUrl::fromPercentEncoding(answer.toString(QUrl::FullyEncoded).toUtf8());
  // a Windows folder comes as "/C:/..."
  static const QRegularExpression drive(QStringLiteral("^/[A-Za-z]:/"));
  if (drive.match(path).hasMatch()) path.remove(0, 1);
  if (!QDir::isAbsolutePath(path)) return std::nullopt;
  return QDir::cleanPath(path);
}

QCoro::Task<bool> askToReplace(QObject *requester, QString path) {
  QQmlEngine *engine = requester ? qmlEngine(requester) : nullptr;
  QQuickWindow *window = windowOf(requester);
  if (!engine || !window) co_return false;

  const QFileInfo file(path);
  QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Kelda/Core/ConfirmDialog.qml")));
  DialogHolder holder{component.createWithInitialProperties(
      {{QStringLiteral("objectName"), QStringLiteral("replaceFile")},
       {QStringLiteral("title"), QStringLiteral("Replace File?")},
       {QStringLiteral("text"), QStringLiteral("\u201C%1\u201D already exists in %2. Do you want to replace it?")
                                    .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()))},
       {QStringLiteral("actionText"), QStringLiteral("Replace")},
       {QStringLiteral("destructive"), true},
       {QStringLiteral("parent"), QVariant::fromValue(window->contentItem())}})};
  QObject *dialog = holder.dialog.data();
  if (!dialog) co_return false;
  dialog->setParent(requester);

  file_dialog_detail::DialogAnswer answer;
  QObject::connect(dialog, SIGNAL(answered(bool)), &answer, SLOT(answer(bool)));
  QObject::connect(dialog, &QObject::destroyed, &answer, &file_dialog_detail::DialogAnswer::reject);
  QMetaObject::invokeMethod(dialog, "open");
  co_return co_await qCoro(&answer, &file_dialog_detail::DialogAnswer::answered);
}

#include "moc_file_dialog.cpp"
