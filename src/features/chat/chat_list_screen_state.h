#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/screen_state.h"
#include "core/widgets/list_search.h"
#include "models/chat_message.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// One contact's card in the list, every text ready.
struct ChatContactEntry {
  Q_GADGET
  QML_VALUE_TYPE(chatContactEntry)
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(bool unread MEMBER unread)
  Q_PROPERTY(QString unreadText MEMBER unreadText)
  Q_PROPERTY(QString subtitle MEMBER subtitle)
  Q_PROPERTY(QString date MEMBER date)  // empty: no message yet
  Q_PROPERTY(QString roleColor MEMBER roleColor)
  Q_PROPERTY(QString roleTint MEMBER roleTint)
public:
  QString id;
  QString name;
  bool unread = false;
  QString unreadText;
  QString subtitle;
  QString date;
  QString roleColor;
  QString roleTint;
  bool operator==(const ChatContactEntry &) const = default;
};

// The contact list at "/chat": the contacts grouped by role with their last message and unread
// count, reloaded silently while shown and again on return from a conversation.
class ChatListScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  // group titles ({kind: "title", text}) and contact cards ({kind: "contact", card}), in order; each row has all three keys
  Q_PROPERTY(KeyedListModel *rows READ rowsModel CONSTANT)
  Q_PROPERTY(bool searchShown READ searchShown NOTIFY viewChanged)
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY viewChanged)
  // the grey note in place of the list; empty while it has cards
  Q_PROPERTY(QString note READ note NOTIFY viewChanged)
public:
  struct Group {
    QString label;
    QList<ChatContact> contacts;
  };

  explicit ChatListScreenState(QObject *parent = nullptr);

  KeyedListModel *rowsModel() { return &m_rows; }
  bool searchShown() const { return m_search.shown(); }
  QString search() const { return m_search.text(); }
  void setSearch(const QString &text);
  QString note() const;

  // The page's start: the full load, then the silent reload every interval.
  Q_INVOKABLE void open() override;
  // Pull-to-refresh.
  Q_INVOKABLE void load() override;
  // Opens the conversation and reloads silently once it is closed.
  Q_INVOKABLE void openContact(const QString &id);

  // Name or branch holding the trimmed query, case ignored; the order stays.
  static QList<ChatContact> filtered(const QList<ChatContact> &contacts, const ListSearch &search);
  // "Companies", "Branch Managers", "Team", leaving out the empty ones.
  static QList<Group> grouped(const QList<ChatContact> &contacts);
  static QString roleColor(const QString &role);
  // {id, name, unread, subtitle, date, unreadText, roleColor, roleTint}
  static ChatContactEntry cardOf(const ChatContact &c);
  QVariantList rows() const;
  const QList<ChatContact> &contacts() const { return m_contacts; }

Q_SIGNALS:
  void viewChanged();

private:
  QCoro::Task<> silentReload();
  QCoro::Task<> runOpen(QString id);
  void keep(QList<ChatContact> contacts);

  QList<ChatContact> m_contacts;
  ListSearch m_search;
  KeyedListModel m_rows;
};
