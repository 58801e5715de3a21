/*
 * Keeps the stack of pages and turns each navigation into a new stack. A location is first
 * resolved against the current session, then made into a Page, and setStack swaps the stack, emits
 * the signals and resumes the push callers whose pages have left. Those callers wait in m_pending
 * under the key of their page, which is why pushed pages get a serial number in their key. A new
 * session state resolves the top location again.
 */
#include "core/router/router.h"

#include "core/api/uncaught_error.h"
#include "core/auth/auth_notifier.h"
#include "core/router/route_table.h"

#include <QPointer>
#include <QSet>

const Provider<Router> routerProvider{"routerProvider", [](ProviderContainer &c) { return std::make_unique<Router>(c); }};

namespace {
// Awaiting the task lets an exception thrown in it pass on to whatever runs this one.
QCoro::Task<> dropResult(QCoro::Task<QVariant> task) { co_await task; }
}  // namespace

Router::Router(ProviderContainer &container, QObject *parent) : QObject(parent), m_container(container) {
  AuthNotifier &auth = m_container.read(authProvider);
  connect(&auth, &AuthNotifier::stateChanged, this, &Router::refresh);
  // Resolves against the state the session has now; while that is unknown the dashboard stays, and
  // refresh corrects it on a later change.
  go(QString::fromLatin1(firstLocation));
}

QUrl Router::errorPage() { return pageUrl(QStringLiteral("RouterErrorPage")); }
QUrl Router::shellFrame() { return pageUrl(QStringLiteral("ShellFrame")); }

QString Router::location() const { return m_stack.isEmpty() ? QString() : m_stack.last().location; }

Resolved Router::resolve(const QString &location) const {
  const AuthState &state = m_container.read(authProvider).state();
  const RouteAccess &mayOpen = m_container.read(routeAccessProvider).mayOpen;
  return resolveRedirects(location, [&state, &mayOpen](const QString &path) { return redirect(path, state, mayOpen); });
}

Router::Page Router::pageFor(const Resolved &resolved, bool pushed) {
  Page p;
  p.location = resolved.location;
  // A third push, to "/chat/7", gets the key "/chat/7#3", so the same location can be stacked
  // twice with separate results. go uses the bare location, so going there again keeps the key.
  p.key = pushed ? QStringLiteral("%1#%2").arg(resolved.location).arg(++m_serial) : resolved.location;
  const QString path = pathOf(resolved.location);
  const std::optional<RouteMatch> match = resolved.tooManyRedirects ? std::nullopt : matchRoute(path);
  if (!match) {
    p.component = errorPage();
    p.props = {
        {QStringLiteral("location"), resolved.location},
        {QStringLiteral("message"), resolved.tooManyRedirects ? QStringLiteral("Too many redirects.") : QStringLiteral("Page not found.")}};
    return p;
  }
  // Set before the file is looked for, so a route without its page shows the error inside the
  // shell, while an unmatched location shows it outside.
  p.inShell = match->route->inShell;
  if (match->route->built()) {
    p.component = match->route->page();
    p.props = match->pageProps();
  } else {
    // a route whose page is not in the build is a fault of the table
    p.component = errorPage();
    p.props = {{QStringLiteral("location"), resolved.location}, {QStringLiteral("message"), QStringLiteral("Page not found.")}};
  }
  return p;
}

void Router::setStack(QList<Page> stack, const QString &poppedKey, const QVariant &result) {
  const QString before = location();
  // Pages are compared by key: one that stays under its key keeps its caller waiting. The entries
  // of the others leave m_pending before any signal, so a navigation started from a slot or a
  // resumed caller cannot answer them twice.
  QSet<QString> kept;
  for (const Page &p : stack) kept.insert(p.key);
  QList<std::pair<QString, std::shared_ptr<Pending>>> removed;
  for (const Page &p : m_stack)
    if (!kept.contains(p.key) && m_pending.contains(p.key)) removed.append({p.key, m_pending.take(p.key)});
  m_stack = std::move(stack);
  // A slot may delete the router during pagesChanged; members must not be touched after that.
  QPointer<Router> self(this);
  Q_EMIT pagesChanged();
  if (!self) return;
  if (location() != before) Q_EMIT locationChanged();
  // the pages' callers go on only once the stack is whole again
  for (auto &[key, pending] : removed) {
    // The result is set before resuming because await_resume dereferences it. Without a waiter the
    // page left before its caller suspended; await_ready then finds the result and the caller does
    // not suspend.
    pending->result = key == poppedKey ? result : QVariant();
    if (pending->waiter) std::exchange(pending->waiter, {}).resume();
  }
}

void Router::go(const QString &location) {
  const Resolved r = resolve(location);
  setStack({pageFor(r, false)});
}

void Router::refresh() {
  if (m_stack.isEmpty()) return;
  const Resolved r = resolve(location());
  // While the top location may still show, the whole stack stays. Otherwise one page replaces it,
  // and the callers of dropped pages go on with an empty result.
  if (r.location == location() && !r.tooManyRedirects) return;
  setStack({pageFor(r, false)});
}

std::shared_ptr<Router::Pending> Router::stack(Page page) {
  auto pending = std::make_shared<Pending>();
  // Entered before setStack, since a slot on its signals may already pop the page. setStack then
  // takes the entry out of the map, so the caller needs its own pointer.
  m_pending.insert(page.key, pending);
  QList<Page> next = m_stack;
  next.append(std::move(page));
  setStack(std::move(next));
  return pending;
}

QCoro::Task<QVariant> Router::push(QString location) {
  const Resolved r = resolve(location);
  // a second click on a card before its page shows would stack the same page twice
  if (!m_stack.isEmpty() && m_stack.last().location == r.location) co_return QVariant();
  // This local keeps the Pending alive while the coroutine waits; the awaiter holds a bare
  // pointer.
  const std::shared_ptr<Pending> pending = stack(pageFor(r, true));
  co_return co_await ResultAwaiter{pending.get()};
}

QCoro::Task<QVariant> Router::pushPage(QUrl component, QVariantMap props) {
  // as with push: a double click stacks the page once
  if (!m_stack.isEmpty() && m_stack.last().component == component && m_stack.last().props == props) co_return QVariant();
  Page p;
  // Taking the location from beneath means locationChanged is not emitted, and a new session state
  // is checked against that location.
  p.location = location();
  p.key = QStringLiteral("%1#%2").arg(p.location).arg(++m_serial);
  p.component = std::move(component);
  p.props = std::move(props);
  p.inShell = !m_stack.isEmpty() && m_stack.last().inShell;
  const std::shared_ptr<Pending> pending = stack(std::move(p));
  co_return co_await ResultAwaiter{pending.get()};
}

void Router::pushReplacement(const QString &location, const QVariantMap &props) {
  QList<Page> next = m_stack;
  // The caller of the page that gives way gets an empty result, as no popped key is passed on. The
  // new page has no waiting caller.
  if (!next.isEmpty()) next.removeLast();
  const Resolved r = resolve(location);
  Page page = pageFor(r, true);
  // a redirect or a missing page has none of the properties meant for it
  if (r.location == location && page.component != errorPage()) page.props.insert(props);
  next.append(std::move(page));
  setStack(std::move(next));
}

void Router::pop(const QVariant &result) {
  if (!canPop()) return;
  QList<Page> next = m_stack;
  // Passing the key gives the result to this page's caller alone.
  const QString key = next.takeLast().key;
  setStack(std::move(next), key, result);
}

void Router::popOr(const QString &fallback) {
  if (canPop())
    pop();
  else
    go(fallback);
}

void Router::pushRoute(const QString &location) { uncaught::runGuarded(dropResult(push(location))); }

void Router::pushComponent(const QUrl &component, const QVariantMap &props) {
  uncaught::runGuarded(dropResult(pushPage(component, props)));
}

QVariantList Router::pages() const {
  QVariantList out;
  QVariantList shellPages;
  int shells = 0;
  auto pageMap = [](const Page &p) {
    return QVariantMap{{QStringLiteral("key"), p.key}, {QStringLiteral("component"), p.component}, {QStringLiteral("props"), p.props}};
  };
  // Closes a run of neighbouring shell pages into one entry. A stack of top, shell, shell, top,
  // shell gives four entries, the frames keyed "shell" and "shell-1".
  auto flushShell = [&] {
    if (shellPages.isEmpty()) return;
    // the frame keeps one key, so moving between its pages keeps the side bar and top bar
    QVariantMap frame = {{QStringLiteral("key"), shells ? QStringLiteral("shell-%1").arg(shells) : QStringLiteral("shell")},
                         {QStringLiteral("shell"), true},
                         {QStringLiteral("pages"), shellPages}};
    out.append(frame);
    shellPages.clear();
    ++shells;
  };
  for (const Page &p : m_stack) {
    if (p.inShell) {
      shellPages.append(pageMap(p));
      continue;
    }
    flushShell();
    out.append(pageMap(p));
  }
  // The loop closes a run when a top-level page follows, so a run at the end of the stack is
  // closed here.
  flushShell();
  return out;
}

#include "moc_router.cpp"
