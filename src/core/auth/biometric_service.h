#pragma once

#include "provider_container.h"

#include <qcoro/qcorotask.h>

#include <QObject>

// The desktop offers no biometric check, so every biometric path stays closed.
class BiometricService {
public:
  bool isSupported() const { return false; }
};

// The biometric switch as stored on the machine; false until the stored value has been read.
class BiometricSettingsNotifier : public QObject {
  Q_OBJECT
public:
  explicit BiometricSettingsNotifier(ProviderContainer &container, QObject *parent = nullptr);
  bool enabled() const { return m_enabled; }
  QCoro::Task<> setEnabled(bool enabled);

Q_SIGNALS:
  void enabledChanged();

private:
  QCoro::Task<> load();
  void set(bool v);

  ProviderContainer &m_container;
  bool m_enabled = false;
};

extern const Provider<BiometricService> biometricServiceProvider;
extern const Provider<BiometricSettingsNotifier> biometricEnabledProvider;
