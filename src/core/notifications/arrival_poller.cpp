#include "arrival_poller.h"

const Provider<ArrivalPoller> arrivalPollerProvider{
    "arrivalPollerProvider", [](ProviderContainer &c) { return std::make_unique<ArrivalPoller>(c); }};

ArrivalPoller::ArrivalPoller(ProviderContainer &container, QObject *parent) : QObject(parent), m_container(container) {}

ArrivalPoller::~ArrivalPoller() { stop(); }

void ArrivalPoller::start() {
  if (m_polling) return;
  m_polling = true;
}

void ArrivalPoller::stop() { m_polling = false; }
