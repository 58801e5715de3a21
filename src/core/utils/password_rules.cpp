/*
 * Tests a password against the client's rule and words the result. firstBroken finds the first
 * failing part, and signUpError and changeError each turn that part into their own message, so
 * both accept exactly the same passwords.
 */
#include "core/utils/password_rules.h"

namespace password_rules {

bool isSpecial(QChar c) {
  static const QString specials = QStringLiteral("!@#$%^&*(),.?\":{}|<>_-+=~`[]/\\;");
  return specials.contains(c);
}

std::optional<Broken> firstBroken(const QString &password) {
  if (password.size() < minimumLength) return Broken::Length;
  bool lower = false, upper = false, digit = false, special = false;
  for (QChar c : password) {
    // The ranges are compared by hand because QChar's own letter and digit tests accept other
    // scripts too: "é" or an Arabic digit sets no flag here.
    const char16_t u = c.unicode();
    lower |= u >= u'a' && u <= u'z';
    upper |= u >= u'A' && u <= u'Z';
    digit |= u >= u'0' && u <= u'9';
    special |= isSpecial(c);
  }
  // The order decides the message: "password" lacks three classes but reports Uppercase.
  if (!lower) return Broken::Lowercase;
  if (!upper) return Broken::Uppercase;
  if (!digit) return Broken::Digit;
  if (!special) return Broken::Special;
  return std::nullopt;
}

std::optional<QString> signUpError(const QString &password) {
  const auto broken = firstBroken(password);
  if (!broken) return std::nullopt;
  switch (*broken) {
  case Broken::Length:
    return QStringLiteral("Password must be at least 8 characters");
  case Broken::Lowercase:
    return QStringLiteral("Password must include a lowercase letter");
  case Broken::Uppercase:
    return QStringLiteral("Password must include an uppercase letter");
  case Broken::Digit:
    return QStringLiteral("Password must include a number");
  case Broken::Special:
    return QStringLiteral("Password must include a special character");
  }
  return std::nullopt;
}

std::optional<QString> changeError(const QString &password) {
  const auto broken = firstBroken(password);
  if (!broken) return std::nullopt;
  // Every class failure reads the same, so "Password1", which lacks only a special character, is
  // still told all four.
  if (*broken == Broken::Length) return QStringLiteral("Must be at least 8 characters");
  return QStringLiteral("Must include uppercase, lowercase, a number, and a special character");
}

}  // namespace password_rules
