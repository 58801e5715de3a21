/*
 * Saves a shared file where the user chooses, then opens it. share() builds the dialog's
 * properties once and loops: run the dialog, complete the extension, ask about an existing file,
 * write, open. Only a refused replacement goes round again, with the refused folder and name put
 * back into the same properties. The requester may be destroyed during either wait, so a guarded
 * pointer is tested after each.
 */
#include "core/platform/share_sheet.h"

#include "core/platform/file_dialog.h"
#include "core/utils/file_names.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <stdexcept>

namespace {

const char *const saveDialogSource = R"qml(import QtQuick
import QtQuick.Dialogs
FileDialog {
    fileMode: FileDialog.SaveFile
    // Qt's drawn dialog labels its button "Open" in every mode
    acceptLabel: "Save"
    // the client asks before replacing a file, the same on every platform, and only once
    options: FileDialog.DontConfirmOverwrite
}
)qml";

// What the filter of the save dialog calls a kind of file.
QString kindName(const QString &mimeType, const QString &suffix) {
  if (mimeType == QLatin1String("application/pdf")) return QStringLiteral("PDF document");
  if (mimeType == QLatin1String("image/png")) return QStringLiteral("PNG image");
  // Other kinds are named by their extension: "jpg" gives "JPG file".
  return suffix.toUpper() + QStringLiteral(" file");
}

// A typed name without an extension gets the file's own, as the filter shows.
QString withSuffix(const QString &path, const QString &suffix) {
  // With suffix "pdf", "report" becomes "report.pdf", while "report.txt" keeps the extension the
  // user typed.
  if (suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + QLatin1Char('.') + suffix;
}

void writeFile(const QString &path, const QByteArray &bytes) {
  QSaveFile out(path);
  // commit() is what puts the new content at `path`, so a failure before it leaves an existing
  // file as it was.
  if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit()) return;
  const QString why = QStringLiteral("cannot write %1 (%2)").arg(QDir::toNativeSeparators(path), out.errorString());
  throw std::runtime_error(why.toStdString());
}

}  // namespace

QString DesktopShareSheet::saveFolder(const QString &mimeType) {
  // pictures go with the pictures, documents with the documents, and both home where that folder is missing
  const bool picture = mimeType.startsWith(QLatin1String("image/"));
  return startFolder(picture ? QStandardPaths::PicturesLocation : QStandardPaths::DocumentsLocation);
}

QVariantMap DesktopShareSheet::dialogProperties(const SharedFile &file, const QString &text) {
  const QString folder = saveFolder(file.mimeType);
  const QString name = proposedFileName(file.name);
  const QString suffix = QFileInfo(name).suffix();
  return {
      {QStringLiteral("title"), text},
      {QStringLiteral("currentFolder"), QUrl::fromLocalFile(folder)},
      {QStringLiteral("selectedFile"), QUrl::fromLocalFile(QDir(folder).filePath(name))},
      {QStringLiteral("nameFilters"), QStringList{kindName(file.mimeType, suffix) + QStringLiteral(" (*.") + suffix + QLatin1Char(')')}}};
}

QCoro::Task<> DesktopShareSheet::share(QObject *requester, SharedFile file, QString text) {
  QPointer<QObject> asking(requester);
  QVariantMap props = dialogProperties(file, text);
  // Derived the same way as in dialogProperties, so an added extension matches the dialog's
  // filter.
  const QString suffix = QFileInfo(proposedFileName(file.name)).suffix();
  for (;;) {
    const std::optional<QString> chosen = co_await runFileDialog(requester, saveDialogSource, props);
    // A dismissed dialog and a vanished requester both end the share quietly, with nothing
    // written.
    if (!chosen || !asking) co_return;
    const QString path = withSuffix(*chosen, suffix);
    // Tested on the completed path, the one that will be written: a typed "report" must raise the
    // question when "report.pdf" exists.
    if (QFileInfo::exists(path)) {
      const bool replace = co_await askToReplace(requester, path);
      // Comes before the answer is used: once the requester is gone, even a yes writes nothing.
      if (!asking) co_return;
      if (!replace) {
        // back to the dialog where the name was chosen, for another one
        props[QStringLiteral("currentFolder")] = QUrl::fromLocalFile(QFileInfo(path).absolutePath());
        props[QStringLiteral("selectedFile")] = QUrl::fromLocalFile(path);
        continue;
      }
    }
    writeFile(path, file.bytes);
    // The result is not checked: the file is already saved, so a missing handler does not make the
    // share fail.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    co_return;
  }
}

const Provider<ShareSheet> shareSheetProvider{
    "shareSheetProvider", [](ProviderContainer &) -> std::unique_ptr<ShareSheet> { return std::make_unique<DesktopShareSheet>(); }};
