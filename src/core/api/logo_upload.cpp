/*
 * Sends the logo as a multipart PUT and passes the reply through ApiClient::unwrap to readLogoUrl,
 * whose DataError surfaces when the task is awaited.
 */
#include "core/api/logo_upload.h"

#include "core/api/api_client.h"
#include "core/api/data_error.h"

QString readLogoUrl(const Json &part) {
  if (part.is_object()) {
    auto it = part.find("logoUrl");
    if (it != part.end() && it->is_string()) return QString::fromStdString(it->get<std::string>());
  }
  throw DataError(QStringLiteral("logo upload reply: logoUrl is not a text"));
}

// Path and file name are held by value across the suspension; `api` is a reference and must
// outlive the task.
QCoro::Task<QString> putLogo(ApiClient &api, Path path, QString filePath) {
  Multipart form;
  form.files.push_back(MultipartFile{QStringLiteral("logo"), std::move(filePath)});
  const Json reply = co_await api.upload(ApiClient::Method::Put, std::move(path), std::move(form));
  co_return ApiClient::unwrap(reply, readLogoUrl);
}
