#include "shell/signed_in_view_state.h"

#include "core/api/api_client.h"
#include "core/api/uncaught_error.h"
#include "core/auth/auth_notifier.h"
#include "core/router/router.h"
#include "core/screen/view_rules.h"
#include "shell/shell_rules.h"

#include <algorithm>

SignedInViewState::~SignedInViewState() {
  for (const auto &c : m_connections) disconnect(c);
}

void SignedInViewState::componentComplete() { attach(); }

void SignedInViewState::attach() {
  if (m_auth) return;
  ProviderContainer &c = container();
  m_auth = &c.read(authProvider);
  m_router = &c.read(routerProvider);
  m_api = &c.read(apiClientProvider);
  // all live as long as the container, which outlives every view
  m_connections << connect(m_auth, &AuthNotifier::stateChanged, this, &SignedInViewState::changed)
                << connect(m_router, &Router::locationChanged, this, &SignedInViewState::changed)
                << connect(m_api, &ApiClient::onlineChanged, this, &SignedInViewState::changed);
  Q_EMIT changed();
}

const AppUser *SignedInViewState::user() const {
  if (!m_auth) return nullptr;
  const AuthState &s = m_auth->state();
  return s.user ? &*s.user : nullptr;
}

Router *SignedInViewState::router() const { return m_router; }

bool SignedInViewState::online() const { return !m_api || m_api->online(); }

bool SignedInViewState::hasUser() const { return user() != nullptr; }
QString SignedInViewState::userName() const { return user() ? user()->name : QString(); }
QString SignedInViewState::headerName() const { return user() ? shell::headerName(*user()) : QString(); }
QString SignedInViewState::headerSubtitle() const { return user() ? shell::headerSubtitle(user()->role) : QString(); }
QString SignedInViewState::initial() const { return ViewRules::initialOfName(headerName()); }
QString SignedInViewState::logo() const { return user() ? shell::ownLogo(*user()) : QString(); }
bool SignedInViewState::verified() const { return user() && shell::ownerVerified(*user()); }
QString SignedInViewState::secondLine() const { return user() ? shell::secondLine(*user()) : QString(); }
QString SignedInViewState::roleText() const { return user() ? shell::rolePill(user()->role).text : QString(); }
QColor SignedInViewState::roleColour() const { return user() ? shell::rolePill(user()->role).colour : QColor(); }

QVariantList SignedInViewState::menu() const {
  if (!user()) return {};
  return shell::menuRows(user()->role, m_router ? m_router->location() : QString(), m_unread);
}

void SignedInViewState::setUnreadCount(int n) {
  if (n == m_unread) return;
  m_unread = n;
  Q_EMIT changed();
}

void SignedInViewState::go(const QString &route) {
  if (m_router) m_router->go(route);
}

void SignedInViewState::push(const QString &route) {
  if (m_router) m_router->pushRoute(route);
}

void SignedInViewState::openSettings() { push(QStringLiteral("/settings")); }

bool SignedInViewState::openNewTransfer() {
  const QString route = QStringLiteral("/transactions/new");
  if (!user() || !m_router || m_router->location() == route) return false;
  const QList<NavItem> items = roleNavItems(user()->role);
  if (std::none_of(items.begin(), items.end(), [&](const NavItem &i) { return i.route == route; })) return false;
  push(route);
  return true;
}

void SignedInViewState::signOut() {
  if (m_auth) uncaught::runGuarded(m_auth->logout());
}

#include "moc_signed_in_view_state.cpp"
