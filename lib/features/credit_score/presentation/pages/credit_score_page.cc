/*
 * Draws the credit and trust page from the report held by creditReportProvider. The state's build
 * hands the provider's value to asyncValueView, which shows loading text, an error with a retry,
 * or the report laid out as one column of cards. Retry invalidates the provider, while the page
 * body's refresh callback reloads it and waits; both lead back through the same provider, so the
 * page keeps no copy of the report. The free functions above the state class build single sections
 * from the report and the theme.
 */
#include "features/credit_score/presentation/pages/credit_score_page.h"

#include "core/theme/app_theme_scope.h"
#include "features/credit_score/data/credit_summary.h"
#include "features/credit_score/presentation/providers/credit_report_provider.h"
#include "platform/charts/progress_gauge.h"
#include "platform/routing/router.h"
#include "platform/state/reload_and_wait.h"
#include "platform/state/ui/consumer.h"
#include "shared/analytics/analytics_cards.h"
#include "shared/analytics/analytics_format.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"

namespace hub::credit_score {
namespace {

using namespace engine;

// Shared frame of the overall score card and the component bars: a theme surface colour with zero
// elevation, so the fill and not a shadow sets the card apart.
Node flatCard(BuildContext& context, Node child) {
  return make<widgets::QuorvelCard>(
      widgets::QuorvelCardProps{.child = std::move(child),
                                .padding = EdgeInsets::all(16),
                                .color = theme::themeOf(context).colorScheme.surfaceContainerLow,
                                .elevation = 0.0});
}

// The band colour is worked out once from the raw score and used for both the ring and the number,
// so the two agree. A score of 79.6 therefore reads "80" but keeps the fair colour.
Node overallScoreCard(BuildContext& context, const CreditReport& report) {
  const auto& t = theme::themeOf(context);
  const Color band = overallScoreColour(report.score);
  // The score counts out of 100, so 71 gives a fraction of 0.71. The style takes plain argb
  // values, which lets the paint callback hold its own copy without referring to the theme.
  const platform::charts::GaugeStyle ring{.fraction = report.score / 100,
                                          .colour = band.argb,
                                          .track = t.colorScheme.surfaceContainerHighest.argb,
                                          .strokeWidth = 10,
                                          .roundCaps = true};
  // A copy of the theme's style, as the theme is shared and only this number takes the band
  // colour.
  TextStyle score = t.textTheme.displaySmall;
  score.color = band;
  score.fontWeight = 700;
  TextStyle tier = t.textTheme.titleSmall;
  tier.fontWeight = 600;
  std::vector<Node> heading;
  // The mark goes in first so that it stands before the title; an unverified farmer gets the title
  // alone, with no gap kept for the icon.
  if (report.verified) heading.push_back(Icon("verified", {.size = 22, .color = kVerifiedColour}));
  heading.push_back(Text("Credit score", {.style = t.textTheme.titleMedium}));
  return flatCard(
      context,
      Column({.crossAxis = CrossAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 12},
             {Row({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 6}, std::move(heading)),
              SizedBox(140, 140,
                       Stack({.alignment = Alignment::center()},
                             {Canvas({.paint =
                                          [ring](cairo_t* cr, Size s) {
                                            // The callback lives on in the returned node after
                                            // this function has ended, which is why `ring` is
                                            // captured by value; a reference to the local would
                                            // dangle.
                                            platform::charts::paintProgressRing(cr, s.width, s.height, ring);
                                          },
                                      .width = 140.0,
                                      .height = 140.0,
                                      .semantics = {.label = "Credit score " + wholeNumberText(report.score)}}),
                              Column({.mainAxis = MainAxisAlignment::Center,
                                      .crossAxis = CrossAxisAlignment::Center,
                                      .size = MainAxisSize::Min},
                                     {Text(wholeNumberText(report.score), {.style = score}), Text(report.grade)})})),
              Text(report.tier + " trust tier", {.style = tier})}));
}

// One card per component: label and score on the first row, the bar below, then the summary. A
// component of 45 fills 0.45 of the bar and takes the weak colour, as its limits are 70 and 50,
// not those of the overall score.
Node componentBar(BuildContext& context, const CreditComponent& component) {
  const auto& t = theme::themeOf(context);
  // A missing score is coloured like 0, and its bar is empty too, but the text below still writes
  // "—", so it can be told from a real zero.
  const Color band = componentScoreColour(component.score.value_or(0));
  // fraction() is already held within 0 and 1, so a score of 130 draws a full bar. The canvas
  // fixes only the height; the width is taken from the size passed at paint time.
  const platform::charts::GaugeStyle bar{
      .fraction = component.fraction(), .colour = band.argb, .track = t.colorScheme.surfaceContainerHighest.argb};
  TextStyle score = t.textTheme.titleMedium;
  score.fontWeight = 700;
  score.color = band;
  TextStyle muted = t.textTheme.bodySmall;
  muted.color = t.colorScheme.onSurfaceVariant;
  return Padding(
      EdgeInsets::ltrb(0, 0, 0, 10),
      flatCard(
          context,
          Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
                 {Row({Expanded(Text(component.label)),
                       Text(component.score ? wholeNumberText(*component.score) : "—", {.style = score})}),
                  Canvas({.paint = [bar](cairo_t* cr,
                                         Size s) { platform::charts::paintProgressBar(cr, s.width, s.height, bar); },
                          .height = 6.0}),
                  Text(component.summary, {.style = muted})})));
}

// Whether a flag is met changes both the icon and its colour, so the state can be read without
// telling the colours apart. The chips wrap onto further lines, since four labels may not fit one
// row.
Node eligibilityGrid(BuildContext& context, const CreditReport& report) {
  const auto& t = theme::themeOf(context);
  std::vector<Node> chips;
  for (const auto& flag : report.eligibility)
    chips.push_back(Box({.padding = EdgeInsets::symmetric(12, 8),
                         .color = t.colorScheme.surfaceContainerLow,
                         .border = BorderSide{.color = t.colorScheme.outlineVariant, .width = 1},
                         .radius = BorderRadius::all(999)},
                        Row({.size = MainAxisSize::Min, .spacing = 6},
                            {Icon(flag.met ? "check_circle" : "radio_button_unchecked",
                                  {.size = 18, .color = flag.met ? Color(0xFF2E7D32) : t.colorScheme.outline}),
                             Text(flag.label)})));
  return Wrap({.spacing = 8, .runSpacing = 8}, std::move(chips));
}

// Holds no fields of its own: what is shown comes from the provider on each build, and the methods
// here only lay it out or ask for it again.
class CreditScorePageState final : public platform::ConsumerState<CreditScorePage> {
  // The returned task ends only after the awaited reload has, so whoever started the refresh can
  // tell when it is over.
  Task<void> refresh() {
    auto reloading = platform::reloadAndWait(&ref().container(), creditReportProvider);
    co_await reloading;
  }

  // Lays the sections out from the general to the particular: name and introduction, overall
  // score, breakdown, order figures, components, eligibility, tips. The breakdown lines and the
  // component bars show the same scores, both written by wholeNumberText(), so their digits match.
  // The order figures are already text and pass through unchanged.
  Node report(BuildContext& context, const CreditReport& r) {
    const auto& t = theme::themeOf(context);
    TextStyle heading = t.textTheme.headlineSmall;
    heading.fontWeight = 700;
    std::vector<Node> children{
        Text(r.farmerName, {.style = heading}),
        make<analytics::AnalyticsIntroBanner>(
            "Your credit score combines marketplace fulfillment, payment settlement, buyer ratings, farm logging, "
            "verification, and community contributions. Buyers see a trust summary on your public profile."),
        overallScoreCard(context, r),
        make<analytics::AnalyticsExecutiveSummary>("Score breakdown", r.breakdownLines()),
        make<analytics::AnalyticsKpiWrap>(std::vector<Node>{
            make<analytics::AnalyticsKpiCard>(
                analytics::AnalyticsKpiCardProps{.icon = "local_shipping",
                                                 .label = "Delivered orders",
                                                 .value = r.deliveredOrders,
                                                 .color = 0xFF1E88E5,
                                                 .caption = "Fulfillment " + r.fulfillmentRate + "%"}),
            make<analytics::AnalyticsKpiCard>(
                analytics::AnalyticsKpiCardProps{.icon = "payments",
                                                 .label = "Paid orders",
                                                 .value = r.paidOrders,
                                                 .color = 0xFF43A047,
                                                 .caption = "Settlement " + r.settlementRate + "%"}),
            make<analytics::AnalyticsKpiCard>(analytics::AnalyticsKpiCardProps{
                .icon = "cancel", .label = "Cancelled", .value = r.cancelledOrders, .color = 0xFFC62828}),
            make<analytics::AnalyticsKpiCard>(analytics::AnalyticsKpiCardProps{
                .icon = "receipt_long", .label = "Total orders", .value = r.totalOrders, .color = 0xFFFF7A00})}),
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Score components"})};
    // Follows the report's order, the same as in the breakdown lines. The section heading is
    // already in the list, so with no components it stands alone.
    for (const auto& c : r.components) children.push_back(componentBar(context, c));
    children.push_back(make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Eligibility"}));
    children.push_back(eligibilityGrid(context, r));
    // Heading and cards are added together, so a report without tips leaves no empty section
    // behind.
    if (!r.tips.empty()) {
      children.push_back(make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Improve your score"}));
      // The tip's type picks both the icon and the colour. A type other than "warning" or
      // "success" still gets the "info" icon, so an unfamiliar one needs no handling here.
      for (const auto& tip : r.tips)
        children.push_back(make<analytics::AnalyticsInsightCard>(
            analytics::AnalyticsInsightCardProps{.icon = tip.icon(),
                                                 .color = analytics::insightColorForType(context, tip.type),
                                                 .title = tip.title,
                                                 .body = tip.message}));
    }
    return make<analytics::AnalyticsPageBody>(
        [this] { return refresh(); },
        Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
               std::move(children)));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // The parameter `ref` hides the inherited ref() inside this method, so the retry callback has
    // to write this->ref(). It also captures only `this`, not the parameter, which may be gone by
    // the time the button is pressed.
    Node body = widgets::asyncValueView(ref.watch(creditReportProvider),
                                        {.loadingMessage = "Calculating credit score…",
                                         .onRetry = [this] { this->ref().invalidate(creditReportProvider); },
                                         .errorText =
                                             [](std::exception_ptr e) {
                                               // An exception_ptr gives no access to its message,
                                               // so it is rethrown here just to be caught by type.
                                               try {
                                                 std::rethrow_exception(e);
                                               } catch (const std::exception& error) {
                                                 // Copied into a string because what() points into
                                                 // the exception, and because both returns of the
                                                 // lambda must have the same type.
                                                 return std::string(error.what());
                                               } catch (...) {
                                                 return std::string("Unknown error");
                                               }
                                             }},
                                        [&](const CreditReport& r) { return report(context, r); });
    // The app bar is built outside the async view, so the back button and the reputation link stay
    // usable while the report loads or has failed. The link's handler looks up the router when
    // pressed, and detaches the push because a plain callback cannot await it.
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "Credit & trust",
              .leading = widgets::appBarBackButton(context, "/home"),
              .actions = {TextButton(
                  {.onPressed = [this] { detach(platform::Router::of(this->context()).pushAny("/farms/reputation")); },
                   .label = "Basic reputation"})}}),
         .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> CreditScorePage::createState() const { return std::make_unique<CreditScorePageState>(); }

}  // namespace hub::credit_score
