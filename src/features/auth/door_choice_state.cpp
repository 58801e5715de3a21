/*
 * Builds the two door cards for the sign-in or sign-up page and routes the user's pick. The
 * purpose string selects both the card texts and the route prefix, so changing it announces new
 * cards. choose() rebuilds the cards and pushes the route stored in the chosen one, which keeps
 * what is shown and where it leads in one place.
 */
#include "features/auth/door_choice_state.h"

#include "core/di/provider_container.h"
#include "core/router/router.h"
#include "features/auth/door_style.h"

DoorChoiceState::DoorChoiceState(QObject *parent) : ScreenState(parent) {}

void DoorChoiceState::setPurpose(const QString &purpose) {
  if (m_purpose == purpose) return;
  m_purpose = purpose;
  Q_EMIT purposeChanged();
}

QVariantList DoorChoiceState::cards() const {
  const QString base = signingUp() ? QStringLiteral("/signup/") : QStringLiteral("/login/");
  // Colour and route both come from the door name: "shop" while signing up gives DoorStyle's shop
  // colour and "/signup/shop". Title and subtitle go through fromUtf8, so they may hold non-ASCII
  // text.
  auto card = [&](const char *door, const char *icon, const char *title, const char *subtitle) {
    const QString d = QString::fromLatin1(door);
    return QVariantMap{{QStringLiteral("icon"), QString::fromLatin1(icon)},       {QStringLiteral("title"), QString::fromUtf8(title)},
                       {QStringLiteral("subtitle"), QString::fromUtf8(subtitle)}, {QStringLiteral("door"), d},
                       {QStringLiteral("color"), DoorStyle::colorOf(d)},          {QStringLiteral("route"), base + d}};
  };
  if (signingUp())
    return {card("business", "apartment", "Money Transfer Agency", "Run branches, agents and send/receive transfers."),
            card("shop", "storefront", "Personal or Business", "Get a Pay ID and accept payments through any Money Transfer Agency.")};
  return {card("business", "apartment", "Money Transfer Agency", "Admin, Manager or Agent login."),
          card("shop", "storefront", "Personal or Business", "Sign in to your Pay ID account.")};
}

void DoorChoiceState::choose(int index) {
  const QVariantList all = cards();
  // With two cards, an index of -1 or 2 does nothing.
  if (index < 0 || index >= all.size()) return;
  container().read(routerProvider).pushRoute(all[index].toMap().value(QStringLiteral("route")).toString());
}

void DoorChoiceState::openSignUp() { container().read(routerProvider).pushRoute(QStringLiteral("/signup")); }

void DoorChoiceState::openGetInTouch() { container().read(routerProvider).pushRoute(QStringLiteral("/get-in-touch")); }

void DoorChoiceState::openSignIn() { container().read(routerProvider).go(QStringLiteral("/login")); }

#include "moc_door_choice_state.cpp"
