/*
 * Connects the component tree to provider containers. ProviderScopeState picks the container and
 * wraps the child in a ContainerData, which containerOf looks up from below; a WidgetRef takes its
 * container from there on first use. During a consumer's build, beginBuild and endBuild bracket
 * the watch and listen calls, and the two sets filled in between decide which subscriptions
 * survive.
 */
#include "platform/state/ui/provider_scope.h"

#include <stdexcept>

#include "platform/state/ui/consumer.h"

namespace platform {
namespace {

// What the tree below reads.
class ContainerData final : public engine::InheritedComponent {
 public:
  ContainerData(ProviderContainer* container, engine::Node child)
      : engine::InheritedComponent(std::move(child)), container(container) {}
  ProviderContainer* container;
  bool updateShouldNotify(const engine::InheritedComponent& old) const override {
    return static_cast<const ContainerData&>(old).container != container;
  }
};

class ProviderScopeState final : public engine::State<ProviderScope> {
 public:
  void initState() override {
    if (!widget().container) owned_ = std::make_unique<ProviderContainer>(widget().overrides);
  }
  engine::Node build(engine::BuildContext&) override {
    ProviderContainer* container = widget().container ? widget().container : owned_.get();
    if (!container) {  // switched from an external container to none
      owned_ = std::make_unique<ProviderContainer>(widget().overrides);
      container = owned_.get();
    }
    return engine::Node(std::make_shared<const ContainerData>(container, widget().child));
  }
  void dispose() override { owned_.reset(); }

 private:
  // Once created it is kept until dispose(), even while the widget supplies an external container.
  // The overrides are read only at creation.
  std::unique_ptr<ProviderContainer> owned_;
};

class ConsumerComponentState final : public ConsumerState<ConsumerComponent> {
 public:
  engine::Node build(engine::BuildContext& context, WidgetRef& ref) override { return widget().build(context, ref); }
};

}  // namespace

std::unique_ptr<engine::StateBase> ProviderScope::createState() const { return std::make_unique<ProviderScopeState>(); }

ProviderContainer& ProviderScope::containerOf(engine::BuildContext& context) {
  auto* data = context.find<ContainerData>();
  if (!data || !data->container) throw std::logic_error("no ProviderScope above this component");
  return *data->container;
}

std::unique_ptr<engine::StateBase> ConsumerComponent::createState() const {
  return std::make_unique<ConsumerComponentState>();
}

ProviderContainer& WidgetRef::container() {
  if (!container_) container_ = &ProviderScope::containerOf(owner_->context());
  return *container_;
}

// Only the per-build sets are cleared; the subscriptions stay, so a provider watched again keeps
// its listener. If one build watches A and B and the next only A, endBuild() erases B's entry, and
// destroying its Subscription cancels it.
void WidgetRef::beginBuild() {
  building_ = true;
  watchedThisBuild_.clear();
  listenedThisBuild_.clear();
}

void WidgetRef::endBuild() {
  building_ = false;
  // Drop what this build no longer uses (which may free auto-dispose providers).
  std::erase_if(watched_, [&](const auto& entry) { return !watchedThisBuild_.count(entry.first); });
  std::erase_if(listened_, [&](const auto& entry) { return !listenedThisBuild_.count(entry.first); });
}

// The member maps are emptied before the locals cancel their subscriptions at scope exit, so code
// run by a cancellation finds no entries here.
void WidgetRef::release() {
  auto watched = std::move(watched_);
  auto listened = std::move(listened_);
  watched_.clear();
  listened_.clear();
}

}  // namespace platform
