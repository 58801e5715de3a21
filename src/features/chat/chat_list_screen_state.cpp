/*
 * Turns the loaded contacts into the rows of a grouped, searchable list. open() starts a full load
 * and the repeating silent reload, and both hand their answer to keep(), which replaces the
 * contacts and emits viewChanged. The row model follows that signal through rows(), which filters,
 * groups and formats the contacts afresh. A changed search text joins the same path at
 * viewChanged, without a new request.
 */
#include "features/chat/chat_list_screen_state.h"

#include "core/api/path.h"
#include "core/router/router.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/chat/chat_repository.h"

#include <QPointer>

namespace {
// A row by its kind and its title or its contact.
QString contactRowKey(const QVariantMap &row) {
  // The separator keeps the three parts from running together. A title row has an empty id and a
  // contact row an empty text, so the "TEAM" title and a contact with id "TEAM" still get
  // different keys. Last message and unread count are left out: a card whose content changes keeps
  // its key.
  return row.value(QStringLiteral("kind")).toString() + QChar(0x1f) + row.value(QStringLiteral("text")).toString() + QChar(0x1f) +
         row.value(QStringLiteral("card")).value<ChatContactEntry>().id;
}
}  // namespace

ChatListScreenState::ChatListScreenState(QObject *parent) : ScreenState(parent), m_rows(this, contactRowKey) {
  setLoading(true);
  m_rows.offerKeys({QStringLiteral("kind"), QStringLiteral("text"), QStringLiteral("card")});
  m_rows.follow(this, &ChatListScreenState::viewChanged, [this] { return rows(); });
}

void ChatListScreenState::setSearch(const QString &text) {
  if (m_search.setText(text)) Q_EMIT viewChanged();
}

QList<ChatContact> ChatListScreenState::filtered(const QList<ChatContact> &contacts, const ListSearch &search) {
  QList<ChatContact> out;
  // A contact without a branch offers an empty text in the branch's place.
  for (const auto &c : contacts)
    if (search.matches(c.name) || search.matches(c.branchName.value_or(QString()))) out.append(c);
  return out;
}

QList<ChatListScreenState::Group> ChatListScreenState::grouped(const QList<ChatContact> &contacts) {
  // The order of this list is both the order on screen and the meaning of the index 0, 1 or 2
  // chosen below; a role that is neither COMPANY nor MANAGER, such as ADMIN, lands in the last
  // group.
  QList<Group> groups{{QStringLiteral("Companies"), {}}, {QStringLiteral("Branch Managers"), {}}, {QStringLiteral("Team"), {}}};
  for (const auto &c : contacts) {
    // exact, case-sensitive role texts
    const int at = c.role == QLatin1String("COMPANY") ? 0 : c.role == QLatin1String("MANAGER") ? 1 : 2;
    groups[at].contacts.append(c);
  }
  // Empty groups may go only now: removed earlier, they would shift the positions the loop indexes
  // by.
  groups.removeIf([](const Group &g) { return g.contacts.isEmpty(); });
  return groups;
}

QString ChatListScreenState::roleColor(const QString &role) {
  if (role == QLatin1String("ADMIN")) return QStringLiteral("#9C27B0");
  if (role == QLatin1String("MANAGER")) return QStringLiteral("#2196F3");
  return QStringLiteral("#009688");
}

ChatContactEntry ChatListScreenState::cardOf(const ChatContact &c) {
  QString subtitle;
  if (c.lastMessage)
    subtitle = shownName(*c.lastMessage, 120);  // one line of the message, however long it is
  else
    subtitle = c.branchName ? c.role + QStringLiteral(" · ") + shownName(*c.branchName) : c.role;
  // The tint puts the alpha byte before the colour's digits: "#2196F3" becomes "#1F2196F3", and
  // 0x1F is 31 of 255, about 12 %.
  return {
      .id = c.id,
      .name = c.name,
      .unread = c.unreadCount > 0,
      .unreadText = QString::number(c.unreadCount),
      .subtitle = subtitle,
      .date = c.lastMessageAt ? formatDate(*c.lastMessageAt) : QString(),
      .roleColor = roleColor(c.role),
      // the role colour at 12 % opacity
      .roleTint = QStringLiteral("#1F") + roleColor(c.role).mid(1),
  };
}

QVariantList ChatListScreenState::rows() const {
  QVariantList out;
  // Grouping after filtering means a title is never shown without a card below it.
  for (const auto &g : grouped(filtered(m_contacts, m_search))) {
    out.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("title")},
                           {QStringLiteral("text"), g.label.toUpper()},
                           {QStringLiteral("card"), QVariant::fromValue(ChatContactEntry())}});
    for (const auto &c : g.contacts)
      out.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("contact")},
                             {QStringLiteral("text"), QString()},
                             {QStringLiteral("card"), QVariant::fromValue(cardOf(c))}});
  }
  return out;
}

QString ChatListScreenState::note() const {
  // This test comes first because an empty contact list also filters to nothing and would
  // otherwise be blamed on the search.
  if (m_contacts.isEmpty()) return QStringLiteral("No contacts yet");
  if (filtered(m_contacts, m_search).isEmpty()) return QStringLiteral("No contacts match your search");
  return {};
}

void ChatListScreenState::open() {
  load();
  startSilentReload([this] { return silentReload(); });
}

void ChatListScreenState::load() {
  start(runNewestLoad(container().read(chatRepositoryProvider).listContacts(), [this](QList<ChatContact> c) { keep(std::move(c)); }));
}

QCoro::Task<> ChatListScreenState::silentReload() {
  return runNewestSilently(container().read(chatRepositoryProvider).listContacts(), [this](QList<ChatContact> c) { keep(std::move(c)); });
}

void ChatListScreenState::keep(QList<ChatContact> contacts) {
  m_contacts = std::move(contacts);
  // The count must be set before the signal, since searchShown is read again on viewChanged.
  m_search.setCount(int(m_contacts.size()));
  Q_EMIT viewChanged();
}

void ChatListScreenState::openContact(const QString &id) { start(runOpen(id)); }

QCoro::Task<> ChatListScreenState::runOpen(QString id) {
  QPointer<ChatListScreenState> self(this);
  const QString location = QStringLiteral("/chat/") + QString::fromLatin1(encodeComponent(id));
  // This wait lasts as long as the conversation is open, so the list page itself may be gone when
  // it ends.
  co_await container().read(routerProvider).push(location);
  // the unread pill of the conversation just read goes without a spinner
  if (self) co_await silentReload();
}

#include "moc_chat_list_screen_state.cpp"
