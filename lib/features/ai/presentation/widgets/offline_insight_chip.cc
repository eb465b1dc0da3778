#include "features/ai/presentation/widgets/offline_insight_chip.h"

#include <optional>

#include "core/ai/services/offline_insight_service.h"
#include "core/theme/app_theme.h"
#include "platform/routing/router.h"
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
    if (old.farms != widget().farms) detach(load());
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    if (loading_ || !top_) return SizedBox(0, 0);
    const auto color = insightSeverityColor(top_->insight.severity);
    const std::string target = "/ai-tools/farms/" + std::to_string(top_->farmId) + "/insights";
    auto* ctx = &context;
    return Chip({.variant = ChipVariant::Action,
                 .label = top_->insight.title,
                 .avatar = make<widgets::QuorvelIconChip>(
                     widgets::QuorvelIconChipProps{.icon = "psychology", .color = color, .size = 16, .padding = 4}),
                 .onPressed = [ctx, target] { detach(platform::Router::of(*ctx).pushAny(target)); },
                 .color = theme::AppTheme::accentTint(context, color, 0.12),
                 .semantics = {.label = top_->insight.title}});
  }

 private:
  // Overlapping loads (a new list while one runs) both finish; the last to
  // finish decides. A chip that left the screen is not resumed.
  Task<void> load() {
    const auto farms = widget().farms ? *widget().farms : std::vector<nlohmann::json>{};
    if (farms.empty()) {
      setState([this] {
        top_.reset();
        loading_ = false;
      });
      co_return;
    }
    setState([this] { loading_ = true; });
    std::optional<OfflineTopInsight> top;
    try {
      auto service = ref().read(offlineInsightServiceProvider);
      auto finding = service->openAndFindTopInsight(farms);
      top = co_await finding;
    } catch (...) {
      // A failed local read leaves the chip hidden.
    }
    setState([&] {
      top_ = std::move(top);
      loading_ = false;
    });
  }

  bool loading_ = true;
  std::optional<OfflineTopInsight> top_;
};

}  // namespace

std::unique_ptr<StateBase> OfflineInsightChip::createState() const {
  return std::make_unique<OfflineInsightChipState>();
}

}  // namespace hub::ai
