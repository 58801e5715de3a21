#pragma once

// Fixed codes of the demo accounts (listed in README.md) and the checks the sign-in, password,
// sign-up and two-factor routes share.

#include "demo.h"

inline const std::string kEmailCode = "246810";     // every "we e-mailed you a code" step
inline const std::string kTotpDemoCode = "135790";  // accepted wherever an authenticator code is
inline const std::string kTotpSecret = "JBSWY3DPEHPK3PXP";

// An authenticator code of the user's secret, the fixed demo code, or (when allowed) one of the
// user's backup codes, which is then used up.
bool secondFactorMatches(Json &user, const std::string &code, bool allowBackupCode);
bool looksLikeEmail(const std::string &s);
// Whether the user signs in at the door named by `context`: "shop" for shops, "business" for the rest.
bool doorFits(const Json &user, const std::string &context);
bool emailTaken(Demo &demo, const std::string &email);
