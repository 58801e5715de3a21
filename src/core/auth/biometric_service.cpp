/*
 * Answers whether biometrics can be used and keeps the user's biometric setting in step with
 * secure storage. The notifier loads the stored value when it is built and announces later changes
 * through enabledChanged.
 */
#include "core/auth/biometric_service.h"

#include "core/api/uncaught_error.h"
#include "core/auth/secure_storage_service.h"
#include "core/di/core_providers.h"

#include <qcoro/qcorotimer.h>

#include <QPointer>

const Provider<BiometricService> biometricServiceProvider{
    "biometricServiceProvider",
    [](ProviderContainer &c) { return std::make_unique<BiometricService>(c.read(appConfigProvider).timing.biometricCheck); }};

QCoro::Task<bool> BiometricService::isSupported() {
  // A delay of zero or less skips the timer, so the task finishes without suspending.
  if (m_answerAfter.count() > 0) co_await QCoro::sleepFor(m_answerAfter);
  co_return false;
}

const Provider<BiometricSettingsNotifier> biometricEnabledProvider{
    "biometricEnabledProvider", [](ProviderContainer &c) { return std::make_unique<BiometricSettingsNotifier>(c); }};

BiometricSettingsNotifier::BiometricSettingsNotifier(ProviderContainer &container, QObject *parent)
    : QObject(parent), m_container(container) {
  // A constructor cannot await, so the load runs on its own; if it fails, the error is logged and
  // the setting keeps its initial value.
  uncaught::runGuarded(load());
}

void BiometricSettingsNotifier::set(bool v) {
  if (m_enabled == v) return;
  m_enabled = v;
  Q_EMIT enabledChanged();
}

QCoro::Task<> BiometricSettingsNotifier::load() {
  QPointer<BiometricSettingsNotifier> self(this);
  const bool stored = co_await m_container.read(secureStorageProvider).readBiometricEnabled();
  // The notifier may have been destroyed during the wait.
  if (self) set(stored);
}

QCoro::Task<> BiometricSettingsNotifier::setEnabled(bool enabled) {
  QPointer<BiometricSettingsNotifier> self(this);
  // Stored first: if the write throws, the caller gets the error and the value in memory stays as
  // it was.
  co_await m_container.read(secureStorageProvider).writeBiometricEnabled(enabled);
  if (self) set(enabled);
}

#include "moc_biometric_service.cpp"
