#pragma once

// Compiled once and loaded into every source of the app's core
// (lib/CMakeLists.txt). Only headers that change seldom and that most sources
// read: a change here rebuilds the whole core.

#include <glib.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "platform/json/json_values.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
