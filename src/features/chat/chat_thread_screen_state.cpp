/*
 * Runs one conversation: loads and polls it, and sends, edits and plays its messages. open() does
 * the full load and starts the timer, whose ticks reload the messages and ask whether the other
 * side is typing. New lists end in keepMessages(), whose messagesChanged has the rows built again.
 * Load tickets decide which answer may replace the list, so a slow reload cannot undo a newer one
 * or a reply. Sends and edits pass through m_writes, which tracks outcomes that could not be
 * confirmed. The user id must be set before open(), because the requests carry it.
 */
#include "features/chat/chat_thread_screen_state.h"

#include "core/di/core_providers.h"
#include "core/platform/image_picker.h"
#include "core/router/route_table.h"
#include "core/router/router.h"
#include "core/screen/snack_bar_service.h"
#include "core/utils/formatters.h"
#include "core/utils/shown_text.h"
#include "features/chat/chat_repository.h"
#include "features/chat/unread_chat_notifier.h"

#include <algorithm>

#include <QPointer>

namespace {

// The draft without the sent text at its start (and the blanks around it); a draft that no
// longer starts with it was rewritten, and stays whole.
QString draftAfterSent(const QString &draft, const QString &sent) {
  // The sent text was trimmed, so leading blanks of the draft are skipped before comparing. With
  // "hello" sent, a draft of "  hello wor" leaves "wor", while "help" does not start with it and
  // is returned unchanged.
  QStringView rest(draft);
  while (!rest.isEmpty() && rest.front().isSpace()) rest = rest.mid(1);
  if (!rest.startsWith(sent)) return draft;
  rest = rest.mid(sent.size());
  while (!rest.isEmpty() && rest.front().isSpace()) rest = rest.mid(1);
  return rest.toString();
}

}  // namespace

ChatThreadScreenState::ChatThreadScreenState(QObject *parent)
    : ViewerScreenState(parent), m_voice([this]() -> ProviderContainer & { return container(); },
                                         [this](QString path, int seconds) { return sendRecording(std::move(path), seconds); }),
      m_writes(this, [this] {
        // The reload handed to m_writes stores its list through keepLoaded(), just as the polled
        // one does.
        return silentReloadCameIn(container().read(chatRepositoryProvider).getThread(m_userId),
                                  [this](QList<ChatMessage> list) { keepLoaded(std::move(list)); });
      }) {
  // These keys must match the ones given to runOrAskFirst() and send() further down.
  m_writes.add(QStringLiteral("chatSend"),
               QStringLiteral("We could not confirm whether this message was sent. Check the conversation before sending it again."));
  m_writes.add(QStringLiteral("chatEdit"),
               QStringLiteral("We could not confirm whether this message was changed. Check the conversation before saving it again."));
  setLoading(true);
  connect(&m_poll, &QTimer::timeout, this, [this] {
    // neither waits for the ones before
    start(silentReload());
    start(pollTyping());
  });
  connect(&m_voice, &VoiceMessages::recordingChanged, this, &ChatThreadScreenState::recordingChanged);
  // Whether a message is playing is part of its row, so a change has to go through
  // messagesChanged.
  connect(&m_voice, &VoiceMessages::playingChanged, this, &ChatThreadScreenState::messagesChanged);
  // A recording that reaches the limit is finished as one to be sent, not dropped.
  connect(&m_voice, &VoiceMessages::limitReached, this, [this] { finishRecording(true); });
  m_rows.offerKeys({QStringLiteral("bubble")});
  m_rows.follow(this, &ChatThreadScreenState::messagesChanged, [this] { return rows(); });
}

ChatThreadScreenState::~ChatThreadScreenState() = default;

void ChatThreadScreenState::setUserId(const QString &id) {
  if (id == m_userId) return;
  m_userId = id;
  // only this conversation's unknown outcomes concern the page
  for (MoneyRequestState *m : m_writes.requests()) m->setScope(id);
  Q_EMIT userIdChanged();
}

void ChatThreadScreenState::setDraft(const QString &text) {
  if (text == m_draft) return;
  m_draft = text;
  Q_EMIT draftChanged();
  const QDateTime now = container().read(clockProvider).now();
  // Limits typing signals to one in two seconds: after a signal at 10.0 s, a change at 11.9 s
  // sends none and one at 12.0 s sends the next. The draft itself is already stored and announced
  // by then.
  if (m_lastTypingSignal.msecsTo(now) < 2000) return;
  m_lastTypingSignal = now;
  start(container().read(chatRepositoryProvider).sendTyping(m_userId));
}

void ChatThreadScreenState::setEditText(const QString &text) {
  if (text == m_editText) return;
  m_editText = text;
  Q_EMIT editingChanged();
}

QString ChatThreadScreenState::durationText(int seconds) {
  // Minutes are not split into hours: 65 gives "1:05" and 3600 gives "60:00".
  return QString::number(seconds / 60) + QLatin1Char(':') + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

ChatBubbleEntry ChatThreadScreenState::bubbleOf(const ChatMessage &m, const QString &viewerId) {
  // Without a known viewer no message counts as the viewer's own, so none is offered for editing.
  const bool mine = !viewerId.isEmpty() && m.isMine(viewerId);
  const AppConfig &config = container().read(appConfigProvider);
  // The rule for editable, one's own message with neither picture nor audio, is repeated in
  // startEdit(); the two must change together.
  return {
      .id = m.id,
      .mine = mine,
      // a bubble lays its text out on every 3 s reload: a megabyte in one froze the thread
      .body = boundedText(m.body),
      .time = m.createdAt ? formatDateTime(*m.createdAt) : QStringLiteral("—"),
      .edited = m.editedAt.has_value(),
      .editable = mine && !m.imagePath && !m.audioPath,
      .editing = m_editingId == m.id,
      .imageUrl = m.imagePath ? config.uploadUrl(*m.imagePath).toString(QUrl::FullyEncoded) : QString(),
      .hasAudio = m.audioPath.has_value(),
      .duration = durationText(m.audioDuration.value_or(0)),
      .playing = m_voice.playingId() == m.id,
  };
}

QVariantList ChatThreadScreenState::rows() {
  const auto user = viewer();
  return rowsFor(user ? user->id : QString());
}

QVariantList ChatThreadScreenState::rowsFor(const QString &viewerId) {
  // Rows are reused from the last build, so a poll that brings nothing new formats no bubble
  // again. The new table takes in only messages of the current list, which lets entries of
  // vanished messages go.
  QHash<QString, Bubble> next;
  next.reserve(m_messages.size());
  QVariantList out;
  out.reserve(m_messages.size());
  for (const auto &m : m_messages) {
    const bool editing = m_editingId == m.id, playing = m_voice.playingId() == m.id;
    auto it = m_bubbles.constFind(m.id);
    // These four values are what may differ between two builds. If bubbleOf() comes to depend on
    // another changing value, it must be compared here too, or the old row stays on screen.
    if (it != m_bubbles.cend() && it->message == m && it->viewerId == viewerId && it->editing == editing && it->playing == playing) {
      out.append(it->row);
      next.insert(m.id, *it);
      continue;
    }
    Bubble b{m,
             viewerId,
             editing,
             playing,
             {{QStringLiteral("id"), m.id}, {QStringLiteral("bubble"), QVariant::fromValue(bubbleOf(m, viewerId))}}};
    out.append(b.row);
    next.insert(m.id, std::move(b));
  }
  // Replaced only after the loop, because the iterator in it points into the old table.
  m_bubbles = std::move(next);
  return out;
}

void ChatThreadScreenState::keepMessages(QList<ChatMessage> messages) {
  m_messages = std::move(messages);
  Q_EMIT messagesChanged();
}

void ChatThreadScreenState::keepLoaded(QList<ChatMessage> messages) {
  keepMessages(std::move(messages));
  // the conversation every warning names has answered
  m_writes.loaded();
}

// For lists changed by a send or an edit. If a running reload holds ticket 7, the reply takes 8
// and its use makes the answer to 7 too old to keep. Unlike keepLoaded(), this does not tell
// m_writes that the conversation was loaded.
void ChatThreadScreenState::keepReplied(QList<ChatMessage> messages) {
  // a list asked for before this reply came back lacks it: such answers are dropped from now on
  mayKeep(takeLoadTicket());
  keepMessages(std::move(messages));
}

void ChatThreadScreenState::setSending(bool v) {
  if (v == m_sending) return;
  m_sending = v;
  Q_EMIT sendingChanged();
}

void ChatThreadScreenState::open() {
  followSession();
  // A change of viewer alters which bubbles are the viewer's own, so the rows must be built again.
  // The unique connection keeps a second open() from doubling the signal.
  connect(this, &ViewerScreenState::viewChanged, this, &ChatThreadScreenState::messagesChanged, Qt::UniqueConnection);
  load();
  m_poll.start(container().read(appConfigProvider).timing.chatThreadPoll);
}

void ChatThreadScreenState::load() { start(fullLoad()); }

QCoro::Task<> ChatThreadScreenState::fullLoad() {
  QPointer<ChatThreadScreenState> self(this);
  ChatRepository &repo = container().read(chatRepositoryProvider);
  setLoading(true);
  setFailure(std::nullopt);
  // a reload answered before this load keeps its newer list
  const quint64 ticket = takeLoadTicket();
  // both requests go out together
  auto threadRequest = settle(repo.getThread(m_userId));
  // settle() stores a failure in its result instead of throwing, so both answers are in hand
  // before either is judged.
  auto contactsRequest = settle(repo.listContacts());
  auto thread = co_await std::move(threadRequest);
  auto contacts = co_await std::move(contactsRequest);
  if (!self) co_return;
  // When both were refused, the thread's refusal is the one shown.
  std::optional<QString> failure = thread.refusal ? thread.refusal : contacts.refusal;
  // an answer that could not be read is no empty conversation
  if (!failure) failure = unreadableFailure(thread.escaped ? thread.escaped : contacts.escaped);
  Settled marked;
  // Both answers are needed: if the contacts failed, a thread that did arrive is not kept either.
  if (thread.value && contacts.value) {
    if (mayKeep(ticket)) keepLoaded(std::move(*thread.value));
    // The title that remains when no contact has this user's id.
    m_title = QStringLiteral("Chat");
    for (const auto &c : *contacts.value)
      if (c.id == m_userId) {
        m_title = shownName(c.name);
        break;
      }
    Q_EMIT titleChanged();
    auto marking = settle(repo.markRead(m_userId));
    marked = co_await std::move(marking);
    if (!self) co_return;
    if (marked.done) {
      start(container().read(unreadChatCountProvider).poll());
      Q_EMIT scrollToBottom();
    }
    // Here a refused mark-read becomes the page's failure although the messages are already kept;
    // silentReload() never shows one.
    failure = marked.refusal;
  }
  setFailure(failure);
  setLoading(false);
  // Rethrown last, so that an escaped error cannot leave the page loading for ever.
  thread.rethrow();
  contacts.rethrow();
  marked.rethrow();
}

QCoro::Task<> ChatThreadScreenState::markReadAndCount() {
  QPointer<ChatThreadScreenState> self(this);
  auto marking = container().read(chatRepositoryProvider).markRead(m_userId);
  co_await std::move(marking);
  if (!self) co_return;
  // Asked only after the mark has succeeded, so the new count can already leave these messages
  // out.
  start(container().read(unreadChatCountProvider).poll());
  Q_EMIT scrollToBottom();
}

QCoro::Task<> ChatThreadScreenState::silentReload() {
  QPointer<ChatThreadScreenState> self(this);
  bool grew = false;
  // The size is compared before keepLoaded() replaces the list. Going from 12 to 13 messages marks
  // the conversation read and scrolls down; 12 to 12, as after an edit, does neither. The
  // reference to grew stays valid because this coroutine's frame waits for the reload.
  auto reload = runNewestSilently(container().read(chatRepositoryProvider).getThread(m_userId), [this, &grew](QList<ChatMessage> list) {
    grew = list.size() > m_messages.size();
    keepLoaded(std::move(list));
  });
  co_await std::move(reload);
  if (!self || !grew) co_return;
  // a failure to mark read is never shown
  auto marking = settle(markReadAndCount());
  auto marked = co_await std::move(marking);
  marked.rethrow();
}

QCoro::Task<> ChatThreadScreenState::pollTyping() {
  QPointer<ChatThreadScreenState> self(this);
  try {
    auto asking = container().read(chatRepositoryProvider).isTyping(m_userId);
    const bool typing = co_await std::move(asking);
    // The pointer is tested first, since the other half of the condition reads a member.
    if (!self || typing == m_otherTyping) co_return;
    m_otherTyping = typing;
    Q_EMIT otherTypingChanged();
  } catch (...) {
    // the flag keeps its value
  }
}

// Shared by text, pictures and recordings. It does not test m_sending itself; send() and
// runPickImage() do so before they create a request.
QCoro::Task<bool> ChatThreadScreenState::sendOne(QCoro::Task<ChatMessage> request) {
  QPointer<ChatThreadScreenState> self(this);
  setSending(true);
  // an unknown outcome keeps what was typed and asks before the next: a message is never sent twice unasked
  auto got = co_await m_writes.send(QStringLiteral("chatSend"), std::move(request), m_userId);
  if (!self) {
    // With the page gone no member may be touched, but the result is local and can still pass its
    // error on.
    got.rethrow();
    co_return false;
  }
  if (got.value) {
    // a reload may have brought the message before its own reply did
    QList<ChatMessage> next = m_messages;
    // Matching by id keeps one bubble per message: a copy already in the list is replaced where it
    // stands, and only an unknown id is appended.
    auto same = std::find_if(next.begin(), next.end(), [&](const ChatMessage &m) { return m.id == got.value->id; });
    if (same != next.end())
      *same = std::move(*got.value);
    else
      next.append(std::move(*got.value));
    keepReplied(std::move(next));
    Q_EMIT scrollToBottom();
  }
  if (got.refusal) container().read(snackBarProvider).show(*got.refusal);
  setSending(false);
  got.rethrow();
  // runSend() relies on this to leave the draft alone unless the message went through.
  co_return got.done;
}

void ChatThreadScreenState::send() {
  const QString text = m_draft.trimmed();
  if (text.isEmpty() || m_sending) return;
  m_writes.runOrAskFirst(QStringLiteral("chatSend"), [this] {
    // The user may have to answer a question first, and by then the draft can have changed or
    // another send can be running. Text and flag are therefore read again instead of being
    // captured.
    const QString now = m_draft.trimmed();
    if (!now.isEmpty() && !m_sending) start(runSend(now));
  });
}

QCoro::Task<> ChatThreadScreenState::runSend(QString text) {
  QPointer<ChatThreadScreenState> self(this);
  auto sending = sendOne(container().read(chatRepositoryProvider).sendMessage(m_userId, text));
  const bool sent = co_await std::move(sending);
  if (!self || !sent) co_return;
  // the composer stays open while sending: what was typed after the text that went is kept
  const QString left = draftAfterSent(m_draft, text);
  if (left == m_draft) co_return;
  // Set directly, because setDraft() could signal typing for a draft that only shrank after
  // sending.
  m_draft = left;
  Q_EMIT draftChanged();
}

void ChatThreadScreenState::startEdit(const QString &id) {
  const auto user = viewer();
  for (const auto &m : m_messages) {
    if (m.id != id) continue;
    // The id comes from outside, so ownership and kind are checked here and not left to the
    // editable flag of the row.
    if (!user || !m.isMine(user->id) || m.imagePath || m.audioPath) return;
    m_editingId = id;
    // Takes the whole body and not the bounded text of the bubble; otherwise saving would cut a
    // long message short.
    m_editText = m.body;
    Q_EMIT editingChanged();
    Q_EMIT messagesChanged();
    return;
  }
}

void ChatThreadScreenState::cancelEdit() {
  if (!m_editingId) return;
  // The edit text is left behind; startEdit() overwrites it before it is used again. Both signals
  // are needed, as the row carries an editing flag of its own.
  m_editingId.reset();
  Q_EMIT editingChanged();
  Q_EMIT messagesChanged();
}

void ChatThreadScreenState::saveEdit() {
  const QString text = m_editText.trimmed();
  if (text.isEmpty() || !m_editingId) return;
  m_writes.runOrAskFirst(QStringLiteral("chatEdit"), [this] {
    const QString now = m_editText.trimmed();
    // Checked again for the same reason as in send(): an edit cancelled while the question was
    // open sends nothing.
    if (!now.isEmpty() && m_editingId) start(runSaveEdit(*m_editingId, now));
  });
}

QCoro::Task<> ChatThreadScreenState::runSaveEdit(QString id, QString text) {
  QPointer<ChatThreadScreenState> self(this);
  auto editing = m_writes.send(QStringLiteral("chatEdit"), container().read(chatRepositoryProvider).editMessage(id, text), m_userId);
  auto got = co_await std::move(editing);
  if (!self) {
    got.rethrow();
    co_return;
  }
  if (got.value) {
    QList<ChatMessage> next = m_messages;
    for (auto &m : next)
      if (m.id == id) m = *got.value;
    // The user may have begun to edit another message during the wait, and that edit must stay
    // open. The reset comes before keepReplied() so that the rebuilt rows already show this bubble
    // as no longer edited. After a refusal the editor keeps its text.
    if (m_editingId == id) m_editingId.reset();
    keepReplied(std::move(next));
    Q_EMIT editingChanged();
  }
  if (got.refusal) container().read(snackBarProvider).show(*got.refusal);
  got.rethrow();
}

void ChatThreadScreenState::pickAndSendImage() {
  if (m_sending) return;
  // a picture or a recording is chosen or made anew each time: only the kept draft is sent again by one press
  start(runPickImage());
}

QCoro::Task<> ChatThreadScreenState::runPickImage() {
  QPointer<ChatThreadScreenState> self(this);
  const auto picked = co_await container().read(imagePickerProvider).pickImage(this);
  // Nothing is sent when no picture was picked, or when another send began while the picker was
  // open.
  if (!self || !picked || m_sending) co_return;
  auto sending = sendOne(container().read(chatRepositoryProvider).sendImage(m_userId, *picked));
  co_await std::move(sending);
}

void ChatThreadScreenState::openImage(const QString &url) {
  container().read(routerProvider).pushComponent(pageUrl(QStringLiteral("ChatImageViewer")), {{QStringLiteral("url"), url}});
}

void ChatThreadScreenState::startRecording() {
  if (m_sending) return;
  start(m_voice.start());
}

void ChatThreadScreenState::finishRecording(bool sendIt) { start(m_voice.finish(sendIt)); }

// m_voice calls this through the callback given in the constructor. The result of sendOne() is
// dropped, as there is no draft to clear.
QCoro::Task<> ChatThreadScreenState::sendRecording(QString path, int seconds) {
  auto sending = sendOne(container().read(chatRepositoryProvider).sendAudio(m_userId, path, seconds));
  co_await std::move(sending);
}

void ChatThreadScreenState::togglePlayback(const QString &id) {
  const ChatMessage *m = nullptr;
  for (const auto &x : m_messages)
    if (x.id == id) m = &x;
  // An unknown id or a message without audio does nothing. The pointer into m_messages is used at
  // once, before any wait in which the list could be replaced.
  if (m && m->audioPath) start(m_voice.toggle(id, *m->audioPath));
}

#include "moc_chat_thread_screen_state.cpp"
