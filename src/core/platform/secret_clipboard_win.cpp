#include "core/platform/clipboard.h"

#include <QMimeData>

namespace {
// A clipboard format of Windows' own, by its registered name, as Qt hands such data over.
QString windowsFormat(const char *name) { return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(QLatin1String(name)); }
}  // namespace

// Windows keeps the copy out of the clipboard history and out of cloud sync, and tells clipboard
// monitors to pass it over (the formats its documentation names for passwords).
void markSecret(QMimeData &data) {
  const QByteArray no(4, '\0');  // a DWORD 0
  data.setData(windowsFormat("ExcludeClipboardContentFromMonitorProcessing"), no);
  data.setData(windowsFormat("CanIncludeInClipboardHistory"), no);
  data.setData(windowsFormat("CanUploadToCloudClipboard"), no);
}
