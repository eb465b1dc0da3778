/*
 * Shows the scans stored for one farm as a list of cards and opens one in a dialog when its card
 * is tapped. The state names a provider through reading(), and the base class watches it and hands
 * build() a loading, failed or loaded value. asyncValueView picks the view for that value, and the
 * builder given here runs on loaded entries only. The list keeps the order in which the provider
 * returns them; no sorting happens here.
 */
#include "features/ai/presentation/pages/poultry_health_scan_history_page.h"

#include <cmath>

#include "core/theme/app_theme_scope.h"
#include "core/utils/local_image_preview.h"
#include "features/ai/data/health_scan_service.h"
#include "features/ai/locations/ai_locations.h"
#include "features/ai/presentation/providers/ai_tool_reads.h"
#include "features/ai/presentation/widgets/ai_local_read_state.h"
#include "platform/intl/date_format.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/circle_icon.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::ai {
namespace {

using namespace engine;
using offline::HealthScanHistoryEntry;
using Entries = std::vector<HealthScanHistoryEntry>;

// The scan time is converted to local time before formatting, and the fraction becomes a whole
// percentage: 0.834 gives 83.4, shown as "83% confidence".
std::string scanSubtitle(const HealthScanHistoryEntry& entry) {
  const auto at = entry.scannedAt.toLocal();
  return platform::formatDate(at, "yMMMd") + " " + platform::formatDate(at, "jm") + " · " +
         std::to_string(int(std::lround(entry.confidence * 100))) + "% confidence";
}

Node scanDialog(BuildContext& context, const HealthScanHistoryEntry& entry) {
  std::vector<Node> content;
  // Without a stored photo for the path the dialog simply starts with the scan type, so an entry
  // stays readable without its picture.
  if (auto photo = HealthScanService::storedPhoto(entry.imagePath))
    content.push_back(localImagePreview(*photo, std::nullopt, 200));
  content.push_back(Text("Scan: " + healthScanTypeName(entry.scanType)));
  content.push_back(Text(entry.assessmentJson, {.style = {.fontSize = 12}}));
  // The dialog's own context, so that Close pops the dialog and not the page beneath it.
  auto* ctx = &context;
  return Dialog(
      {.title = Text(entry.conditionTitle),
       .content = (Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                          std::move(content))),
       .actions = {TextButton({.onPressed = [ctx] { Navigator::of(*ctx).pop(); }, .label = "Close"})},
       .maxWidth = 560});
}

class PoultryHealthScanHistoryPageState final : public AiLocalReadState<PoultryHealthScanHistoryPage, Entries> {
 public:
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    auto* ctx = &context;
    Node body = widgets::asyncValueView(
        value(ref), {.loadingMessage = "Loading history…", .onRetry = [this] { retry(); }},
        [&](const Entries& entries) -> Node {
          if (entries.empty())
            return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
                .icon = "history",
                .title = "No scans yet",
                .message = "Completed health scans for this farm appear here on this device."});
          std::vector<Node> cards;
          for (const auto& entry : entries) {
            // The unrounded fraction picks the colour, so 0.696 is orange although its subtitle
            // reads 70%.
            const Color colour = healthScanConfidenceColour(entry.confidence);
            cards.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
                .child = ListTile({.leading = widgets::circleIcon("biotech", colour.withOpacity(0.12), colour),
                                   .title = Text(entry.conditionTitle),
                                   .subtitle = Text(scanSubtitle(entry)),
                                   .trailing = entry.usedTflite ? Chip({.label = "TFLite"}) : Node{},
                                   .onTap =
                                       [ctx, entry] {
                                         // Both lambdas hold their own copy of the entry. The
                                         // loop's reference belongs to the provider's value, which
                                         // a later read may replace while the card or the dialog
                                         // is still in use.
                                         detach(showDialog<bool>(
                                             *ctx, [entry](BuildContext& c) { return scanDialog(c, entry); }));
                                       }}),
                .padding = EdgeInsets::symmetric(0, 4)}));
          }
          return ListView({Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 8}, std::move(cards))},
                          EdgeInsets::all(16));
        });
    // The back button is given this farm's scan page as its location.
    const std::string back = farmToolLocation(widget().farmId, "health-scan");
    return Scaffold(
        {.appBar = AppBar({.titleText = "Scan history", .leading = widgets::appBarBackButton(context, back)}),
         .body = std::move(body)});
  }

 private:
  // The farm id is the provider's key, so each farm has its own read, and retry() invalidates that
  // one alone.
  platform::FutureProvider<Entries> reading() const override { return healthScanHistoryProvider(widget().farmId); }
};

}  // namespace

Color healthScanConfidenceColour(double confidence) {
  return confidence >= 0.7 ? Color(0xFFC62828) : Color(0xFFFF7A00);
}

std::unique_ptr<StateBase> PoultryHealthScanHistoryPage::createState() const {
  return std::make_unique<PoultryHealthScanHistoryPageState>();
}

}  // namespace hub::ai
