#pragma once

#include "core/di/provider_container.h"

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QSet>
#include <QString>

class AuthNotifier;
class Router;

// Sends an administrator who has not finished the first-run guide on this machine from the
// dashboard to the guide, each time a dashboard page is made for them. Lives for the run;
// the application reads it once at start. The dashboard page itself does not ask again.
class FirstRunGuide : public QObject {
  Q_OBJECT
public:
  explicit FirstRunGuide(ProviderContainer &container, QObject *parent = nullptr);

  static constexpr const char *guideLocation = "/getting-started";

private:
  void follow();
  QCoro::Task<> check(QString userId, QString pageKey);
  QSet<QString> dashboardKeys() const;

  ProviderContainer &m_container;
  Router &m_router;
  AuthNotifier &m_auth;
  // the dashboard pages already made for the signed-in user
  QSet<QString> m_known;
};

extern const Provider<FirstRunGuide> firstRunGuideProvider;
