#include "audit_log_entry.h"
#include "chat_message.h"
#include "fraud_alert.h"
#include "kyc_link.h"
#include "record_check.h"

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
    row("contact: role default", "ChatContact", R"({"id":"u"})", "role", "AGENT");
    row("contact: unread default", "ChatContact", R"({"id":"u"})", "unreadCount", "0");
    row("contact: unread from snake", "ChatContact", R"({"id":"u","unread_count":"3"})", "unreadCount", "3");
    row("contact: last message at", "ChatContact", R"({"id":"u","last_message_at":"2025-01-05 15:07:00"})", "lastMessageAt",
        "2025-01-05T15:07:00.000Z");
    row("contact: last message absent", "ChatContact", R"({"id":"u"})", "lastMessage", kAbsent);

    const QString msg = R"({"id":"m","sender_id":"u1","recipientId":"u2"%1})";
    row("message: sender from snake", "ChatMessage", msg.arg(""), "senderId", "u1");
    row("message: body empty", "ChatMessage", msg.arg(""), "body", "");
    row("message: duration cut", "ChatMessage", msg.arg(R"(,"audio_duration":7.8)"), "audioDuration", "7");
    row("message: no duration", "ChatMessage", msg.arg(""), "audioDuration", kAbsent);
    row("message: unreadable duration", "ChatMessage", msg.arg(R"(,"audioDuration":"long")"), "audioDuration", kAbsent);
    row("message: image path", "ChatMessage", msg.arg(R"(,"image_path":"chat/a.jpg")"), "imagePath", "chat/a.jpg");
    row("message: edited at", "ChatMessage", msg.arg(R"(,"editedAt":"2025-01-05T10:00:00+02:00")"), "editedAt", "2025-01-05T08:00:00.000Z");

    row("kyc: camelCase active ignored", "KycLink", R"({"id":"k","isActive":false})", "isActive", "true");
    row("kyc: inactive as text 0", "KycLink", R"({"id":"k","is_active":"0"})", "isActive", "false");
    row("kyc: camelCase name ignored", "KycLink", R"({"id":"k","merchantName":"M"})", "merchantName", "");
    row("kyc: snake name", "KycLink", R"({"id":"k","organization_name":"Org"})", "organizationName", "Org");
    row("kyc: contact phone", "KycLink", R"({"id":"k","contact_phone":"0912"})", "contactPhone", "0912");
    row("kyc: created at camelCase ignored", "KycLink", R"({"id":"k","createdAt":"2025-01-05"})", "createdAt", kAbsent);

    row("alert: severity default", "FraudAlert", R"({"id":"f"})", "severity", "LOW");
    row("alert: unreviewed", "FraudAlert", R"({"id":"f"})", "reviewed", "false");
    row("alert: reviewed as text", "FraudAlert", R"({"id":"f","reviewed":"True"})", "reviewed", "true");
    row("alert: type empty", "FraudAlert", R"({"id":"f"})", "type", "");
    row("alert: entity from snake", "FraudAlert", R"({"id":"f","entity_id":"t9"})", "entityId", "t9");

    row("audit: system user", "AuditLogEntry", R"({"id":"a"})", "userName", "System");
    row("audit: null user falls through", "AuditLogEntry", R"({"id":"a","userName":null,"user_name":"Nyandeng"})", "userName", "Nyandeng");
    row("audit: role absent", "AuditLogEntry", R"({"id":"a"})", "userRole", kAbsent);
    row("audit: action empty", "AuditLogEntry", R"({"id":"a"})", "action", "");
  }
  void fields() { checkField(readers); }

  void failures_data() {
    failureColumns();
    QTest::newRow("contact without id") << "ChatContact"
                                        << R"({"name":"n"})"
                                        << "ChatContact.id";
    QTest::newRow("message without id") << "ChatMessage"
                                        << R"({"senderId":"a","recipientId":"b"})"
                                        << "ChatMessage.id";
    QTest::newRow("message without sender") << "ChatMessage"
                                            << R"({"id":"m","recipientId":"b"})"
                                            << "ChatMessage.senderId";
    QTest::newRow("message without recipient") << "ChatMessage"
                                               << R"({"id":"m","senderId":"a"})"
                                               << "ChatMessage.recipientId";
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
    QTest::newRow("other letter case") << "ab12" << false;
    QTest::newRow("other id") << "x" << false;
    QTest::newRow("no user") << "" << false;
  }
  void isMine() {
    QFETCH(QString, userId);
    QFETCH(bool, mine);
    const auto m = ChatMessage::fromJson(Json::parse(R"({"id":"m","senderId":"Ab12","recipientId":"z"})"));
    QCOMPARE(m.isMine(userId), mine);
  }
};

QTEST_GUILESS_MAIN(TestChatAuditRecords)
#include "tst_chat_audit_records.moc"
