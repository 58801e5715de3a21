/*
 * Checks how the chat, KYC link, fraud alert and audit log records are read from JSON, with
 * expected results written as text. The field rows pair a small JSON object with one member of the
 * record read from it, and cover defaults, accepted key spellings and conversions. The failure
 * rows give JSON that lacks a required member, together with the name the error should carry. Qt
 * Test runs a slot ending in _data first, then runs its partner once per row. ChatMessage::isMine
 * has its own table.
 */
#include "models/audit_log_entry.h"
#include "models/chat_message.h"
#include "models/fraud_alert.h"
#include "models/kyc_link.h"
#include "record_check.h"

// The readers table lets a failure row choose a record type by text, because a template argument
// cannot come from a test row. The keys must match the first value of the failure rows, so a type
// needs an entry here before it can have one.
class TestChatAuditRecords : public QObject {
  Q_OBJECT
  QHash<QString, RecordReader> readers{
      {"ChatContact", readerOf<ChatContact>()}, {"ChatMessage", readerOf<ChatMessage>()},     {"KycLink", readerOf<KycLink>()},
      {"FraudAlert", readerOf<FraudAlert>()},   {"AuditLogEntry", readerOf<AuditLogEntry>()},
  };

private Q_SLOTS:
  void fields_data() {
    fieldColumns();
    const auto row = fieldRow;
    row("contact: role default", field<ChatContact>(R"({"id":"u"})", [](auto &r) { return r.role; }), "AGENT");
    row("contact: unread default", field<ChatContact>(R"({"id":"u"})", [](auto &r) { return r.unreadCount; }), "0");
    row("contact: unread from snake", field<ChatContact>(R"({"id":"u","unread_count":"3"})", [](auto &r) { return r.unreadCount; }), "3");
    // A time with a space instead of T and no zone is expected to be taken as UTC, so 15:07:00
    // stays 15:07 in the result.
    row("contact: last message at",
        field<ChatContact>(R"({"id":"u","last_message_at":"2025-01-05 15:07:00"})", [](auto &r) { return r.lastMessageAt; }),
        "2025-01-05T15:07:00.000Z");
    row("contact: last message absent", field<ChatContact>(R"({"id":"u"})", [](auto &r) { return r.lastMessage; }), kAbsent);

    // The %1 sits right after the last member, so an argument must start with its own comma, and
    // an empty argument still leaves valid JSON. The two ids use different spellings on purpose:
    // the base message already needs sender_id to be accepted.
    const QString msg = R"({"id":"m","sender_id":"u1","recipientId":"u2"%1})";
    row("message: sender from snake", field<ChatMessage>(msg.arg(""), [](auto &r) { return r.senderId; }), "u1");
    row("message: body empty", field<ChatMessage>(msg.arg(""), [](auto &r) { return r.body; }), "");
    // The fraction is dropped, not rounded: 7.8 gives 7, where rounding would give 8.
    row("message: duration cut", field<ChatMessage>(msg.arg(R"(,"audio_duration":7.8)"), [](auto &r) { return r.audioDuration; }), "7");
    row("message: no duration", field<ChatMessage>(msg.arg(""), [](auto &r) { return r.audioDuration; }), kAbsent);
    // Text that is no number leaves the duration absent, the same as a missing key, and does not
    // turn it into 0.
    row("message: unreadable duration", field<ChatMessage>(msg.arg(R"(,"audioDuration":"long")"), [](auto &r) { return r.audioDuration; }),
        kAbsent);
    row("message: image path", field<ChatMessage>(msg.arg(R"(,"image_path":"chat/a.jpg")"), [](auto &r) { return r.imagePath; }),
        "chat/a.jpg");
    // The offset is taken off to reach UTC: 10:00 at +02:00 is 08:00Z.
    row("message: edited at", field<ChatMessage>(msg.arg(R"(,"editedAt":"2025-01-05T10:00:00+02:00")"), [](auto &r) { return r.editedAt; }),
        "2025-01-05T08:00:00.000Z");

    // KycLink is expected to read snake_case only, so the false under isActive has no effect and
    // the default true remains.
    row("kyc: camelCase active ignored", field<KycLink>(R"({"id":"k","isActive":false})", [](auto &r) { return r.isActive; }), "true");
    row("kyc: inactive as text 0", field<KycLink>(R"({"id":"k","is_active":"0"})", [](auto &r) { return r.isActive; }), "false");
    row("kyc: camelCase name ignored", field<KycLink>(R"({"id":"k","merchantName":"M"})", [](auto &r) { return r.merchantName; }), "");
    row("kyc: snake name", field<KycLink>(R"({"id":"k","organization_name":"Org"})", [](auto &r) { return r.organizationName; }), "Org");
    row("kyc: contact phone", field<KycLink>(R"({"id":"k","contact_phone":"0912"})", [](auto &r) { return r.contactPhone; }), "0912");
    row("kyc: created at camelCase ignored", field<KycLink>(R"({"id":"k","createdAt":"2025-01-05"})", [](auto &r) { return r.createdAt; }),
        kAbsent);

    row("alert: severity default", field<FraudAlert>(R"({"id":"f"})", [](auto &r) { return r.severity; }), "LOW");
    row("alert: unreviewed", field<FraudAlert>(R"({"id":"f"})", [](auto &r) { return r.reviewed; }), "false");
    row("alert: reviewed as text", field<FraudAlert>(R"({"id":"f","reviewed":"True"})", [](auto &r) { return r.reviewed; }), "true");
    row("alert: type empty", field<FraudAlert>(R"({"id":"f"})", [](auto &r) { return r.type; }), "");
    row("alert: entity from snake", field<FraudAlert>(R"({"id":"f","entity_id":"t9"})", [](auto &r) { return r.entityId; }), "t9");

    row("audit: system user", field<AuditLogEntry>(R"({"id":"a"})", [](auto &r) { return r.userName; }), "System");
    // A null under the first spelling counts as missing, so user_name is tried before the default
    // "System" applies.
    row("audit: null user falls through",
        field<AuditLogEntry>(R"({"id":"a","userName":null,"user_name":"Nyandeng"})", [](auto &r) { return r.userName; }), "Nyandeng");
    row("audit: role absent", field<AuditLogEntry>(R"({"id":"a"})", [](auto &r) { return r.userRole; }), kAbsent);
    row("audit: action empty", field<AuditLogEntry>(R"({"id":"a"})", [](auto &r) { return r.action; }), "");
  }
  void fields() { checkField(); }

  void failures_data() {
    failureColumns();
    QTest::newRow("contact without id") << "ChatContact"
                                        << R"({"name":"n"})"
                                        << "ChatContact.id";
    // The message rows leave out one required member at a time and keep the others, so the
    // expected name can only come from the missing one.
    QTest::newRow("message without id") << "ChatMessage"
                                        << R"({"senderId":"a","recipientId":"b"})"
                                        << "ChatMessage.id";
    QTest::newRow("message without sender") << "ChatMessage"
                                            << R"({"id":"m","recipientId":"b"})"
                                            << "ChatMessage.senderId";
    QTest::newRow("message without recipient") << "ChatMessage"
                                               << R"({"id":"m","senderId":"a"})"
                                               << "ChatMessage.recipientId";
    // Null under both spellings is the same as no recipient, and the error uses the camelCase
    // name.
    QTest::newRow("message with null recipients") << "ChatMessage"
                                                  << R"({"id":"m","senderId":"a","recipientId":null,"recipient_id":null})"
                                                  << "ChatMessage.recipientId";
    QTest::newRow("kyc without id") << "KycLink"
                                    << R"({})"
                                    << "KycLink.id";
    QTest::newRow("alert without id") << "FraudAlert"
                                      << R"({"severity":"HIGH"})"
                                      << "FraudAlert.id";
    QTest::newRow("audit without id") << "AuditLogEntry"
                                      << R"({"action":"x"})"
                                      << "AuditLogEntry.id";
  }
  void failures() { checkFailure(readers); }

  void isMine_data() {
    QTest::addColumn<QString>("userId");
    QTest::addColumn<bool>("mine");
    QTest::newRow("same id") << "Ab12" << true;
    // Ids are compared exactly. A comparison that ignores letter case would take "ab12" for the
    // sender "Ab12" and fail this row.
    QTest::newRow("other letter case") << "ab12" << false;
    QTest::newRow("other id") << "x" << false;
    QTest::newRow("no user") << "" << false;
  }
  void isMine() {
    // QFETCH looks columns up by name and type, so userId and mine must match the addColumn calls
    // in isMine_data.
    QFETCH(QString, userId);
    QFETCH(bool, mine);
    const auto m = ChatMessage::fromJson(Json::parse(R"({"id":"m","senderId":"Ab12","recipientId":"z"})"));
    QCOMPARE(m.isMine(userId), mine);
  }
};

// Runs on QCoreApplication, so no display is needed. The moc include has to follow the class,
// since the generated code refers to its full definition.
QTEST_GUILESS_MAIN(TestChatAuditRecords)
#include "tst_chat_audit_records.moc"
