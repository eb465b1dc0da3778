/*
 * Rebuilds a builder when the running state of its key flips. The state listens to the tree's
 * shared action-key notifier, and each build records the value it showed, which the listener
 * compares with the current one.
 */
#include "engine/ui/action_key_builder.h"

#include "engine/ui/component_tree.h"

namespace engine {
namespace {

class ActionKeyBuilderState final : public State<ActionKeyBuilder> {
 public:
  void initState() override {
    ChangeNotifier& keys = context().tree().actionKeys();
    keys_ = &keys;
    keysLife_ = keys.lifeToken();
    listener_ = keys.addListener([this] {
      // Other keys start and end too: rebuild only when this one changed.
      if (running() != shownRunning_) setState();
    });
  }
  void dispose() override {
    // The notifier may be gone before this state, so the token is checked before keys_ is touched.
    if (keys_ && keysLife_.alive()) keys_->removeListener(listener_);
  }
  Node build(BuildContext& context) override {
    shownRunning_ = running();
    return widget().builder(context, shownRunning_);
  }

 private:
  bool running() const { return context().tree().actionKeyRunning(widget().key); }

  ChangeNotifier* keys_ = nullptr;
  LifeToken keysLife_;
  ChangeNotifier::ListenerId listener_ = 0;
  bool shownRunning_ = false;
};

}  // namespace

std::unique_ptr<StateBase> ActionKeyBuilder::createState() const { return std::make_unique<ActionKeyBuilderState>(); }

}  // namespace engine
