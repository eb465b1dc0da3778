#pragma once
// The start-up sequence of the entry point, each step awaited before the
// next: on-device model runtime, push messaging (allowed to fail), server
// address, then the root object inside the one provider container.

#include <functional>

#include "engine/async/task.h"
#include "engine/ui/node.h"

namespace platform {
class ProviderContainer;
}

namespace hub {

// `runApp` shows the finished tree (the view's mounting in the program, a
// tester in tests). The container lives as long as the process.
engine::Task<void> runStartUp(std::function<void(engine::Node)> runApp);

// The container made by runStartUp (null before it has run).
platform::ProviderContainer* appContainer();

}  // namespace hub
