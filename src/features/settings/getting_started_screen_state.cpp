/*
 * Supplies the guide's fixed texts and records that the user has finished it. Both lists are built
 * from literals on each call and depend on no state of the object. Finishing writes the seen mark
 * first and goes to the dashboard afterwards. That order matters because FirstRunGuide reads the
 * mark when a dashboard page is made for an administrator, and would send them back to the guide
 * if it were not stored yet.
 */
#include "features/settings/getting_started_screen_state.h"

#include "core/auth/auth_notifier.h"
#include "core/auth/secure_storage_service.h"
#include "core/router/router.h"

#include <QPointer>

namespace {

// Holds plain pointers to string literals, which live as long as the program. steps() reads the
// icon as Latin-1 but the title and body as UTF-8, so text such as a long dash belongs only in
// those two.
struct Step {
  const char *title;
  const char *icon;
  const char *body;
};

// The order here is the order shown. Numbers come from the position, so inserting an entry
// renumbers those after it, and no text should refer to another step by number.
const Step guideSteps[] = {
    {"Create your branches", "store",
     "Go to Branches and add each physical location your business operates from. Every transfer is sent from one "
     "branch and received at another."},
    {"Add a Manager to each branch", "person_add",
     "Go to Agents to create staff accounts. Assign one Manager per branch — the Manager runs day-to-day operations "
     "there: recording cash supply and expenses, and sending/verifying transfers. Add Agents under the same branch for "
     "staff who should only send and receive transfers, nothing else."},
    {"Set each branch's opening balance", "account_balance_wallet",
     "On the Branches screen, set the starting cash balance for each branch this month. This is the only cash entry "
     "that stays with you as the owner — everything after that (supply and expenses) is recorded by the branch Manager."},
    {"How a transfer works", "swap_horiz",
     "A Manager or Agent creates a transfer, marks it Sent, and the receiving branch verifies and releases the funds to "
     "the recipient."},
    {"Print receipts", "print",
     "From a completed transfer, print a receipt on a connected thermal printer (Bluetooth or USB) to hand to the "
     "sender or recipient — builds customer trust."},
    {"Link businesses and collect their payments", "storefront",
     "A Manager or Agent goes to Merchants and enters a business's Pay ID to register them with your agency, setting a "
     "commission rate if you charge one. From then on, staff use Collect Payment to take cash for that business at the "
     "counter and print the customer a ticket or receipt."},
    {"Pay out a business's withdrawal", "payments",
     "When a linked business requests a withdrawal, they get a one-time code. A Manager or Agent enters it under Redeem "
     "Withdrawal, picks which branch is paying it out, and the request is settled."},
    {"Chat with your team and businesses", "chat",
     "Use Chat to message other staff in your organization, or a business you're linked with, directly — no phone "
     "calls needed to sort out a payment or withdrawal."},
    {"Keep an eye on things", "insights",
     "Use Reports for volume and revenue across branches, and Audit Log to see every action taken by your staff."},
};

}  // namespace

QList<GuideStep> GettingStartedScreenState::steps() {
  QList<GuideStep> out;
  // Taken from the array itself, so adding or removing a step needs no change in the loop or in
  // the last mark.
  const int n = int(std::size(guideSteps));
  for (int i = 0; i < n; ++i) {
    const Step &s = guideSteps[i];
    // Numbers start at 1: with nine steps, i = 0 gives number 1, and i = 8 gives number 9 and is
    // the only one with last set.
    out << GuideStep{.number = i + 1,
                     .title = QString::fromUtf8(s.title),
                     .icon = QString::fromLatin1(s.icon),
                     .body = QString::fromUtf8(s.body),
                     .last = i == n - 1};
  }
  return out;
}

QList<GuidePermission> GettingStartedScreenState::permissions() {
  // Converts one row of literals, with the same split as the steps: role and text as UTF-8, tone
  // and icon as Latin-1.
  auto row = [](const char *role, const char *tone, const char *icon, const char *text) {
    return GuidePermission{.role = QString::fromUtf8(role),
                           .tone = QString::fromLatin1(tone),
                           .icon = QString::fromLatin1(icon),
                           .text = QString::fromUtf8(text)};
  };
  return {
      row("You (Admin)", "purple", "admin_panel_settings", "Create/manage branches, staff, opening balances, view all reports & audit log"),
      row("Manager", "blue", "manage_accounts",
          "Run their branch: send/verify transfers, record cash supply & expenses, manage that branch's agents, "
          "link/manage businesses, collect their payments and redeem their withdrawals"),
      row("Agent", "teal", "badge", "Send and verify transfers, collect business payments, and redeem business withdrawals")};
}

void GettingStartedScreenState::finish() { start(finishTask()); }

// The page may be closed while the mark is being written, so self is tested before the navigation.
// A user who has already left is then not pulled to the dashboard.
QCoro::Task<> GettingStartedScreenState::finishTask() {
  QPointer<GettingStartedScreenState> self(this);
  ProviderContainer &c = container();
  const AuthState &s = c.read(authProvider).state();
  // With nobody signed in there is no id to store the mark under, so the write is skipped and the
  // navigation follows at once. The state reference is not used again after the wait.
  if (s.signedIn()) co_await c.read(secureStorageProvider).writeGuideSeen(s.user->id);
  if (self) c.read(routerProvider).go(QStringLiteral("/dashboard"));
}

#include "moc_getting_started_screen_state.cpp"
