#pragma once

#include "app_config.h"
#include "clock.h"
#include "provider_container.h"

extern const Provider<AppConfig> appConfigProvider;
extern const Provider<Clock> clockProvider;
