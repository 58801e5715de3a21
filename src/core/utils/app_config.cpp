/*
 * Builds the addresses of uploaded files and decides which server address the program uses. The
 * three upload methods pass their segments to one helper, which joins them, encoded, to the server
 * base. fromEnvironment starts from the built-in address and lets an environment variable replace
 * it only if it passes the address checks.
 */
#include "core/utils/app_config.h"

#include "core/api/path.h"

#include <QHostAddress>
#include <QStringList>

#include <algorithm>

namespace {
bool usableSegment(const QString &s) { return !s.isEmpty() && s != QLatin1String(".") && s != QLatin1String(".."); }

// Checked before encoding, so a name that would climb or vanish gives no address rather than an exception.
QUrl underUploads(const QString &base, const char *folder, const QStringList &segments) {
  if (segments.isEmpty() || !std::all_of(segments.begin(), segments.end(), usableSegment)) return {};
  Path p = path(QStringLiteral("uploads"));
  if (folder) p.append(QString::fromLatin1(folder));
  for (const QString &seg : segments) p.append(seg);
  return QUrl::fromEncoded(base.toUtf8() + p.encoded(), QUrl::StrictMode);
}
}  // namespace

QUrl AppConfig::logoUrl(const QString &fileName) const { return underUploads(serverBase, "logos", {fileName}); }

QUrl AppConfig::kycPhotoUrl(const QString &fileName) const { return underUploads(serverBase, "kyc", {fileName}); }

QUrl AppConfig::uploadUrl(const QString &storedPath) const {
  // Empty parts are skipped, so "/a//b.png" gives the segments a and b.png; an empty path leaves
  // no segment and so gets no address.
  return underUploads(serverBase, nullptr, storedPath.split(QLatin1Char('/'), Qt::SkipEmptyParts));
}

bool AppConfig::acceptableServerBase(const QString &base) {
  const QUrl u(base, QUrl::StrictMode);
  // Paths are appended to the base as text: after a query or fragment they would become part of
  // it, and a trailing slash would double.
  if (u.hasQuery() || u.hasFragment() || base.endsWith(QLatin1Char('/'))) return false;
  return acceptableAddress(u);
}

bool AppConfig::acceptableAddress(const QUrl &u) {
  if (!u.isValid() || u.host().isEmpty()) return false;
  if (u.scheme() == QLatin1String("https")) return true;
  if (u.scheme() != QLatin1String("http")) return false;
  if (u.host() == QLatin1String("localhost")) return true;
  const QHostAddress a(u.host());
  return !a.isNull() && a.isLoopback();
}

AppConfig AppConfig::fromEnvironment() {
  AppConfig c;
  c.serverBase = QStringLiteral(KELDA_SERVER_BASE_URL);
  const QString env = qEnvironmentVariable("KELDA_SERVER_URL");
  if (!env.isEmpty()) {
    QString base = env;
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    if (acceptableServerBase(base))
      c.serverBase = base;
    else
      qWarning("KELDA_SERVER_URL ignored: use https, or http to this machine only");
  }
  return c;
}
