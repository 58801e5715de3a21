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

}  // namespace

QCoro::Task<> DesktopShareSheet::share(QObject *requester, SharedFile file, QString text) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  const QVariantMap props{{QStringLiteral("title"), text},
                          {QStringLiteral("currentFolder"), QUrl::fromLocalFile(folder)},
                          {QStringLiteral("selectedFile"), QUrl::fromLocalFile(QDir(folder).filePath(file.name))},
                          {QStringLiteral("nameFilters"), QStringList{file.mimeType + QStringLiteral(" (*.") +
                                                                      file.name.section(QLatin1Char('.'), -1) + QStringLiteral(")")}}};
  const std::optional<QString> chosen = co_await runFileDialog(requester, saveDialogSource, props);
  if (!chosen) co_return;
  QSaveFile out(*chosen);
  if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size() || !out.commit())
    throw std::runtime_error("the file was not written");
  QDesktopServices::openUrl(QUrl::fromLocalFile(*chosen));
}

const Provider<ShareSheet> shareSheetProvider{
    "shareSheetProvider", [](ProviderContainer &) -> std::unique_ptr<ShareSheet> { return std::make_unique<DesktopShareSheet>(); }};
