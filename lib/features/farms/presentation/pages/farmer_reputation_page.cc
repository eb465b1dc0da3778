/*
 * Draws the farmer's reputation from farmerReputationProvider and keeps no data of its own. build
 * watches the provider and hands its state to asyncValueView, which shows the loading message, the
 * error or the result. A result goes through content, which stacks the overall ring, three score
 * bars and a grid of four order figures, built by the small functions above the class. Retry
 * invalidates the provider, and the watch brings the new state back into build.
 */
#include "features/farms/presentation/pages/farmer_reputation_page.h"

#include <cmath>

#include "core/theme/app_theme_scope.h"
#include "features/farms/data/reputation_band.h"
#include "features/farms/presentation/providers/farmer_reputation_provider.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_page_padding.h"
#include "shared/widgets/responsive_container.h"

namespace hub::farms {
namespace {

using namespace engine;

// lround rounds halves away from zero, so 72.5 gives "73" and 72.4 gives "72". Going through an
// integer also avoids the six decimals that to_string prints for a double.
std::string rounded(double score) { return std::to_string(static_cast<long long>(std::lround(score))); }

Node tintedBox(Color color, const char* icon, double size) {
  BoxProps box;
  box.width = size;
  box.height = size;
  box.radius = BorderRadius::all(10);
  box.color = color.withAlpha(20);
  box.alignment = Alignment::center();
  // The icon is scaled with its box: a box of 40 holds an icon of 22, which leaves an even margin
  // around it.
  return Box(box, Icon(icon, {.size = size * 0.55, .color = color}));
}

// The ring, the bars and the tiles share this frame, so a change of padding here moves them
// together.
Node reputationCard(Node child) {
  return make<widgets::QuorvelCard>(
      widgets::QuorvelCardProps{.child = std::move(child), .padding = EdgeInsets::all(16)});
}

Node overallCard(BuildContext& context, double score) {
  const auto& theme = theme::themeOf(context);
  // Colour and label are both derived from the unrounded score, while the number in the ring is
  // rounded. A score just under a band's limit can therefore show the limit's number with the
  // lower band's colour.
  const Color color = reputationColor(score);
  // The ring takes a fraction: 85 becomes 0.85. Scores outside 0 to 100 are clamped for the ring
  // but not for the text, so 120 would draw a full ring around "120".
  Node ring = Progress(
      {.kind = ProgressKind::Ring,
       .value = std::clamp(score / 100.0, 0.0, 1.0),
       .size = 130,
       .strokeWidth = 10,
       .color = color,
       .trackColor = theme.colorScheme.surfaceContainerHighest,
       .center = Column({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min},
                        {Text(rounded(score), {.style = theme.textTheme.displaySmall.merged({.color = color})}),
                         Text(reputationLabel(score), {.style = theme.textTheme.labelMedium})})});
  return reputationCard(
      Column({.spacing = 16}, {Text("Overall Reputation", {.style = theme.textTheme.titleLarge}), ring}));
}

// The colour comes from the caller and marks the kind of score, so it stays the same whether the
// score is high or low, unlike the ring's colour.
Node scoreBar(BuildContext& context, const char* label, double score, const char* icon, Color color) {
  const auto& theme = theme::themeOf(context);
  return reputationCard(
      Row({.spacing = 12},
          {tintedBox(color, icon, 40),
           Expanded(Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 6},
                           {Text(label, {.style = theme.textTheme.titleSmall}),
                            Progress({.kind = ProgressKind::Linear,
                                      .value = std::clamp(score / 100.0, 0.0, 1.0),
                                      .strokeWidth = 6,
                                      .color = color,
                                      .trackColor = theme.colorScheme.surfaceContainerHighest})})),
           Text(rounded(score), {.style = theme.textTheme.titleMedium.merged({.fontWeight = 700, .color = color})})}));
}

// Takes the value as finished text, so the tile does no formatting and the caller decides how a
// figure reads.
Node statTile(BuildContext& context, const char* label, const std::string& value, const char* icon, Color color) {
  const auto& theme = theme::themeOf(context);
  return reputationCard(Column(
      {.mainAxis = MainAxisAlignment::Center, .spacing = 6},
      {tintedBox(color, icon, 36), Text(value, {.style = theme.textTheme.headlineSmall.merged({.color = color})}),
       Text(label, {.style = theme.textTheme.labelSmall, .align = TextAlign::Center})}));
}

class FarmerReputationPageState final : public platform::ConsumerState<FarmerReputationPage> {
  Node content(BuildContext& context, const FarmerReputation& reputation) {
    const auto& theme = theme::themeOf(context);
    auto count = [](std::int64_t n) { return std::to_string(n); };
    // Four tiles in two columns make two rows. In a grid 652 wide a tile gets (652 - 12) / 2 = 320
    // of width and, at a ratio of 1.6, 200 of height; a longer label has to fit in that height.
    Node tiles =
        Grid({.crossAxisCount = 2,
              .childAspectRatio = 1.6,
              .mainAxisSpacing = 12,
              .crossAxisSpacing = 12,
              .children = {
                  statTile(context, "Total Orders", count(reputation.totalOrders), "shopping_cart", 0xFFFF7A00),
                  statTile(context, "Completed", count(reputation.completedOrders), "check_circle_outline", 0xFF43A047),
                  statTile(context, "Cancelled", count(reputation.cancelledOrders), "highlight_off", 0xFFC62828),
                  statTile(context, "Positive Reviews", count(reputation.positiveReviews), "thumb_up_off_alt",
                           0xFF1E88E5)}});
    Node column = Column(
        {.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12},
        {overallCard(context, reputation.overallScore), Text("Detailed Scores", {.style = theme.textTheme.titleLarge}),
         scoreBar(context, "Reliability", reputation.reliabilityScore, "check_circle", 0xFF43A047),
         scoreBar(context, "Quality", reputation.qualityScore, "star", 0xFFF9A825),
         scoreBar(context, "Delivery", reputation.deliveryScore, "local_shipping", 0xFF1E88E5),
         Text("Order Statistics", {.style = theme.textTheme.titleLarge}), std::move(tiles)});
    // The width limit keeps the bars from stretching across a wide window, and the scroll view
    // lets the column grow past the screen's height.
    return ScrollView(make<widgets::ResponsiveContainer>(
        widgets::ResponsiveContainerProps{.child = std::move(column), .maxWidth = 680}));
  }

  // Watching ties the page to the provider, so a new state rebuilds it. The retry handler runs
  // after build has returned and goes through this->ref(); the explicit this is needed because the
  // parameter hides the method of the same name.
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    Node body = widgets::asyncValueView(
        ref.watch(farmerReputationProvider),
        {.loadingMessage = "Loading reputation\u2026",
         .onRetry = [this] { this->ref().invalidate(farmerReputationProvider); },
         .errorText = [](std::exception_ptr) { return std::string("Failed to load reputation"); },
         .errorIcon = "error_outline"},
        [&](const std::optional<FarmerReputation>& reputation) -> Node {
          // An empty optional is a load that succeeded without a reputation, so it gets its own
          // text instead of the error view. It must be tested before the dereference below.
          if (!reputation) return Center(Text("No reputation data available"));
          return content(context, *reputation);
        });
    return Scaffold({.appBar = AppBar({.titleText = "My Reputation"}),
                     .body = make<widgets::QuorvelPagePadding>(
                         widgets::QuorvelPagePaddingProps{.child = std::move(body), .padding = EdgeInsets::all(0)})});
  }
};

}  // namespace

std::unique_ptr<StateBase> FarmerReputationPage::createState() const {
  return std::make_unique<FarmerReputationPageState>();
}

}  // namespace hub::farms
