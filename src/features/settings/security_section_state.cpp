#include "security_section_state.h"

#include "biometric_service.h"
#include "snack_bar_service.h"

void SecuritySectionState::attach() {
  if (m_attached) return;
  m_attached = true;
  if (!container().read(biometricServiceProvider).isSupported()) return;
  m_supported = true;
  // the stored switch is read only where it can be shown
  connect(&container().read(biometricEnabledProvider), &BiometricSettingsNotifier::enabledChanged, this, &SecuritySectionState::changed);
  Q_EMIT changed();
}

bool SecuritySectionState::enabled() { return m_supported && container().read(biometricEnabledProvider).enabled(); }

void SecuritySectionState::toggle(bool on) {
  BiometricSettingsNotifier &setting = container().read(biometricEnabledProvider);
  if (!on) {
    start(setting.setEnabled(false));
    return;
  }
  m_busy = true;
  Q_EMIT changed();
  const bool supported = container().read(biometricServiceProvider).isSupported();
  m_busy = false;
  Q_EMIT changed();
  if (!supported) {
    container().read(snackBarProvider).show(QStringLiteral("Could not verify — biometric unlock was not enabled"));
    return;
  }
  start(setting.setEnabled(true));
}
