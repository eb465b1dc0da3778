/*
 * Shows one farm's briefing: a card of figures, optional tips and a button that leads to logging
 * today. build() watches the provider for the page's farm id and passes loaded data to
 * briefingView(), which lays it out in a column of limited width. The page holds no state of its
 * own, and a retry simply invalidates the provider.
 */
#include "features/engagement/presentation/pages/morning_briefing_page.h"

#include "features/engagement/locations/engagement_locations.h"
#include "features/engagement/presentation/providers/morning_briefing_provider.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/commerce_metric_row.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/responsive_container.h"
#include "shared/widgets/section_header.h"

namespace hub::engagement {
namespace {

using namespace engine;

constexpr Color kOrange = 0xFFFF7A00;

// Takes both strings by value and moves them into the row, so temporaries such as the joined
// streak text are not copied again.
Node metric(std::string label, std::string value) {
  return make<widgets::CommerceMetricRow>(
      widgets::CommerceMetricRowProps{.label = std::move(label), .value = std::move(value)});
}

class MorningBriefingPageState final : public platform::ConsumerState<MorningBriefingPage> {
  // The figures are already text in the briefing and are shown as they come; a streak of "5"
  // becomes "5 days". A missing farm name falls back to the page's title.
  Node briefingView(const MorningBriefing& b) {
    std::vector<Node> children = {make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
        .title = b.farmName.value_or("Morning briefing"),
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 4},
                        {metric("Streak", b.currentStreak + " days"), metric("Eggs yesterday", b.eggsYesterday),
                         metric("Logged today", b.loggedToday ? "Yes" : "No"), metric("Pending tasks", b.pendingTasks),
                         metric("Bookings today", b.bookingsToday)}),
        .icon = "wb_twilight",
        .accentColor = kOrange})};
    // Heading and cards come together, so a briefing without tips leaves no empty section.
    if (!b.tips.empty()) {
      children.push_back(make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Tips"}));
      for (const auto& tip : b.tips)
        children.push_back(make<widgets::CommerceRecordCard>(
            widgets::CommerceRecordCardProps{.title = tip, .icon = "lightbulb", .color = kOrange}));
    }
    // The location is worked out from the farm id while drawing and copied into the button's
    // callback, which runs after this function has returned.
    const std::string quickLog = quickLogLocation(widget().farmId);
    children.push_back(
        FilledButton({.onPressed = [this, quickLog] { detach(platform::Router::of(context()).pushAny(quickLog)); },
                      .label = "Log today now",
                      .icon = "edit_note",
                      .fullWidth = true}));
    return ListView({make<widgets::ResponsiveContainer>(widgets::ResponsiveContainerProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 16}, std::move(children)),
        .maxWidth = 720})});
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // Keeping the provider in a local lets the watch and the retry name the same farm's entry. The
    // callback captures it by value because it outlives build().
    const auto provider = morningBriefingProvider(widget().farmId);
    Node body = widgets::asyncValueView(
        ref.watch(provider),
        {.loadingMessage = "Loading briefing…", .onRetry = [this, provider] { this->ref().invalidate(provider); }},
        [&](const MorningBriefing& b) { return briefingView(b); });
    return Scaffold(
        {.appBar = AppBar({.titleText = "Morning briefing", .leading = widgets::appBarBackButton(context, "/home")}),
         .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> MorningBriefingPage::createState() const {
  return std::make_unique<MorningBriefingPageState>();
}

}  // namespace hub::engagement
