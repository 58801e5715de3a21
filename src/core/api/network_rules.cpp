/*
 * Puts limits on network replies and decides where a download may be redirected.
 * DownloadAccessManager ties the parts together: each request it creates gets a ReplyGuard, whose
 * two timers and size checks can abort the reply, and a redirect handler that approves or aborts
 * each hop. useDownloadRules installs a factory so that the QML engine's own loads take the same
 * path.
 */
#include "core/api/network_rules.h"

#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>

#include <memory>

ReplyGuard::ReplyGuard(QNetworkReply *reply, std::chrono::milliseconds idle, std::chrono::milliseconds deadline, qint64 maxBytes,
                       qint64 body, QObject *parent)
    : QObject(parent) {
  // The flag is set before abort(), which emits finished() itself: a handler of that signal must
  // already see fired() as true.
  const auto giveUp = [this, reply] {
    m_fired = true;
    reply->abort();
  };
  m_idle.setSingleShot(true);
  m_idle.setInterval(idle);
  m_deadline.setSingleShot(true);
  m_deadline.setInterval(deadline);
  QObject::connect(&m_idle, &QTimer::timeout, reply, giveUp);
  QObject::connect(&m_deadline, &QTimer::timeout, reply, giveUp);
  QObject::connect(reply, &QNetworkReply::uploadProgress, &m_idle, [this, body](qint64 sent, qint64 total) {
    m_idle.start();
    // (a device read as it goes reports the bytes read so far as its total)
    const qint64 whole = body > 0 ? body : total;
    // With a body of 1000 bytes, a report of 400 sent of 400 leaves the deadline waiting, and 1000
    // sent starts it. A repeated final report does not restart it.
    if (body != 0 && whole > 0 && sent >= whole && !m_deadline.isActive()) m_deadline.start();
  });
  const auto overCap = [this, giveUp] {
    m_tooLarge = true;
    giveUp();
  };
  QObject::connect(reply, &QNetworkReply::downloadProgress, &m_idle, [this, overCap, maxBytes](qint64 received, qint64 total) {
    if (m_fired) return;
    // An unknown total is reported as -1 and passes, so the bytes received decide.
    if (received > maxBytes || total > maxBytes) {
      overCap();
      return;
    }
    m_idle.start();
  });
  // an announced length over the cap ends the reply before its body comes: a small reply can be
  // whole before its progress is told
  QObject::connect(reply, &QNetworkReply::metaDataChanged, &m_idle, [this, reply, overCap, maxBytes] {
    // A missing length header reads as 0 and never trips the cap.
    if (!m_fired && reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxBytes) overCap();
  });
  // Once the reply has finished, neither timer may fire and mark it as given up.
  QObject::connect(reply, &QNetworkReply::finished, this, &ReplyGuard::stop);
  m_idle.start();
  if (body == 0) m_deadline.start();
}

void ReplyGuard::stop() {
  m_idle.stop();
  m_deadline.stop();
}

bool sameOrigin(const QUrl &a, const QUrl &b) {
  return a.scheme() == b.scheme() && a.host() == b.host() &&
         a.port(a.scheme() == QLatin1String("https") ? 443 : 80) == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

bool downloadMayMoveTo(const QUrl &to, const AppConfig &config) {
  if (!AppConfig::acceptableAddress(to)) return false;
  if (to.scheme() == QLatin1String("https")) return true;
  const QUrl server(config.serverBase);
  return server.scheme() == QLatin1String("http") && AppConfig::acceptableAddress(server);
}

void followRedirectsAsDownload(QNetworkReply *reply, const AppConfig &config) {
  // The config is captured by value because the handler can run long after the caller's reference
  // has gone.
  QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, config](const QUrl &to) {
    const QNetworkRequest &asked = reply->request();
    const bool credential = asked.hasRawHeader("Authorization") || asked.hasRawHeader("Proxy-Authorization");
    // Under the user-verified policy a redirect waits for redirectAllowed(). A credentialed
    // request must pass both tests.
    if (downloadMayMoveTo(to, config) && (!credential || sameOrigin(to, asked.url())))
      Q_EMIT reply->redirectAllowed();
    else
      reply->abort();
  });
}

DownloadAccessManager::DownloadAccessManager(AppConfig config, QObject *parent)
    : QNetworkAccessManager(parent), m_config(std::move(config)) {
  setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
  setCookieJar(new NoCookieJar(this));
}

QNetworkReply *DownloadAccessManager::createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) {
  QNetworkRequest guarded(request);
  // A policy set on the request overrides the manager's, so it is replaced here for each one.
  guarded.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  QNetworkReply *reply = QNetworkAccessManager::createRequest(op, guarded, data);
  // The reply owns its guard. Body 0 starts the deadline at once.
  new ReplyGuard(reply, m_config.timing.requestTimeout, m_config.timing.requestDeadline, m_config.limits.downloadBytes, 0, reply);
  followRedirectsAsDownload(reply, m_config);
  return reply;
}

namespace {

class DownloadAccessFactory : public QQmlNetworkAccessManagerFactory {
public:
  explicit DownloadAccessFactory(AppConfig config) : m_config(std::move(config)) {}
  // Calls from several threads only read the const config; each manager gets its own copy.
  QNetworkAccessManager *create(QObject *parent) override { return new DownloadAccessManager(m_config, parent); }

private:
  const AppConfig m_config;
};

// The engine does not own its factory: this child of the engine does, and goes after it.
class FactoryKeeper : public QObject {
public:
  FactoryKeeper(AppConfig config, QObject *engine) : QObject(engine), factory(std::move(config)) {}
  DownloadAccessFactory factory;
};

}  // namespace

void useDownloadRules(QQmlEngine *engine, const AppConfig &config) {
  auto *keeper = new FactoryKeeper(config, engine);
  engine->setNetworkAccessManagerFactory(&keeper->factory);
}
