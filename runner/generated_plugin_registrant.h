#pragma once

#include "engine/embed/plugin_registry.h"

// Registers the native plug-ins with the engine view, in a fixed order.
void fl_register_plugins(QhPluginRegistry* registry);
