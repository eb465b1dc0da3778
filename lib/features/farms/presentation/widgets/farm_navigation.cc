/*
 * Builds the farm chips and carries out the trip to a farm-scoped page. The strip narrows its
 * farms to those with an id and hands a tapped id to its callback. The coroutine first awaits the
 * farm list, then branches on the number of choices: none leads to the farm list, one goes
 * straight to its page, more open a dialog whose popped id decides the route.
 */
#include "features/farms/presentation/widgets/farm_navigation.h"

#include "features/farms/data/farm_list_service.h"
#include "platform/routing/router.h"
#include "platform/state/ui/widget_ref.h"

namespace hub::farms {

using namespace engine;

// The chips are built as they scroll into view: a strip of two thousand
// farms builds a screenful.
Node FarmSwitcherStrip::build(BuildContext&) const {
  // With fewer than two farms there is nothing to switch to, so the strip takes no space.
  if (farms.size() < 2) return SizedBox(0, 0);
  // Shared because the item builder runs after this method has returned; copies of the builder
  // then share one list.
  auto shown = std::make_shared<std::vector<FarmChoice>>();
  for (const FarmChoice& farm : farms)
    if (farm.id) shown->push_back(farm);
  return ListBuilder({.axis = Axis::Horizontal,
                      .itemCount = int(shown->size()),
                      .itemBuilder =
                          [shown, select = onSelect, current = currentFarmId](BuildContext&, int i) {
                            const FarmChoice& farm = (*shown)[std::size_t(i)];
                            return Chip({.variant = ChipVariant::Filter,
                                         .label = farm.label,
                                         .selected = current == farm.id,
                                         .onSelected = [select, farmId = *farm.id](bool) {
                                           // The chip's new state is ignored, so tapping the
                                           // selected farm reports its id again.
                                           if (select) select(farmId);
                                         }});
                          },
                      .separatorBuilder = [](BuildContext&, int) { return SizedBox(8, 0); }});
}

Task<void> openFarmScopedRoute(StateBase& caller, platform::WidgetRef& ref,
                               std::function<std::string(std::int64_t)> pathForFarm) {
  std::vector<std::pair<std::int64_t, std::string>> choices;
  bool failed = false;
  try {
    auto service = ref.read(farmListServiceProvider);
    auto request = service->openableServerFarms();
    for (const auto& farm : co_await request) choices.emplace_back(*farm.id, farm.label);
  } catch (...) {
    // Only noted here, so the message and the navigation run outside the try block.
    failed = true;
  }
  BuildContext& context = caller.context();
  auto& router = platform::Router::of(context);
  if (failed) {
    showFloatingMessage(context, {.text = "Could not load farms. Try again from the Farms tab."});
    detach(router.pushAny("/farms"));
    co_return;
  }
  // A list of farms none of which can be opened is no better than none.
  if (choices.empty()) {
    showFloatingMessage(context, {.text = "Add a farm first to use this feature."});
    detach(router.pushAny("/farms"));
    co_return;
  }
  if (choices.size() == 1) {
    detach(router.pushAny(pathForFarm(choices.front().first)));
    co_return;
  }
  // The choices are captured by value, so the dialog's builder doesn't depend on this coroutine's
  // locals.
  auto choosing = showDialog<std::int64_t>(context, [choices](BuildContext& dialog) {
    std::vector<Node> options;
    for (const auto& [id, name] : choices)
      options.push_back(
          ListTile({.title = Text(name), .onTap = [&dialog, farmId = id] { Navigator::of(dialog).pop(farmId); }}));
    return Dialog({.title = Text("Choose a farm"),
                   .content = ScrollView(Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min},
                                                std::move(options)))});
  });
  auto chosen = co_await choosing;
  // A dialog closed without a choice leaves the user on the calling page.
  if (!chosen) co_return;
  // The router is looked up again because the dialog may have been open for a long time.
  detach(platform::Router::of(caller.context()).pushAny(pathForFarm(*chosen)));
}

}  // namespace hub::farms
