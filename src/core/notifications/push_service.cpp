/*
 * The push service is made without reading anything else from the container.
 */
#include "core/notifications/push_service.h"

const Provider<PushService> pushServiceProvider{"pushServiceProvider", [](ProviderContainer &) { return std::make_unique<PushService>(); }};

#include "moc_push_service.cpp"
