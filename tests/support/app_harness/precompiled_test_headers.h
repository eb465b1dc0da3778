#pragma once

// Compiled once and loaded into every source of the test programs over the
// app's core (cmake/QuorvelModules.cmake). Only headers that change seldom and
// that nearly every such test reads: a change here rebuilds every test.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/async/main_loop.h"
#include "engine/ui/ui.h"
#include "platform/routing/router.h"
#include "platform/state/provider_container.h"
#include "tests/support/app_harness/app_harness.h"
#include "tests/support/fake_backend.h"
