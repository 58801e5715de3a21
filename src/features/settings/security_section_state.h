#pragma once

#include "core/screen/screen_state.h"

#include <QMetaObject>

// The biometric-unlock switch of the settings page. It shows only where biometrics are
// supported, which the desktop never is, so the section takes no space.
class SecuritySectionState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool supported READ supported NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
public:
  explicit SecuritySectionState(QObject *parent = nullptr) : ScreenState(parent) {}

  bool supported() const { return m_supported; }
  bool busy() const { return m_busy; }
  bool enabled();

  // Turning on asks again whether biometrics are there and refuses without them.
  Q_INVOKABLE void toggle(bool on);

  void componentComplete() override { attach(); }
  // Tests without QML.
  void attach();

Q_SIGNALS:
  void changed();

private:
  QCoro::Task<> askSupport();
  QCoro::Task<> turnOn();

  bool m_attached = false;
  bool m_supported = false;
  bool m_busy = false;
};
