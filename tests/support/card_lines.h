#pragma once

// What a card shows, as a list a test compares with what the card must show: every visible
// non-empty text in the order the card is built, every visible named control as "[name]" (with
// " off" when it takes no press), and a visible running spinner as "[busy]". A line dropped, a
// control shown where it must not stand, or one left pressable while busy changes the list.

#include <QQuickItem>
#include <QString>
#include <QStringList>

namespace card_lines_detail {
inline bool isA(const QQuickItem *item, const char *cls) { return item->inherits(cls); }

inline void collect(QQuickItem *item, QStringList &out) {
  if (!item->isVisible() || item->opacity() == 0) return;
  if (isA(item, "QQuickBusyIndicator")) {
    if (item->property("running").toBool()) out << QStringLiteral("[busy]");
    return;
  }
  const bool control = isA(item, "QQuickAbstractButton") || isA(item, "QQuickControl");
  if (control && !item->objectName().isEmpty()) {
    const bool pressable = item->isEnabled() && item->property("enabled").toBool();
    out << QStringLiteral("[%1%2]").arg(item->objectName(), pressable ? QString() : QStringLiteral(" off"));
  }
  if (isA(item, "QQuickText")) {
    const QString text = item->property("text").toString();
    if (!text.isEmpty()) out << text;
  }
  for (QQuickItem *child : item->childItems()) collect(child, out);
}
}  // namespace card_lines_detail

inline QStringList cardLines(QQuickItem *card) {
  QStringList out;
  if (card) card_lines_detail::collect(card, out);
  return out;
}
