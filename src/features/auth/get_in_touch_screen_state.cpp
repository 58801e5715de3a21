/*
 * Lists the contact rows and opens the picked one through the system. The constructor fills
 * m_contacts once; contacts() exposes icon and texts by position, and the same position later
 * selects the link in openLink(int). That starts the coroutine of the same name, which awaits the
 * link opener and shows a snack bar when it reports that nothing opened.
 */
#include "features/auth/get_in_touch_screen_state.h"

#include "core/di/provider_container.h"
#include "core/platform/link_opener.h"
#include "core/screen/snack_bar_service.h"
#include "features/auth/contact_settings.h"

#include <QPointer>

#include <chrono>

namespace {
// Setting scheme and path apart yields a "mailto:" address without parsing the text as a URL.
QUrl mailLink(const QString &address) {
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(address);
  return url;
}
}  // namespace

GetInTouchScreenState::GetInTouchScreenState(QObject *parent) : ScreenState(parent) {
  m_contacts = {
      {QStringLiteral("mail"), QStringLiteral("Email Us"), contact::email, mailLink(contact::email)},
      {QStringLiteral("language"), QStringLiteral("Visit Our Website"), contact::website, QUrl(contact::website)},
      {QStringLiteral("facebook"), QStringLiteral("Like Us on Facebook"), contact::socialText, QUrl(contact::socialProfile)},
  };
}

QVariantList GetInTouchScreenState::contacts() const {
  QVariantList out;
  for (const Contact &c : m_contacts)
    out << QVariantMap{{QStringLiteral("icon"), c.icon}, {QStringLiteral("title"), c.title}, {QStringLiteral("subtitle"), c.subtitle}};
  return out;
}

QUrl GetInTouchScreenState::linkOf(int index) const {
  // An index outside the list gives an empty QUrl, which openLink(int) takes as nothing to open.
  if (index < 0 || index >= m_contacts.size()) return {};
  return m_contacts[index].link;
}

void GetInTouchScreenState::openLink(int index) {
  const QUrl url = linkOf(index);
  if (url.isEmpty()) return;
  start(openLink(url));
}

QCoro::Task<> GetInTouchScreenState::openLink(QUrl url) {
  QPointer<GetInTouchScreenState> self(this);
  ProviderContainer &c = container();
  // A failure of the system call itself is not ours to word; it goes to the uncaught-error log.
  const bool opened = co_await c.read(linkOpenerProvider).open(url);
  // The page may have closed during the wait; then no message is shown, even for a failed open.
  if (!self || opened) co_return;
  c.read(snackBarProvider).show(QString::fromUtf8(openFailedText), std::chrono::seconds(4));
}

#include "moc_get_in_touch_screen_state.cpp"
