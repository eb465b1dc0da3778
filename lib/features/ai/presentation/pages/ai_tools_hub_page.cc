#include "features/ai/presentation/pages/ai_tools_hub_page.h"

#include "core/network/format_api_error.h"
#include "features/ai/data/ai_tools_hub_service.h"
#include "features/ai/locations/ai_locations.h"
#include "features/ai/presentation/widgets/ai_pack_actions.h"
#include "features/ai/presentation/widgets/ai_pack_tile.h"
#include "features/ai/presentation/widgets/ai_page_ui.h"
#include "platform/routing/router.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"

namespace hub::ai {
namespace {

using namespace engine;

struct Tool {
  const char* label;
  const char* icon;
  Color color;
  const char* path;
};

constexpr Tool kTools[] = {
    {"Insights", "insights", 0xFF8E24AA, "insights"}, {"Ask my farm", "question_answer", 0xFF3949AB, "ask"},
    {"Forecast", "timeline", 0xFF1E88E5, "forecast"}, {"Briefing", "wb_sunny", 0xFFF9A825, "briefing"},
    {"Copilot", "psychology", 0xFF00897B, "copilot"}, {"Health scan", "biotech", 0xFFC62828, "health-scan"},
};

class AIToolsHubPageState final : public AiPackActionsState<AIToolsHubPage> {
 public:
  void initState() override {
    selected_ = widget().farmId;
    detach(load());
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    auto* ctx = &context;
    Node body = widgets::asyncValueView(hub_,
                                        {.loadingMessage = "Loading AI tools…",
                                         .onRetry = [this] { detach(load()); },
                                         .errorText = [](std::exception_ptr e) -> std::string {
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
  static void push(BuildContext& context, std::string location) {
    detach(platform::Router::of(context).pushAny(std::move(location)));
  }

  std::string farmRoute(std::int64_t farmId, const char* tool) const { return farmToolLocation(farmId, tool); }

  Node content(BuildContext& context, platform::WidgetRef& ref, const AiToolsHubData& data) {
    auto* ctx = &context;
    std::vector<Node> children;
    if (data.farms.size() >= 2)
      children.push_back(DropdownOf<std::int64_t>({.items = data.farms,
                                                   .value = data.selectedFarmId,
                                                   .onChanged =
                                                       [this](std::int64_t id) {
                                                         selected_ = id;
                                                         detach(load());
                                                       },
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
    return aiPageBody(std::move(children), [this] { return load(); });
  }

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

  // Overlapping runs (a farm picked while one runs): the last one started decides.
  Task<void> load() {
    const int run = ++run_;
    setState([this] { hub_ = platform::AsyncValue<AiToolsHubData>::loading(); });
    auto service = ref().read(aiToolsHubServiceProvider);
    std::optional<AiToolsHubData> answer;
    std::exception_ptr failure;
    try {
      auto preparing = service->prepare(selected_);
      answer = co_await preparing;
    } catch (...) {
      failure = std::current_exception();
    }
    if (run != run_) co_return;
    setState([&] {
      if (answer) selected_ = answer->selectedFarmId;
      hub_ = answer ? platform::AsyncValue<AiToolsHubData>::data(std::move(*answer))
                    : platform::AsyncValue<AiToolsHubData>::error(failure);
    });
  }

  std::optional<std::int64_t> selected_;
  platform::AsyncValue<AiToolsHubData> hub_ = platform::AsyncValue<AiToolsHubData>::loading();
  int run_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> AIToolsHubPage::createState() const { return std::make_unique<AIToolsHubPageState>(); }

}  // namespace hub::ai
