/*
 * Loads the top finding for a list of farms and shows it as a chip whose press opens that farm's
 * insights. The state's single field, top_, carries everything from load() to build(): load()
 * writes it through setState as data, reloading or error, and build() draws a chip just for data
 * that holds a finding. Loads start when the state is created and when the list object changes.
 */
#include "features/ai/presentation/widgets/offline_insight_chip.h"

#include <optional>

#include "core/theme/app_theme.h"
#include "features/ai/locations/ai_locations.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/quorvel_icon_chip.h"

namespace hub::ai {

using namespace engine;

Color insightSeverityColor(InsightSeverity severity) {
  switch (severity) {
    case InsightSeverity::info: return 0xFF1E88E5;
    case InsightSeverity::warning: return 0xFFFF7A00;
    case InsightSeverity::success: return 0xFF2E7D32;
    case InsightSeverity::critical: return 0xFFC62828;
  }
  // Reached just when the value matches no named severity, such as one cast from a number; it then
  // looks like info.
  return 0xFF1E88E5;
}

const char* insightSeverityIcon(InsightSeverity severity) {
  switch (severity) {
    case InsightSeverity::info: return "info_outline";
    case InsightSeverity::warning: return "warning_amber";
    case InsightSeverity::success: return "check_circle";
    case InsightSeverity::critical: return "error";
  }
  return "info_outline";
}

namespace {

class OfflineInsightChipState final : public platform::ConsumerState<OfflineInsightChip> {
 public:
  void initState() override { detach(load()); }
  void didUpdate(const OfflineInsightChip& old) override {
    if (old.farmIds != widget().farmIds) detach(load());
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    // Loading (a reload too), a failed read and nothing to say all take no space.
    if (top_.isLoading() || !top_.hasValue() || !*top_.value()) return SizedBox(0, 0);
    // Two steps down: value() leads to the optional result, and the check above has shown that it
    // holds a finding.
    const OfflineTopInsight& top = **top_.value();
    const auto color = insightSeverityColor(top.insight.severity);
    const std::string target = farmToolLocation(top.farmId, "insights");
    auto* ctx = &context;
    return Chip({.variant = ChipVariant::Action,
                 .label = top.insight.title,
                 .avatar = make<widgets::QuorvelIconChip>(
                     widgets::QuorvelIconChipProps{.icon = "psychology", .color = color, .size = 16, .padding = 4}),
                 .onPressed = [ctx, target] { detach(platform::Router::of(*ctx).pushAny(target)); },
                 .color = theme::AppTheme::accentTint(context, color, 0.12),
                 .semantics = {.label = top.insight.title}});
  }

 private:
  // Overlapping loads (a new list while one runs) both finish; the last to
  // finish decides. A chip that left the screen is not resumed.
  Task<void> load() {
    // Copied before the first suspension, so the ids stay the same for this load even if the
    // component is replaced meanwhile. A null list is handled as an empty one, which skips the
    // service.
    const auto farmIds = widget().farmIds ? *widget().farmIds : InsightFarmIds{};
    if (farmIds.empty()) {
      setState([this] { top_ = TopInsight::data(std::nullopt); });
      co_return;
    }
    setState([this] { top_ = top_.asReloading(); });
    try {
      // Inside the try, so a failure to obtain the service also ends as an error state rather than
      // escaping from a detached task.
      auto service = ref().read(offlineInsightServiceProvider);
      auto finding = service->openAndFindTopInsight(farmIds);
      auto top = co_await finding;
      setState([&] { top_ = TopInsight::data(std::move(top)); });
    } catch (...) {
      const auto failure = std::current_exception();
      setState([&] { top_ = TopInsight::error(failure); });
    }
  }

  using TopInsight = platform::AsyncValue<std::optional<OfflineTopInsight>>;
  TopInsight top_ = TopInsight::loading();
};

}  // namespace

std::unique_ptr<StateBase> OfflineInsightChip::createState() const {
  return std::make_unique<OfflineInsightChipState>();
}

}  // namespace hub::ai
