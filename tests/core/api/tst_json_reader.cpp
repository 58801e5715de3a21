#include "core/api/json_reader.h"

#include <QtTest>

namespace {

// An object of `n` keys "k0".."k{n-1}", each holding its index, then `repeats` of them again
// (every third key from the start) holding -1.
std::string objectWithRepeats(int n, int repeats) {
  std::string out = "{";
  for (int i = 0; i < n; ++i) out += (i ? "," : "") + ("\"k" + std::to_string(i) + "\":" + std::to_string(i));
  for (int r = 0; r < repeats; ++r) out += ",\"k" + std::to_string(3 * r % n) + "\":-1";
  return out + "}";
}

}  // namespace

// The reply reader must read every text exactly as Json::parse does: the same values in the same
// order, a repeated key in its first place with its last value, nothing for what is not JSON.
class TestJsonReader : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void readsAsParseDoes_data() {
    QTest::addColumn<std::string>("text");
    QTest::newRow("scalars") << std::string(R"([null,true,false,-5,18446744073709551615,5.0,2.5e3,"a\u0022b\u00e9"])");
    QTest::newRow("nested, order kept") << std::string(R"({"z":{"b":[1,{"y":2,"x":3}],"a":{}},"m":[],"a":""})");
    QTest::newRow("a repeated key in a small object") << std::string(R"({"a":1,"b":2,"a":{"c":3},"b":[4]})");
    QTest::newRow("repeats in a large object") << objectWithRepeats(200, 150);
    QTest::newRow("repeats as the index grows") << objectWithRepeats(5000, 5000);
    QTest::newRow("repeats inside nested large objects")
        << std::string("[" + objectWithRepeats(40, 30) + ",{\"in\":" + objectWithRepeats(100, 90) + "}]");
    QTest::newRow("not JSON") << std::string(R"({"a":1,})");
    QTest::newRow("trailing text") << std::string(R"({"a":1} x)");
    QTest::newRow("cut short") << std::string(R"({"a":[1,2)");
    QTest::newRow("a number too large") << std::string("[1e400]");
    QTest::newRow("empty") << std::string();
  }
  void readsAsParseDoes() {
    QFETCH(std::string, text);
    const Json expected = Json::parse(text, nullptr, false);
    const std::optional<Json> got = readJson(text.data(), text.data() + text.size());
    QCOMPARE(got.has_value(), !expected.is_discarded());
    if (got) QCOMPARE(got->dump(), expected.dump());
  }
};

QTEST_GUILESS_MAIN(TestJsonReader)
#include "tst_json_reader.moc"
