/*
 * Builds the summary card and the badge cards out of the same card frame and orange bar. Both
 * builders keep no state: they read the achievements and the theme and return a finished node, so
 * a change shows only when the caller builds again. Whether a badge is earned and how far it has
 * progressed are read separately, so an earned badge can still show a progress row.
 */
#include "features/engagement/presentation/widgets/achievement_card.h"

#include <algorithm>
#include <cmath>

#include "core/theme/app_theme_scope.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::engagement {
namespace {

using namespace engine;

constexpr Color kOrange = 0xFFFF7A00;
constexpr Color kGreen = 0xFF2E7D32;

// Draws a share from 0 to 1; the height is passed as the stroke width, 8 in the summary and 6 on a
// badge.
Node bar(double fraction, double height) {
  return Progress({.kind = ProgressKind::Linear, .value = fraction, .strokeWidth = height, .color = kOrange});
}

Node card(Node child) {
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = std::move(child), .padding = EdgeInsets::all(16), .margin = EdgeInsets::ltrb(0, 0, 0, 12)});
}

}  // namespace

Node achievementsSummaryCard(BuildContext& context, const std::vector<Achievement>& achievements) {
  const auto& t = theme::themeOf(context);
  const auto earned = std::count_if(achievements.begin(), achievements.end(), [](const auto& a) { return a.earned; });
  // The empty check avoids dividing zero by zero, which would give NaN and no usable percentage.
  // With 1 of 3 earned the bar gets 0.333 and the text reads 33%.
  const double fraction = achievements.empty() ? 0.0 : double(earned) / double(achievements.size());
  // With 1 of 8 earned, 12.5 becomes 13. The bar keeps the unrounded share.
  const auto percent = static_cast<long>(std::round(fraction * 100));  // half away from zero
  return card(
      Column({.spacing = 12},
             {Row({.spacing = 12}, {Icon("emoji_events", {.size = 32, .color = kOrange}),
                                    Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 4},
                                                    {Text("Your progress", {.style = t.textTheme.titleMedium}),
                                                     Text(std::to_string(earned) + " of " +
                                                          std::to_string(achievements.size()) + " badges earned")})),
                                    Text(std::to_string(percent) + "%", {.style = t.textTheme.titleLarge})}),
              bar(fraction, 8)}));
}

Node achievementCard(BuildContext& context, const Achievement& a) {
  const auto& t = theme::themeOf(context);
  const auto& s = t.colorScheme;
  std::vector<Node> title = {Expanded(Text(a.name, {.maxLines = 1, .overflow = TextOverflow::Ellipsis}))};
  if (a.earned) title.push_back(Icon("check_circle", {.size = 18, .color = kGreen}));
  std::vector<Node> lines = {Row({.spacing = 6}, std::move(title))};
  if (a.description && !a.description->empty()) {
    TextStyle muted = t.textTheme.bodySmall;
    muted.color = s.onSurfaceVariant;
    lines.push_back(Text(*a.description, {.style = muted}));
  }
  // Without a fraction the card has no progress row. The dereferences below need both progress and
  // targetValue to be set whenever progressFraction() gives a value.
  if (auto fraction = a.progressFraction()) {
    // Cuts the decimals off instead of rounding, so 4.9 of 5 reads "4/5" and the count does not
    // look complete too early.
    const auto whole = [](double v) { return std::to_string(static_cast<long long>(std::trunc(v))); };
    lines.push_back(
        Row({.spacing = 8}, {Expanded(bar(*fraction, 6)), Text(whole(*a.progress) + "/" + whole(*a.targetValue))}));
  }
  Node badge = Box({.width = 44,
                    .height = 44,
                    .alignment = Alignment::center(),
                    .color = a.earned ? Color(kOrange).withOpacity(0.15) : s.surfaceContainerHighest,
                    .radius = BorderRadius::all(12)},
                   Icon(a.earned ? "emoji_events" : "lock", {.color = a.earned ? kOrange : s.onSurfaceVariant}));
  return card(Row(
      {.spacing = 12},
      {std::move(badge), Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 6}, std::move(lines)))}));
}

}  // namespace hub::engagement
