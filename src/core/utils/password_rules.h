#pragma once

#include <QChar>
#include <QString>

#include <optional>

// The client's password rule, shared by sign-up and the password change, each with its own wording.
namespace password_rules {

// The rule's parts, in the order they are tested.
enum class Broken { Length, Lowercase, Uppercase, Digit, Special };

constexpr int minimumLength = 8;

// One of the 31 characters that count as special. Blanks, the apostrophe, other symbols and
// letters outside a-z and A-Z count for no class.
bool isSpecial(QChar c);
// The first part the password breaks, or nothing; the length counts UTF-16 code units.
std::optional<Broken> firstBroken(const QString &password);

// Sign-up's wording: one message per part.
std::optional<QString> signUpError(const QString &password);
// The password change's wording: the length, or one message for the four classes.
std::optional<QString> changeError(const QString &password);

}  // namespace password_rules
