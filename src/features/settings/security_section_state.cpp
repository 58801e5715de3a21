/*
 * Drives the biometric unlock switch. Support is asked once on attaching, and until the answer is
 * yes the switch reads as off and does not follow the stored setting. Turning it on asks for
 * support again before the setting is written.
 */
#include "features/settings/security_section_state.h"

#include "core/auth/biometric_service.h"
#include "core/screen/snack_bar_service.h"

#include <QPointer>

void SecuritySectionState::attach() {
  if (m_attached) return;
  m_attached = true;
  start(askSupport());
}

QCoro::Task<> SecuritySectionState::askSupport() {
  QPointer<SecuritySectionState> self(this);
  const bool supported = co_await container().read(biometricServiceProvider).isSupported();
  if (!self || !supported) co_return;
  m_supported = true;
  // the stored switch is read only where it can be shown
  connect(&container().read(biometricEnabledProvider), &BiometricSettingsNotifier::enabledChanged, this, &SecuritySectionState::changed);
  Q_EMIT changed();
}

bool SecuritySectionState::enabled() { return m_supported && container().read(biometricEnabledProvider).enabled(); }

// Turning off needs no support check and leaves busy alone; only turning on has a wait to show.
void SecuritySectionState::toggle(bool on) {
  BiometricSettingsNotifier &setting = container().read(biometricEnabledProvider);
  if (!on) {
    start(setting.setEnabled(false));
    return;
  }
  m_busy = true;
  Q_EMIT changed();
  start(turnOn());
}

// The container is fetched before the wait, so a supported device still gets the setting turned on
// if this object is gone by then. Only the busy flag and the message depend on self.
QCoro::Task<> SecuritySectionState::turnOn() {
  QPointer<SecuritySectionState> self(this);
  ProviderContainer &c = container();
  const bool supported = co_await c.read(biometricServiceProvider).isSupported();
  if (self) {
    m_busy = false;
    Q_EMIT changed();
  }
  if (!supported) {
    if (self) c.read(snackBarProvider).show(QStringLiteral("Could not verify — biometric unlock was not enabled"));
    co_return;
  }
  co_await c.read(biometricEnabledProvider).setEnabled(true);
}

#include "moc_security_section_state.cpp"
