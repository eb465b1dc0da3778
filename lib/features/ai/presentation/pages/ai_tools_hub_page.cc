/*
 * Builds the hub from one provider read, keyed by the farm asked for, and the pack section from
 * two more. The farm asked for may be empty, in which case the data names the farm that was
 * selected, and routes, picker and refresh go by that one. Picking a farm or refreshing a farm the
 * hub chose itself changes the key, which makes build watch another read. Tiles push routes made
 * from the selected farm and the tool's path.
 */
#include "features/ai/presentation/pages/ai_tools_hub_page.h"

#include "core/network/format_api_error.h"
#include "features/ai/data/ai_tools_hub_service.h"
#include "features/ai/locations/ai_locations.h"
#include "features/ai/presentation/providers/ai_tool_reads.h"
#include "features/ai/presentation/widgets/ai_pack_actions.h"
#include "features/ai/presentation/widgets/ai_pack_tile.h"
#include "features/ai/presentation/widgets/ai_page_ui.h"
#include "platform/routing/router.h"
#include "platform/state/reload_and_wait.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"

namespace hub::ai {
namespace {

using namespace engine;

// One tile of the grid; path is the last part of the tool's location, so it has to match a route
// the router knows.
struct Tool {
  const char* label;
  const char* icon;
  Color color;
  const char* path;
};

// The grid shows the tools in this order.
constexpr Tool kTools[] = {
    {"Insights", "insights", 0xFF8E24AA, "insights"}, {"Ask my farm", "question_answer", 0xFF3949AB, "ask"},
    {"Forecast", "timeline", 0xFF1E88E5, "forecast"}, {"Briefing", "wb_sunny", 0xFFF9A825, "briefing"},
    {"Copilot", "psychology", 0xFF00897B, "copilot"}, {"Health scan", "biotech", 0xFFC62828, "health-scan"},
};

class AIToolsHubPageState final : public AiPackActionsState<AIToolsHubPage> {
 public:
  // The page's farm is taken over once as a starting value; after that the picker and the refresh
  // set asked_.
  void initState() override { asked_ = widget().farmId; }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    auto* ctx = &context;
    // A retried read shows the spinner again; a refreshed one keeps the hub.
    auto hub = ref.watch(aiToolsHubProvider(asked_));
    // Loading together with an error means a retry after a failure, which is replaced by a plain
    // loading value. Loading without an error passes unchanged, so data already there can stay on
    // screen.
    if (hub.isLoading() && hub.hasError()) hub = platform::AsyncValue<AiToolsHubData>::loading();
    Node body = widgets::asyncValueView(hub,
                                        {.loadingMessage = "Loading AI tools…",
                                         .onRetry = [this] { this->ref().invalidate(aiToolsHubProvider(asked_)); },
                                         .errorText = [](std::exception_ptr e) -> std::string {
                                           // An exception_ptr can't be inspected directly, so it
                                           // is thrown again to learn its type. The hub's own
                                           // error carries text meant for the user and is shown as
                                           // it is; anything else goes through the shared
                                           // formatter.
                                           try {
                                             std::rethrow_exception(e);
                                           } catch (const AiToolsHubError& own) {
                                             return own.what();
                                           } catch (...) {
                                             return formatApiError(e);
                                           }
                                         },
                                         .errorIcon = "error"},
                                        [&](const AiToolsHubData& data) { return content(context, ref, data); });
    return Scaffold({.appBar = AppBar({.titleText = "AI Tools",
                                       .leading = widgets::appBarBackButton(context, "/home"),
                                       .actions = {IconButton({.onPressed = [ctx] { push(*ctx, "/ai-tools/packs"); },
                                                               .icon = "settings",
                                                               .tooltip = "Manage AI packs"})}}),
                     .body = std::move(body)});
  }

 private:
  // Takes the location by value so that it can be moved into the router's task. The task is
  // detached because a tap handler doesn't wait for the pushed page.
  static void push(BuildContext& context, std::string location) {
    detach(platform::Router::of(context).pushAny(std::move(location)));
  }

  std::string farmRoute(std::int64_t farmId, const char* tool) const { return farmToolLocation(farmId, tool); }

  Node content(BuildContext& context, platform::WidgetRef& ref, const AiToolsHubData& data) {
    auto* ctx = &context;
    std::vector<Node> children;
    // With a single farm there is nothing to pick. The picker's value is the selected farm of the
    // data, not asked_, which may be empty.
    if (data.farms.size() >= 2)
      children.push_back(
          DropdownOf<std::int64_t>({.items = data.farms,
                                    .value = data.selectedFarmId,
                                    .onChanged = [this](std::int64_t id) { setState([&] { asked_ = id; }); },
                                    .label = "Farm"}));
    if (data.offlineFromCache)
      children.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
          .child = Row({.spacing = 12}, {Icon("cloud_off"), Expanded(Text(kAiToolsOfflineText))}),
          .padding = EdgeInsets::all(12)}));
    children.push_back(make<AiDataStatusBar>(data.context.distinctLogDays, data.context.lastCacheAt));
    children.push_back(make<widgets::SectionHeader>(
        widgets::SectionHeaderProps{.title = "Core tools (offline)", .icon = "offline_bolt"}));
    std::vector<Node> tiles;
    for (const auto& tool : kTools) {
      // Farm 7 and the path "ask" give "/ai-tools/farms/7/ask". The string is built now and copied
      // into the tap handler, so a tap opens the tool for the farm this tile was drawn for.
      const std::string route = farmRoute(data.selectedFarmId, tool.path);
      tiles.push_back(make<AiToolGridTile>(AiToolGridTileProps{
          .label = tool.label, .icon = tool.icon, .color = tool.color, .onTap = [ctx, route] { push(*ctx, route); }}));
    }
    children.push_back(Grid({.crossAxisCount = widgets::Breakpoints::gridCrossAxisCount(context),
                             .childAspectRatio = 0.95,
                             .mainAxisSpacing = 8,
                             .crossAxisSpacing = 8},
                            std::move(tiles)));
    children.push_back(
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Downloadable packs", .icon = "download"}));
    children.push_back(packs(context, ref, data.selectedFarmId));
    // The farm on screen is captured by value, because asked_ alone can't tell the refresh which
    // farm the hub chose.
    return aiPageBody(std::move(children), [this, shown = data.selectedFarmId] { return refresh(shown); });
  }

  // The pack section has its own async view inside the hub's content, so a manifest that fails to
  // load replaces this section with an error and leaves the tools above usable. Its retry
  // invalidates the manifest alone, not the hub's read.
  Node packs(BuildContext& context, platform::WidgetRef& ref, std::int64_t farmId) {
    auto* ctx = &context;
    const auto states = ref.watch(aiPackStatesProvider);
    return widgets::asyncValueView(
        ref.watch(aiPackManifestProvider),
        {.loadingMessage = "Loading packs…",
         .onRetry = [this] { this->ref().invalidate(aiPackManifestProvider); },
         .errorText = [](std::exception_ptr) { return std::string("Could not load pack manifest"); },
         .errorIcon = "error"},
        [&](const AIPackManifest& manifest) {
          std::vector<Node> tiles;
          for (const auto& entry : manifest.packs) {
            auto state = stateOf(states, entry.packId);
            // Stays empty unless the pack belongs to a tool with a page: copilot packs open the
            // copilot, and the basic health vision pack opens the health scan, both for the
            // selected farm.
            Callback onOpen;
            if (AIPackDefinitions::isCopilotPack(entry.packId))
              onOpen = [ctx, r = farmRoute(farmId, "copilot")] { push(*ctx, r); };
            else if (entry.packId == AIPackDefinitions::kHealthVisionBasic)
              onOpen = [ctx, r = farmRoute(farmId, "health-scan")] { push(*ctx, r); };
            tiles.push_back(
                make<AiPackTile>(AiPackTileProps{.entry = entry,
                                                 .state = state,
                                                 .onInstall = [this, entry] { return install(entry, true); },
                                                 .onDelete = [this, id = entry.packId] { return remove(id); },
                                                 .onOpen = onOpen}));
          }
          return Column({.crossAxis = CrossAxisAlignment::Stretch}, std::move(tiles));
        });
  }

  // A refresh reads the farm shown again, also one the hub chose itself.
  Task<void> refresh(std::int64_t shown) {
    // An empty asked_ never equals a farm id, so this branch runs when the farm shown was asked
    // for by id. The key stays the same, and its provider is reloaded in place.
    if (asked_ == shown) {
      auto reloading = platform::reloadAndWait(&ref().container(), aiToolsHubProvider(asked_));
      co_await reloading;
      co_return;
    }
    // Example: the page opened without a farm and the hub chose 7. asked_ goes from empty to 7,
    // build then watches the provider for 7, and the refresh waits for that same provider.
    setState([&] { asked_ = shown; });
    try {
      // Waiting keeps the refresh running until the farm's value or its error is there.
      auto reading = platform::awaitValue(&ref().container(), aiToolsHubProvider(asked_));
      co_await reading;
    } catch (...) {
      // The hub's error view says why.
    }
  }

  // The farm asked for (none: the first of the list); its read is the hub's
  // provider, so a farm picked while another's read runs is what shows.
  std::optional<std::int64_t> asked_;
};

}  // namespace

std::unique_ptr<StateBase> AIToolsHubPage::createState() const { return std::make_unique<AIToolsHubPageState>(); }

}  // namespace hub::ai
