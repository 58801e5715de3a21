#include "core/utils/shown_text.h"

#include <QList>
#include <QStringView>

namespace {

// As many marks as a written language stacks on one letter (Vietnamese two); a third already
// reaches the line above in a list row.
constexpr int maxMarks = 2;

// Letters and symbols that draw nothing: the Hangul fillers, the Braille blank, the combining
// grapheme joiner and the Khmer inherent vowels. A name of them looks empty, or like another.
bool drawsNothing(char32_t c) {
  switch (c) {
  case 0x115F:
  case 0x1160:
  case 0x3164:
  case 0xFFA0:
  case 0x2800:
  case 0x034F:
  case 0x17B4:
  case 0x17B5:
    return true;
  default:
    return false;
  }
}

bool variationSelector(char32_t c) { return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF); }

// What a variation selector may follow: an emoji or other symbol, or a keycap's digit.
bool takesVariation(char32_t c) { return QChar::category(c) == QChar::Symbol_Other || (c >= U'0' && c <= U'9') || c == U'#' || c == U'*'; }

bool breaksOrHides(char32_t c) {
  if (drawsNothing(c)) return true;
  switch (QChar::category(c)) {
  case QChar::Other_Control:  // C0, DEL, C1: tabs and line breaks among them
  case QChar::Other_Format:   // bidi embeddings, overrides, isolates and marks, zero-width characters, the BOM
  case QChar::Separator_Line:
  case QChar::Separator_Paragraph:
  case QChar::Separator_Space:
    return true;
  default:
    return false;
  }
}

bool isMark(char32_t c) {
  const auto cat = QChar::category(c);
  return cat == QChar::Mark_NonSpacing || cat == QChar::Mark_Enclosing;
}

bool rightToLeft(char32_t c) {
  const auto d = QChar::direction(c);
  return d == QChar::DirR || d == QChar::DirAL || d == QChar::DirAN;
}

void append(QString &out, char32_t c) {
  if (QChar::requiresSurrogates(c)) {
    out += QChar(QChar::highSurrogate(c));
    out += QChar(QChar::lowSurrogate(c));
  } else {
    out += QChar(char16_t(c));
  }
}

struct Clean {
  QString text;
  bool rtl = false;
};

// `ellipsis` ends a cut text; `hiddenOnly` stands for a text that had characters but none to show.
Clean clean(const QString &name, qsizetype maxChars, QStringView ellipsis = u"\u2026", QStringView hiddenOnly = u"\uFFFD") {
  // a megabyte of hidden characters is not walked whole: what lies past this much is cut
  const qsizetype scanned = qMin(name.size(), 8 * maxChars + 64);
  const QList<uint> points = QStringView(name).left(scanned).toUcs4();
  QList<char32_t> kept;  // one more than the bound at most: that one says it is cut
  bool blank = false;    // a blank is owed before the next character
  int marks = 0;
  bool rtl = false;
  for (const uint p : points) {
    const char32_t c = p;
    if (breaksOrHides(c)) {
      blank = !kept.isEmpty();
      continue;
    }
    if (variationSelector(c)) {
      if (blank || kept.isEmpty() || !takesVariation(kept.last())) {
        blank = !kept.isEmpty();  // hidden as the zero-width characters are
        continue;
      }
      kept.append(c);
      continue;
    }
    if (isMark(c)) {
      if (++marks > maxMarks) continue;
    } else {
      marks = 0;
    }
    if (blank) kept.append(U' ');
    blank = false;
    kept.append(c);
    rtl = rtl || rightToLeft(c);
    if (kept.size() > maxChars) break;
  }
  const bool cut = kept.size() > maxChars || scanned < name.size();
  if (cut) {
    kept.resize(qMax<qsizetype>(0, qMin(kept.size(), maxChars - ellipsis.size())));
    while (!kept.isEmpty() && kept.last() == U' ') kept.removeLast();
  }
  Clean out;
  out.rtl = rtl;
  out.text.reserve(kept.size() + ellipsis.size());
  for (const char32_t c : kept) append(out.text, c);
  if (cut)
    out.text += ellipsis;
  else if (out.text.isEmpty() && !name.isEmpty())
    // a blank would hide that a name was sent and leave its row reading " → Mabior Yak"
    out.text = hiddenOnly.toString();
  return out;
}

}  // namespace

QString plainName(const QString &name, qsizetype maxChars) { return clean(name, maxChars).text; }

QString printedName(const QString &name, qsizetype maxChars) { return clean(name, maxChars, u"...", u"?").text; }

QString shownMessage(const QString &text, qsizetype maxChars) { return clean(text, maxChars, u"\u2026", u"").text; }

QString shownName(const QString &name, qsizetype maxChars) {
  Clean c = clean(name, maxChars);
  if (!c.rtl) return c.text;
  return QChar(0x2068) + c.text + QChar(0x2069);
}

QString boundedText(const QString &text, qsizetype maxChars) {
  if (text.size() <= maxChars) return text;
  qsizetype cut = maxChars;
  if (text.at(cut - 1).isHighSurrogate()) --cut;
  return text.left(cut) + QChar(0x2026);
}
