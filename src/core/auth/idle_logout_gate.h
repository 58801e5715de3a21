#pragma once

#include "core/auth/app_user.h"
#include "core/auth/auth_state.h"
#include "core/auth/session_activity.h"
#include "core/utils/app_config.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <optional>

class ProviderContainer;

// The application's life-cycle as the gate sees it.
enum class AppLifecycle { resumed, inactive, hidden, paused, detached };

// Signs the user out after a spell without pointer, wheel or key activity or a long stay in the background,
// and hides the window's content while it is out of use. IdleLogoutGate.qml lays it out.
class IdleLogoutGateState : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)
  Q_PROPERTY(bool covered READ covered NOTIFY coveredChanged)
public:
  explicit IdleLogoutGateState(QObject *parent = nullptr);
  ~IdleLogoutGateState() override;

  // Tests hand their own container; in the app it is the engine's.
  void setContainer(ProviderContainer *c) { m_container = c; }

  QWindow *window() const { return m_window; }
  // Watches the window's pointer and key events (letting every one through) and its visibility and focus.
  void setWindow(QWindow *window);
  bool covered() const { return m_covered; }
  bool timerRunning() const { return m_idle.isActive(); }
  int timerRemainingMs() const { return m_idle.remainingTime(); }

  // The desktop window's states: losing focus is inactive, minimised or hidden is paused,
  // visible and focused again is resumed. A window that never had focus is not covered.
  void windowStateChanged(QWindow::Visibility visibility, bool active);
  void lifecycleChanged(AppLifecycle state);
  // A pointer going down or moving while down, a key press or the wheel.
  void pointerActivity() { resetTimer(); }

  void classBegin() override;
  void componentComplete() override;

Q_SIGNALS:
  void windowChanged();
  void coveredChanged();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  ProviderContainer &container();
  void resetTimer() { startTimer(Arm::activity); }
  enum class Arm {
    activity,  // the user did something now: it is recorded, and the whole limit follows
    fromLast,  // what is left of the limit since the last recorded activity
    full,      // the whole limit, nothing recorded
  };
  void startTimer(Arm arm);
  void onIdle();
  void setCovered(bool covered);
  void followWindow();

  ProviderContainer *m_container = nullptr;
  QPointer<QWindow> m_window;
  QTimer m_idle;
  std::optional<std::chrono::steady_clock::time_point> m_backgroundSince;
  bool m_covered = false;
  AppLifecycle m_lifecycle = AppLifecycle::resumed;
  bool m_everActive = false;
  bool m_everShown = false;
  AuthStatus m_lastStatus = AuthStatus::unknown;
};
