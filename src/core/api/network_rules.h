#pragma once

#include "core/utils/app_config.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QObject>
#include <QTimer>

#include <chrono>

class QQmlEngine;

// Gives a reply up after a stretch without progress, past its overall deadline (a server can
// trickle a byte at a time), or once it holds more than any real answer; and remembers that it did:
// Qt reports its own aborts as a cancel. For a request with a body (`body` its bytes, or -1 where Qt
// knows them) the deadline counts from when the body has gone: a photo on a slow line takes longer
// to send than any answer may take to come.
class ReplyGuard : public QObject {
public:
  ReplyGuard(QNetworkReply *reply, std::chrono::milliseconds idle, std::chrono::milliseconds deadline, qint64 maxBytes, qint64 body = 0,
             QObject *parent = nullptr);
  bool fired() const { return m_fired; }
  // It gave up because the reply grew over the byte cap (else it stalled or ran late).
  bool tooLarge() const { return m_tooLarge; }
  void stop();

private:
  QTimer m_idle;
  QTimer m_deadline;
  bool m_fired = false;
  bool m_tooLarge = false;
};

// The client authenticates by its bearer token alone: a cookie a server sets for one user must
// never ride along with the next user's requests.
class NoCookieJar : public QNetworkCookieJar {
public:
  using QNetworkCookieJar::QNetworkCookieJar;
  QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
  bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

// One scheme, host and port: where a credential given to `a` may also go.
bool sameOrigin(const QUrl &a, const QUrl &b);

// Where a download may be redirected: https anywhere; plain http to this machine only while the
// server itself is plain http on this machine (the demo and the tests).
bool downloadMayMoveTo(const QUrl &to, const AppConfig &config);
// A download moves only that far, and a request that carries a credential (an Authorization
// header) never leaves its origin: Qt sends a redirected request with the first one's headers.
// The reply's manager must use QNetworkRequest::UserVerifiedRedirectPolicy.
void followRedirectsAsDownload(QNetworkReply *reply, const AppConfig &config);

// What the QML engine loads itself (an Image's source, Canvas.loadImage) under the download rules:
// no cookies, the stall limit, the deadline, the download cap, and redirects as a download's.
class DownloadAccessManager : public QNetworkAccessManager {
public:
  explicit DownloadAccessManager(AppConfig config, QObject *parent = nullptr);

protected:
  QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override;

private:
  const AppConfig m_config;
};

// Every network manager the engine makes (it makes them on its loader threads too) is a
// DownloadAccessManager; set before the engine loads anything.
void useDownloadRules(QQmlEngine *engine, const AppConfig &config);
