#pragma once

#include <QString>

// How users reach the operator; fixed in the program.
namespace contact {
inline const QString email = QStringLiteral("support@zarvonet.com");
inline const QString website = QStringLiteral("https://www.zarvonet.com");
// Shown for the social page; the link itself opens the profile address.
inline const QString socialText = QStringLiteral("facebook.com/zarvonet");
inline const QString socialProfile = QStringLiteral("https://www.facebook.com/profile.php?id=100089412733215");
}  // namespace contact
