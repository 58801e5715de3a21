#include "shown_text.h"

#include <QStringView>

namespace {

// More marks than any script stacks on one letter.
constexpr int maxMarks = 4;

bool breaksOrHides(char32_t c) {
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

Clean clean(const QString &name, qsizetype maxChars) {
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
    kept.resize(qMax<qsizetype>(0, qMin(kept.size(), maxChars - 1)));
    while (!kept.isEmpty() && kept.last() == U' ') kept.removeLast();
  }
  Clean out;
  out.rtl = rtl;
  out.text.reserve(kept.size() + 1);
  for (const char32_t c : kept) append(out.text, c);
  if (cut) out.text += QChar(0x2026);
  return out;
}

}  // namespace

QString plainName(const QString &name, qsizetype maxChars) { return clean(name, maxChars).text; }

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
