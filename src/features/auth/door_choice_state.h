#pragma once

#include "core/screen/screen_state.h"

#include <QString>
#include <QVariantList>

// The two door cards of the sign-in and sign-up choice pages and where each link leads.
class DoorChoiceState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  // "signIn" (the page at "/login") or "signUp" (the page at "/signup")
  Q_PROPERTY(QString purpose READ purpose WRITE setPurpose NOTIFY purposeChanged)
  // {icon, title, subtitle, door, color, route} per card, top to bottom
  Q_PROPERTY(QVariantList cards READ cards NOTIFY purposeChanged)
public:
  explicit DoorChoiceState(QObject *parent = nullptr);

  QString purpose() const { return m_purpose; }
  void setPurpose(const QString &purpose);
  QVariantList cards() const;

  // Opens the card's page on top of this one.
  Q_INVOKABLE void choose(int index);
  Q_INVOKABLE void openSignUp();
  Q_INVOKABLE void openGetInTouch();
  // To "/login" with nothing left beneath it.
  Q_INVOKABLE void openSignIn();

Q_SIGNALS:
  void purposeChanged();

private:
  bool signingUp() const { return m_purpose == QLatin1String("signUp"); }

  QString m_purpose = QStringLiteral("signIn");
};
