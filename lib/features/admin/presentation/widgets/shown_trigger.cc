/*
 * Runs the `onShown` callback from the state's initState, so rebuilding with the same state only
 * returns `child` again; an empty callback is skipped.
 */
#include "features/admin/presentation/widgets/shown_trigger.h"

namespace hub::admin {
namespace {

class ShownTriggerState final : public engine::State<ShownTrigger> {
 public:
  void initState() override {
    if (widget().onShown) widget().onShown();
  }
  engine::Node build(engine::BuildContext&) override { return widget().child; }
};

}  // namespace

std::unique_ptr<engine::StateBase> ShownTrigger::createState() const { return std::make_unique<ShownTriggerState>(); }

}  // namespace hub::admin
