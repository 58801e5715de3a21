/*
 * Declares the shared providers, whose addresses are the keys a container finds their objects by.
 */
#pragma once

#include "core/di/provider_container.h"
#include "core/utils/app_config.h"
#include "core/utils/clock.h"

extern const Provider<AppConfig> appConfigProvider;
extern const Provider<Clock> clockProvider;
