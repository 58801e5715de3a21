// The lenient field readers, the number reader and the date parser. The readers never throw;
// what they give back must be usable (finite numbers, valid dates).
#include "core/api/j.h"

#include <QRegularExpression>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void check(bool ok) {
  if (!ok) std::abort();
}

// The date form written as one regular expression: the reader must agree with it on every text.
std::optional<QDateTime> referenceDateTime(const QString &input) {
  static const QRegularExpression re(QStringLiteral("^([+-]?[0-9]{4,6})-?([0-9]{2})-?([0-9]{2})"
                                                    "(?:[T ]([0-9]{2})(?::?([0-9]{2})(?::?([0-9]{2})(?:[.,]([0-9]+))?)?)?"
                                                    "([Zz]|[+-][0-9]{2}(?::?[0-9]{2})?)?)?$"));
  const auto m = re.match(input);
  if (!m.hasMatch()) return std::nullopt;
  const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  if (!date.isValid()) return std::nullopt;
  int h = 0, mi = 0, s = 0, ms = 0;
  if (m.hasCaptured(4)) {
    h = m.captured(4).toInt();
    mi = m.hasCaptured(5) ? m.captured(5).toInt() : 0;
    s = m.hasCaptured(6) ? m.captured(6).toInt() : 0;
    if (m.hasCaptured(7)) ms = m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
  }
  const QTime time(h, mi, s, ms);
  if (!time.isValid()) return std::nullopt;
  int offsetSecs = 0;
  const QString zone = m.captured(8);
  if (!zone.isEmpty() && zone != QLatin1String("Z") && zone != QLatin1String("z")) {
    const int sign = zone.startsWith(QLatin1Char('-')) ? -1 : 1;
    const QString digits = QString(zone.mid(1)).remove(QLatin1Char(':'));
    const int zh = digits.left(2).toInt();
    const int zm = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
    if (zh > 23 || zm > 59) return std::nullopt;
    offsetSecs = sign * (zh * 3600 + zm * 60);
  }
  return QDateTime(date, time, Qt::UTC).addSecs(-offsetSecs);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  const auto when = J::parseDateTime(text);
  if (when) check(when->isValid() && when->timeSpec() == Qt::UTC);
  const auto reference = referenceDateTime(text);
  check(when.has_value() == reference.has_value() && (!when || *when == *reference));
  if (auto n = J::parseNumber(text)) check(n->isInt || std::isfinite(n->d));

  const Json json = Json::parse(data, data + size, nullptr, false);
  if (json.is_discarded()) return 0;
  // the keys a record would try, on the document and, for an object, on each of its values
  auto probe = [](const Json &obj) {
    (void)J::str(obj, {"a", "b", "id"});
    if (auto n = J::numv(obj, {"a", "b", "amount"})) (void)n->toInt();
    (void)J::boolv(obj, {"a", "b", "flag"});
    if (auto when = J::dateTime(obj, {"a", "b", "createdAt"})) check(when->isValid());
  };
  probe(json);
  if (json.is_object())
    for (const auto &item : json.items()) {
      probe(item.value());
      Json one = Json::object();
      one["a"] = item.value();
      probe(one);
      (void)J::text(item.value());
    }
  return 0;
}
