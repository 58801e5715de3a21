#include "share_sheet.h"

#include "file_dialog.h"

#include <QDesktopServices>
#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <stdexcept>

namespace {

const char *const saveDialogSource = R"qml(import QtQuick
import QtQuick.Dialogs
FileDialog {
    fileMode: FileDialog.SaveFile
}
)qml";

// What the filter of the save dialog calls a kind of file.
QString kindName(const QString &mimeType, const QString &suffix) {
  if (mimeType == QLatin1String("application/pdf")) return QStringLiteral("PDF document");
  if (mimeType == QLatin1String("image/png")) return QStringLiteral("PNG image");
  return suffix.toUpper() + QStringLiteral(" file");
}

}  // namespace

QVariantMap DesktopShareSheet::dialogProperties(const SharedFile &file, const QString &text) {
  // pictures go with the pictures, documents with the documents
  const bool picture = file.mimeType.startsWith(QLatin1String("image/"));
  const QString folder = QStandardPaths::writableLocation(picture ? QStandardPaths::PicturesLocation : QStandardPaths::DocumentsLocation);
  const QString suffix = file.name.section(QLatin1Char('.'), -1);
  return {
      {QStringLiteral("title"), text},
      {QStringLiteral("currentFolder"), QUrl::fromLocalFile(folder)},
      {QStringLiteral("selectedFile"), QUrl::fromLocalFile(QDir(folder).filePath(file.name))},
      {QStringLiteral("nameFilters"), QStringList{kindName(file.mimeType, suffix) + QStringLiteral(" (*.") + suffix + QLatin1Char(')')}}};
}

QCoro::Task<> DesktopShareSheet::share(QObject *requester, SharedFile file, QString text) {
  const QVariantMap props = dialogProperties(file, text);
  const std::optional<QString> chosen = co_await runFileDialog(requester, saveDialogSource, props);
  if (!chosen) co_return;
  QSaveFile out(*chosen);
  if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size() || !out.commit())
    throw std::runtime_error("the file was not written");
  QDesktopServices::openUrl(QUrl::fromLocalFile(*chosen));
}

const Provider<ShareSheet> shareSheetProvider{
    "shareSheetProvider", [](ProviderContainer &) -> std::unique_ptr<ShareSheet> { return std::make_unique<DesktopShareSheet>(); }};
