/*
 * Pins how a user object in JSON becomes an AppUser: the role each spelling gives, the key
 * spellings and flag values accepted, and the input that raises DataError. The role rows share one
 * body that adds the required fields, so only the role varies between them.
 */
#include "core/api/data_error.h"
#include "core/auth/app_user.h"

#include <QtTest>

class TestAppUser : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void role_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("role");
    QTest::newRow("no role") << R"({})"
                             << "agent";
    QTest::newRow("AGENT") << R"({"role":"AGENT"})"
                           << "agent";
    QTest::newRow("lower-case agent") << R"({"role":"agent"})"
                                      << "agent";
    // Case matters: "Admin" matches no admin spelling and ends as agent, just as a missing role
    // does.
    QTest::newRow("Admin is not ADMIN") << R"({"role":"Admin"})"
                                        << "agent";
    QTest::newRow("SUPER_ADMIN") << R"({"role":"SUPER_ADMIN"})"
                                 << "superAdmin";
    QTest::newRow("ADMIN") << R"({"role":"ADMIN"})"
                           << "admin";
    QTest::newRow("MANAGER") << R"({"role":"MANAGER"})"
                             << "manager";
    QTest::newRow("MERCHANT is a manager") << R"({"role":"MERCHANT"})"
                                           << "manager";
    QTest::newRow("COMPANY") << R"({"role":"COMPANY"})"
                             << "company";
  }
  void role() {
    QFETCH(QString, json);
    QFETCH(QString, role);
    Json j = Json::parse(json.toStdString());
    // fromJson throws without these three, so the {} row would raise an error instead of giving a
    // role.
    j["id"] = "u1";
    j["name"] = "N";
    j["email"] = "e@x";
    QCOMPARE(roleName(AppUser::fromJson(j).role), role);
  }

  void roleOrder() {
    QVERIFY(AppRole::superAdmin < AppRole::admin);
    QVERIFY(AppRole::agent < AppRole::company);
  }

  void fields() {
    // The number 7 is read as the text "7", and the null branchId gives way to branch_id. The
    // verified flags accept "1" and 1, while mustSetPin refuses "true".
    const auto u = AppUser::fromJson(Json::parse(R"({
      "id": 7, "name": "Ayen", "email": "a@x", "branchId": null, "branch_id": "b1",
      "organization_name": "Org", "organizationVerified": "1", "merchantVerified": 1,
      "mustChangePassword": true, "mustSetPin": "true"})"));
    QCOMPARE(u.id, QStringLiteral("7"));
    QCOMPARE(u.branchId.value_or(""), QStringLiteral("b1"));
    QCOMPARE(u.organizationName.value_or(""), QStringLiteral("Org"));
    QVERIFY(!u.phone);
    QVERIFY(u.organizationVerified);
    QVERIFY(u.merchantVerified);
    QVERIFY(u.mustChangePassword);
    QVERIFY(!u.mustSetPin);  // only the JSON value true counts
  }

  void requiredKeys_data() {
    QTest::addColumn<QString>("json");
    QTest::newRow("no email") << R"({"id":"1","name":"n"})";
    // A key that is present but null counts as missing.
    QTest::newRow("null name") << R"({"id":"1","name":null,"email":"e"})";
    QTest::newRow("no id") << R"({"name":"n","email":"e"})";
    QTest::newRow("not an object") << R"(["x"])";
  }
  void requiredKeys() {
    QFETCH(QString, json);
    QVERIFY_THROWS_EXCEPTION(DataError, AppUser::fromJson(Json::parse(json.toStdString())));
  }
};

QTEST_GUILESS_MAIN(TestAppUser)
#include "tst_app_user.moc"
