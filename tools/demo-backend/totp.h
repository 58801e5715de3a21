#pragma once

// Time-based one-time codes (RFC 6238: HMAC-SHA-1, 30 s steps, 6 digits), for the demo accounts'
// two-factor sign-in.

#include <ctime>
#include <string>

std::string totpCode(const std::string &base32Secret, std::time_t at);
// True when the code is the secret's code for now or the neighbouring step (clock drift).
bool totpMatches(const std::string &base32Secret, const std::string &code, std::time_t now);
