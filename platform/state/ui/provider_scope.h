#pragma once
// ProviderScope: hands a ProviderContainer down the component tree. It owns a
// container (with optional overrides, for tests) or shows an existing one.
// ProviderScope::containerOf(context) finds it from anywhere below.

#include <memory>
#include <vector>

#include "engine/ui/component.h"
#include "platform/state/provider_container.h"

namespace platform {

class ProviderScope final : public engine::StatefulComponent {
 public:
  explicit ProviderScope(engine::Node child, std::vector<ProviderOverride> overrides = {})
      : child(std::move(child)), overrides(std::move(overrides)) {}
  ProviderScope(ProviderContainer& container, engine::Node child) : child(std::move(child)), container(&container) {}

  engine::Node child;
  std::vector<ProviderOverride> overrides;
  ProviderContainer* container = nullptr;  // not owned

  std::unique_ptr<engine::StateBase> createState() const override;

  // The nearest scope's container; std::logic_error when there is none.
  static ProviderContainer& containerOf(engine::BuildContext& context);
};

}  // namespace platform
