/*
 * Draws the building blocks of the tool pages out of shared cards and icon chips: a grid tile, a
 * cache status bar, a scrolling page body and a chat bubble. They hold no changing state and build
 * their nodes from the values given and the theme. Two lookups give a pack its icon and its colour
 * by matching the same ids, so a new pack needs a line in both or it shows the fallbacks.
 */
#include "features/ai/presentation/widgets/ai_page_ui.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "platform/intl/date_format.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_icon_chip.h"

namespace hub::ai {

using namespace engine;

namespace {
constexpr Color kTeal = 0xFF00897B;
}

// String literals are returned, so the pointer stays valid for the whole run. An id that matches
// nothing, a known pack with another version suffix included, gets "extension".
const char* aiPackIcon(const std::string& packId) {
  if (packId == "voice_to_log_v1") return "mic";
  if (packId == "receipt_ocr_v1") return "receipt_long";
  if (packId == "copilot_llm_v1" || packId == "copilot_llm_compact_v1") return "psychology";
  if (packId == "poultry_health_vision_v1") return "biotech";
  return "extension";
}

Color aiPackColor(const std::string& packId) {
  if (packId == "voice_to_log_v1") return 0xFF00897B;
  if (packId == "receipt_ocr_v1") return 0xFFF9A825;
  if (packId == "copilot_llm_v1" || packId == "copilot_llm_compact_v1") return 0xFF8E24AA;
  if (packId == "poultry_health_vision_v1") return 0xFFC62828;
  return 0xFF3949AB;
}

Node AiToolGridTile::build(BuildContext&) const {
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Center(Column({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 10},
                             {make<widgets::QuorvelIconChip>(
                                  widgets::QuorvelIconChipProps{.icon = props.icon, .color = props.color, .size = 28}),
                              Text(props.label, {.style = {.fontWeight = 600},
                                                 .align = TextAlign::Center,
                                                 .maxLines = 2,
                                                 .overflow = TextOverflow::Ellipsis})})),
      .padding = EdgeInsets::all(12),
      .onTap = props.onTap});
}

std::string aiDataStatusText(std::int64_t logDays, const std::optional<platform::DateTime>& lastSync) {
  // The moment is turned to local time for both the day and the clock part, which are formatted
  // apart and joined by a blank.
  const std::string sync = lastSync ? "Last sync " + platform::formatDate(lastSync->toLocal(), "MMMd") + " " +
                                          platform::formatDate(lastSync->toLocal(), "jm")
                                    : std::string("Not synced yet");
  return std::to_string(logDays) + " log days cached · " + sync + " · Offline ready";
}

Node AiDataStatusBar::build(BuildContext& context) const {
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Row({.spacing = 12}, {make<widgets::QuorvelIconChip>(
                                         widgets::QuorvelIconChipProps{.icon = "offline_bolt", .color = kTeal}),
                                     Expanded(Text(aiDataStatusText(logDays, lastSync)))}),
      .padding = EdgeInsets::all(12),
      .color = theme::AppTheme::accentTint(context, kTeal)});
}

Node aiPageBody(std::vector<Node> children, std::function<Task<void>()> onRefresh) {
  Node list = ListView({Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                               std::move(children))},
                       EdgeInsets::all(16));
  // Without a handler the bare list is returned, so there is no pull gesture with nothing to run.
  if (!onRefresh) return list;
  return Refresh({.onRefresh = std::move(onRefresh)}, std::move(list));
}

Node AiChatBubble::build(BuildContext& context) const {
  const Color tint =
      user ? theme::AppTheme::accentTint(context, kTeal) : theme::themeOf(context).colorScheme.surfaceContainerLow;
  // The available width is known at layout, hence the builder. It may run after this build has
  // returned, so text, side and tint are captured by value instead of through this.
  return LayoutBuilder([text = text, user = user, tint](BuildContext&, BoxConstraints constraints) {
    // With 400 available the bubble is capped at 340. Under an unbounded parent a share of the
    // width means nothing, so no cap is set.
    const std::optional<double> widest =
        constraints.hasBoundedWidth() ? std::optional<double>(constraints.maxWidth * 0.85) : std::nullopt;
    return Align(user ? Alignment::centerRight() : Alignment::centerLeft(),
                 Box({.maxWidth = widest,
                      .child = make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
                          .child = Text(text), .padding = EdgeInsets::all(12), .color = tint})}));
  });
}

}  // namespace hub::ai
