#include "features/settings/first_run_guide.h"

#include "core/api/uncaught_error.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/secure_storage_service.h"
#include "core/router/router.h"

#include <QPointer>

const Provider<FirstRunGuide> firstRunGuideProvider{"firstRunGuideProvider",
                                                    [](ProviderContainer &c) { return std::make_unique<FirstRunGuide>(c); }};

FirstRunGuide::FirstRunGuide(ProviderContainer &container, QObject *parent)
    : QObject(parent), m_container(container), m_router(container.read(routerProvider)), m_auth(container.read(authProvider)) {
  connect(&m_router, &Router::pagesChanged, this, &FirstRunGuide::follow);
  connect(&m_auth, &AuthNotifier::stateChanged, this, &FirstRunGuide::follow);
  follow();
}

QSet<QString> FirstRunGuide::dashboardKeys() const {
  QSet<QString> keys;
  for (const Router::Page &p : m_router.stack())
    if (pathOf(p.location) == QLatin1String(Router::firstLocation) && p.inShell) keys.insert(p.key);
  return keys;
}

// Until the session is signed in the shell (and with it the dashboard) is not drawn, so a
// dashboard page counts as made once it is in the stack for a signed-in user.
void FirstRunGuide::follow() {
  const AuthState &s = m_auth.state();
  if (!s.signedIn()) {
    m_known.clear();
    return;
  }
  const QSet<QString> now = dashboardKeys();
  QSet<QString> made = now;
  made.subtract(m_known);
  m_known = now;
  if (made.isEmpty() || s.user->role != AppRole::admin) return;
  uncaught::runGuarded(check(s.user->id, *made.begin()));
}

QCoro::Task<> FirstRunGuide::check(QString userId, QString pageKey) {
  QPointer<FirstRunGuide> self(this);
  const bool seen = co_await m_container.read(secureStorageProvider).readGuideSeen(userId);
  if (!self || seen) co_return;
  // only while that dashboard is still there for that user
  const AuthState &s = m_auth.state();
  if (!s.signedIn() || s.user->id != userId || !dashboardKeys().contains(pageKey)) co_return;
  m_router.go(QString::fromLatin1(guideLocation));
}

#include "moc_first_run_guide.cpp"
