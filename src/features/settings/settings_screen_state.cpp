/*
 * Serves a page with the signed-in user's profile, the theme mode and a logo upload. The getters
 * ask for the viewer on each call and pass it to static rules by role, so they keep no copy of the
 * user that could go stale. attach has to run before session and theme changes reach the page. An
 * upload passes from pickAndUpload through uploadTask to upload: m_busy covers it from the tap to
 * the end, m_uploading only from the moment a file was picked.
 */
#include "features/settings/settings_screen_state.h"

#include "core/api/api_exception.h"
#include "core/api/uncaught_error.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/auth_repository.h"
#include "core/platform/image_picker.h"
#include "core/router/router.h"
#include "core/screen/busy_scope.h"
#include "core/screen/snack_bar_service.h"
#include "core/screen/view_rules.h"
#include "core/theme/theme_mode_notifier.h"
#include "features/merchants/merchants_repository.h"
#include "features/organizations/organizations_repository.h"
#include "shell/shell_rules.h"

#include <QPointer>
#include <QStringList>

SettingsScreenState::SettingsScreenState(QObject *parent)
    : ViewerScreenState(parent), m_writes(this, [this] { return ResultRefresh::answered(reloadProfile()); }) {
  // The key ties this warning to runOrAskFirst and send further down; all three must use the same
  // text.
  m_writes.add(QStringLiteral("logoUpload"),
               QStringLiteral("We could not confirm whether this logo was uploaded. Check the logo on this page before uploading again."));
}

QCoro::Task<> SettingsScreenState::reloadProfile() {
  QPointer<SettingsScreenState> self(this);
  // Taken before the first co_await, because the page may be gone after it. From there on the
  // members are reached only through self.
  ProviderContainer &c = container();
  // a failed read leaves the session alone (the session's own reload signs out on one)
  co_await c.read(authRepositoryProvider).me();
  // An exception from me() leaves the coroutine before this line; that is how a failed read is
  // kept from the session, and m_writes.loaded() is skipped with it.
  co_await c.read(authProvider).refreshUser();
  if (self) m_writes.loaded();
}

void SettingsScreenState::attach() {
  // A second pass would connect modeChanged again, and each theme change would then be announced
  // twice.
  if (m_attached) return;
  m_attached = true;
  followSession();
  connect(&container().read(themeModeProvider), &ThemeModeNotifier::modeChanged, this, &SettingsScreenState::themeModeChanged);
  // Bindings may have read their values before the session was followed; the two signals make them
  // read again.
  Q_EMIT viewChanged();
  Q_EMIT themeModeChanged();
}

QString SettingsScreenState::roleChipOf(AppRole role) {
  // There is no default label, so a compiler that warns about switches can point out a role added
  // later. A value outside the cases gives an empty chip.
  switch (role) {
  case AppRole::superAdmin:
    return QStringLiteral("Super Admin");
  case AppRole::admin:
    return QStringLiteral("Admin");
  case AppRole::manager:
    return QStringLiteral("Manager");
  case AppRole::agent:
    return QStringLiteral("Agent");
  case AppRole::company:
    return QStringLiteral("Personal / Business");
  }
  return {};
}

QString SettingsScreenState::logoOf(const AppUser &user) { return shell::ownLogo(user); }

// uploadTask and upload count on just these two roles: whatever is not company goes to the
// organizations repository. A further role here needs its own branch there.
bool SettingsScreenState::canChangeLogoOf(AppRole role) { return role == AppRole::admin || role == AppRole::company; }

bool SettingsScreenState::changePasswordFor(AppRole role) {
  return role == AppRole::superAdmin || role == AppRole::admin || role == AppRole::company;
}

// Together with changePasswordFor this covers the five roles named in roleChipOf. Only company is
// in both lists and gets both entries.
bool SettingsScreenState::transactionPinFor(AppRole role) {
  return role == AppRole::manager || role == AppRole::agent || role == AppRole::company;
}

QList<ProfileLine> SettingsScreenState::infoRowsOf(const AppUser &user) {
  auto row = [](const char *icon, const char *label, const QString &value) {
    return ProfileLine{.icon = QString::fromLatin1(icon), .label = QString::fromLatin1(label), .value = value};
  };
  QList<ProfileLine> rows{row("email", "Email", user.email)};
  if (user.phone && !user.phone->isEmpty()) rows << row("phone", "Phone", *user.phone);
  // an empty name still counts as given
  QStringList owners;
  // The names that are present are joined in this order: organization "Acme" and branch "North"
  // without a merchant give "Acme · North".
  for (const auto *part : {&user.organizationName, &user.merchantName, &user.branchName})
    if (part->has_value()) owners << **part;
  if (!owners.isEmpty()) rows << row("business", "Organization", owners.join(QStringLiteral(" · ")));
  return rows;
}

bool SettingsScreenState::hasUser() { return viewer().has_value(); }

QString SettingsScreenState::userName() {
  const auto u = viewer();
  return u ? u->name : QString();
}

QString SettingsScreenState::roleChip() {
  const auto u = viewer();
  return u ? roleChipOf(u->role) : QString();
}

QString SettingsScreenState::initial() { return ViewRules::initialOfName(userName()); }

QString SettingsScreenState::logo() {
  const auto u = viewer();
  return u ? logoOf(*u) : QString();
}

bool SettingsScreenState::canChangeLogo() {
  const auto u = viewer();
  return u && canChangeLogoOf(u->role);
}

QList<ProfileLine> SettingsScreenState::infoRows() {
  const auto u = viewer();
  return u ? infoRowsOf(*u) : QList<ProfileLine>();
}

bool SettingsScreenState::showChangePassword() {
  const auto u = viewer();
  return u && changePasswordFor(u->role);
}

bool SettingsScreenState::showTransactionPin() {
  const auto u = viewer();
  return u && transactionPinFor(u->role);
}

QString SettingsScreenState::themeMode() { return themeModeText(container().read(themeModeProvider).mode()); }

QList<ThemeChoice> SettingsScreenState::themeChoices() const {
  auto choice = [](const char *mode, const char *label) {
    return ThemeChoice{.mode = QString::fromLatin1(mode), .label = QString::fromLatin1(label)};
  };
  return {choice("system", "System default"), choice("light", "Light"), choice("dark", "Dark")};
}

void SettingsScreenState::chooseThemeMode(const QString &mode) {
  const auto m = themeModeFromText(mode);
  // Text that names no mode changes nothing.
  if (!m) return;
  start(container().read(themeModeProvider).setThemeMode(*m));
}

void SettingsScreenState::openPage(const QString &route) { container().read(routerProvider).pushRoute(route); }

void SettingsScreenState::pickAndUpload() {
  const auto u = viewer();
  if (!u || !canChangeLogoOf(u->role) || m_busy) return;
  m_writes.runOrAskFirst(QStringLiteral("logoUpload"), [this] {
    // Checked again because this callback may run only after a question was answered; by then the
    // user may be gone or another pick under way.
    const auto u = viewer();
    if (!u || m_busy) return;
    // Set before the task starts, so that a tap while the picker is open is turned away too.
    // clearUploading takes it back.
    m_busy = true;
    start(uploadTask(*u));
  });
}

void SettingsScreenState::clearUploading() {
  m_busy = false;
  // A cancelled pick never set m_uploading, so it ends without a signal.
  if (!m_uploading) return;
  m_uploading = false;
  Q_EMIT uploadingChanged();
}

// The user comes by value: the coroutine keeps its own copy across the awaits, so a session that
// changes midway does not change where the logo goes.
QCoro::Task<> SettingsScreenState::uploadTask(AppUser user) {
  QPointer<SettingsScreenState> self(this);
  BusyScope busy(this, [this] { clearUploading(); });
  // services live as long as the container: the reload runs on also when the page has closed
  ProviderContainer &c = container();
  const std::optional<QString> file = co_await c.read(imagePickerProvider).pickImage(this);
  if (!self || !file) co_return;
  // Set only once a file is there, so the page does not show an upload while the picker is still
  // open.
  m_uploading = true;
  Q_EMIT uploadingChanged();
  // an administrator without an organization has nothing to upload to
  if (user.role != AppRole::company && !user.organizationId) co_return;
  auto got = co_await m_writes.send(QStringLiteral("logoUpload"), upload(user, *file), user.id);
  // A refusal is shown while the page is open. rethrow passes on an error if one was kept;
  // co_return ends the task when there was none, so "Logo updated" follows only a finished upload.
  if (!got.done) {
    if (self && got.refusal) c.read(snackBarProvider).show(*got.refusal);
    got.rethrow();
    co_return;
  }
  co_await c.read(authProvider).refreshUser();
  if (self) c.read(snackBarProvider).show(QStringLiteral("Logo updated"));
}

// Dereferencing organizationId relies on uploadTask, which has already turned away a user other
// than a company without one.
QCoro::Task<> SettingsScreenState::upload(AppUser user, QString file) {
  ProviderContainer &c = container();
  if (user.role == AppRole::company)
    co_await c.read(merchantsRepositoryProvider).uploadLogo(file);
  else
    co_await c.read(organizationsRepositoryProvider).uploadLogo(*user.organizationId, file);
}

#include "moc_settings_screen_state.cpp"
