#pragma once

#include "core/api/json.h"
#include "core/api/path.h"

#include <qcoro/qcorotask.h>

#include <QString>

class ApiClient;

// PUT of one picked image as the multipart file part "logo" (under the file's own name);
// returns the reply's `logoUrl`, which must be a text (DataError otherwise).
QCoro::Task<QString> putLogo(ApiClient &api, Path path, QString filePath);

// The `logoUrl` of an unwrapped upload reply.
QString readLogoUrl(const Json &part);
