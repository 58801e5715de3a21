/*
 * Checks the transaction PIN for managers and agents and counts wrong tries on the user record;
 * other roles pass without one.
 */
#include "demo.h"

// On false the error is already in res, so the caller must just return.
bool pinAccepted(Json &user, const Json &in, httplib::Response &res) {
  if (!hasRole(user, {"MANAGER", "AGENT"})) return true;
  if (text(user, "pin").empty()) return fail(res, 400, "Set your transaction PIN first (Settings, Transaction PIN)."), false;
  const int failed = user.value("pinFailedAttempts", 0);
  if (failed >= 5)
    return fail(res, 403, "Your transaction PIN is locked after too many wrong attempts. Ask your administrator to reset it."), false;
  const std::string pin = text(in, "pin");
  if (pin.empty()) return fail(res, 400, "Transaction PIN is required"), false;
  if (pin != text(user, "pin")) {
    user["pinFailedAttempts"] = failed + 1;
    // A fifth miss, with failed at 4, leaves 0 and reports the lock; later calls stop at the check
    // above, even with the right PIN.
    const int left = 5 - (failed + 1);
    return fail(res, 400,
                left > 0 ? "Incorrect PIN. " + std::to_string(left) + (left == 1 ? " attempt" : " attempts") + " left."
                         : "Incorrect PIN. Your transaction PIN is now locked."),
           false;
  }
  user["pinFailedAttempts"] = 0;
  return true;
}
