#pragma once

#include "core/di/provider_container.h"

#include <qcoro/qcorotask.h>

#include <QObject>

#include <chrono>

// The desktop offers no biometric check, so every biometric path stays closed.
class BiometricService {
public:
  explicit BiometricService(std::chrono::milliseconds answerAfter = std::chrono::milliseconds(0)) : m_answerAfter(answerAfter) {}
  virtual ~BiometricService() = default;

  // Whether biometric unlock is available; never on this desktop. The answer comes after the
  // short pause a platform's check takes, so an unlock attempt visibly runs before it fails.
  virtual QCoro::Task<bool> isSupported();

private:
  std::chrono::milliseconds m_answerAfter;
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
