#pragma once

#include "core/screen/keyed_list_model.h"
#include "core/screen/viewer_screen_state.h"
#include "core/screen/write_outcomes.h"
#include "features/chat/voice_messages.h"
#include "models/chat_message.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <optional>

// One message's bubble, every text ready.
struct ChatBubbleEntry {
  Q_GADGET
  QML_VALUE_TYPE(chatBubbleEntry)
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(bool mine MEMBER mine)
  Q_PROPERTY(QString body MEMBER body)
  Q_PROPERTY(QString time MEMBER time)
  Q_PROPERTY(bool edited MEMBER edited)
  // own text messages only
  Q_PROPERTY(bool editable MEMBER editable)
  Q_PROPERTY(bool editing MEMBER editing)
  Q_PROPERTY(QString imageUrl MEMBER imageUrl)  // empty: no picture
  Q_PROPERTY(bool hasAudio MEMBER hasAudio)
  Q_PROPERTY(QString duration MEMBER duration)
  Q_PROPERTY(bool playing MEMBER playing)
public:
  QString id;
  bool mine = false;
  QString body;
  QString time;
  bool edited = false;
  bool editable = false;
  bool editing = false;
  QString imageUrl;
  bool hasAudio = false;
  QString duration;
  bool playing = false;
  bool operator==(const ChatBubbleEntry &) const = default;
};

// One conversation at "/chat/:userId": the messages as bubbles, kept current every few seconds,
// the other user's typing, sending text, images and voice messages, editing one's own texts and
// playing voice messages; the recording and the playing are VoiceMessages' own.
class ChatThreadScreenState : public ViewerScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY userIdChanged)
  Q_PROPERTY(QString title READ title NOTIFY titleChanged)
  // one row per message, {id, bubble (a ChatBubbleEntry)}, keyed by message id
  Q_PROPERTY(KeyedListModel *messages READ messagesModel CONSTANT)
  Q_PROPERTY(bool otherTyping READ otherTyping NOTIFY otherTypingChanged)
  Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
  // A message sent or changed whose outcome is unknown: said above the composer, the thread
  // reloaded, asked about before the next; nothing is sent again by itself.
  Q_PROPERTY(WriteOutcomes *writes READ writes CONSTANT)
  // the composer's text; cleared once a message has gone
  Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
  Q_PROPERTY(QString editingId READ editingId NOTIFY editingChanged)
  Q_PROPERTY(QString editText READ editText WRITE setEditText NOTIFY editingChanged)
  Q_PROPERTY(bool recording READ recording NOTIFY recordingChanged)
  // "Recording… 0:07 / 0:45"
  Q_PROPERTY(QString recordingText READ recordingText NOTIFY recordingChanged)
public:
  explicit ChatThreadScreenState(QObject *parent = nullptr);
  ~ChatThreadScreenState() override;

  QString userId() const { return m_userId; }
  void setUserId(const QString &id);
  QString title() const { return m_title; }
  KeyedListModel *messagesModel() { return &m_rows; }
  bool otherTyping() const { return m_otherTyping; }
  bool sending() const { return m_sending; }
  WriteOutcomes *writes() { return &m_writes; }
  QString draft() const { return m_draft; }
  // A change the user made in the composer: also the typing signal, at most one per interval.
  void setDraft(const QString &text);
  QString editingId() const { return m_editingId.value_or(QString()); }
  QString editText() const { return m_editText; }
  void setEditText(const QString &text);
  bool recording() const { return m_voice.recording(); }
  int recordedSeconds() const { return m_voice.seconds(); }
  QString recordingText() const { return m_voice.recordingText(); }
  const QList<ChatMessage> &messages() const { return m_messages; }
  // The messages shown from now on; the bubbles follow.
  void keepMessages(QList<ChatMessage> messages);
  QString playingId() const { return m_voice.playingId().value_or(QString()); }

  // The page's start: the load, then the reload and typing poll every few seconds.
  Q_INVOKABLE void open() override;
  Q_INVOKABLE void load() override;
  Q_INVOKABLE void send();
  // Long press on a bubble: only own text messages open the editor.
  Q_INVOKABLE void startEdit(const QString &id);
  Q_INVOKABLE void saveEdit();
  Q_INVOKABLE void cancelEdit();
  Q_INVOKABLE void pickAndSendImage();
  // The full-screen viewer over this page.
  Q_INVOKABLE void openImage(const QString &url);
  // The start of the long press on the microphone.
  Q_INVOKABLE void startRecording();
  // The release of the long press and "Send" (true), "Discard" (false).
  Q_INVOKABLE void finishRecording(bool sendIt);
  Q_INVOKABLE void togglePlayback(const QString &id);

  ChatBubbleEntry bubbleOf(const ChatMessage &m, const QString &viewerId);
  QVariantList rows();
  // The bubbles as `viewerId` sees them. A message that has not changed since the last call keeps
  // its row, so a reload that brings nothing new formats nothing.
  QVariantList rowsFor(const QString &viewerId);
  // 65 s as "1:05".
  static QString durationText(int seconds);

Q_SIGNALS:
  void userIdChanged();
  void titleChanged();
  void otherTypingChanged();
  void sendingChanged();
  void draftChanged();
  void editingChanged();
  void recordingChanged();
  void messagesChanged();
  // The view scrolls the list to its end after the next frame.
  void scrollToBottom();

private:
  QCoro::Task<> fullLoad();
  QCoro::Task<> silentReload();
  QCoro::Task<> pollTyping();
  QCoro::Task<> markReadAndCount();
  QCoro::Task<> runSend(QString text);
  QCoro::Task<> runSaveEdit(QString id, QString text);
  QCoro::Task<> runPickImage();
  QCoro::Task<> sendRecording(QString path, int seconds);
  // The list after a send's or an edit's reply.
  void keepReplied(QList<ChatMessage> messages);
  // Sends one message of the composer's kinds; appends it and scrolls when it went.
  QCoro::Task<bool> sendOne(QCoro::Task<ChatMessage> request);
  void keepLoaded(QList<ChatMessage> messages);
  void setSending(bool v);

  struct Bubble {
    ChatMessage message;
    QString viewerId;
    bool editing = false;
    bool playing = false;
    QVariantMap row;
  };

  QString m_userId;
  QString m_title;
  QHash<QString, Bubble> m_bubbles;
  QList<ChatMessage> m_messages;
  bool m_sending = false;
  bool m_otherTyping = false;
  QString m_draft;
  std::optional<QString> m_editingId;
  QString m_editText;
  QDateTime m_lastTypingSignal = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
  VoiceMessages m_voice;
  KeyedListModel m_rows{this};
  QTimer m_poll;
  WriteOutcomes m_writes;
};
