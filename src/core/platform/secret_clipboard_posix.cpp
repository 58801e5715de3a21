#include "core/platform/clipboard.h"

#include <QMimeData>

// Clipboard managers of the Linux desktops (Klipper among them) keep no history of data so marked.
void markSecret(QMimeData &data) { data.setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret")); }
