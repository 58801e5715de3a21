/*
 * Defines how a container makes the configuration, taken from the environment, and the clock, on
 * first read.
 */
#include "core/di/core_providers.h"

const Provider<AppConfig> appConfigProvider{"appConfigProvider",
                                            [](ProviderContainer &) { return std::make_unique<AppConfig>(AppConfig::fromEnvironment()); }};

const Provider<Clock> clockProvider{"clockProvider", [](ProviderContainer &) { return std::make_unique<Clock>(); }};
