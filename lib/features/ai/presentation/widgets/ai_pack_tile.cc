/*
 * Builds one model pack's card from the pack's manifest entry and its optional state, keeping
 * nothing between builds. The build first reduces both to a few flags (installed, downloading,
 * failed, installable), then fills three lists in turn: header chips, text column, buttons. The
 * buttons join the column last, and the column goes into the card. Presses run the callbacks given
 * in the props, and the download and remove buttons carry the same key for the pack, so whoever
 * builds the card decides what a press does.
 */
#include "features/ai/presentation/widgets/ai_pack_tile.h"

#include <cmath>
#include <cstdio>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "features/ai/presentation/widgets/ai_page_ui.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_icon_chip.h"

namespace hub::ai {

using namespace engine;

// The unit is picked from the raw byte count before rounding, so 999,999,999 is below the gigabyte
// limit, rounds to 1000 and reads "1000 MB". For 400 bytes the last branch gives "0 KB".
std::string formatPackBytes(std::int64_t bytes) {
  const double b = double(bytes);
  if (bytes >= 1'000'000'000) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f GB", b / 1e9);
    return text;
  }
  if (bytes >= 1'000'000) return std::to_string(std::llround(b / 1e6)) + " MB";
  return std::to_string(std::llround(b / 1e3)) + " KB";
}

namespace {

Node compactChip(BuildContext& context, const std::string& label, Color tint) {
  return Chip({.variant = ChipVariant::Action,
               .label = label,
               .color = theme::AppTheme::accentTint(context, tint, 0.16),
               .semantics = {.label = label}});
}

}  // namespace

std::string aiPackActionKey(const std::string& packId) { return "ai-pack/" + packId; }

Node AiPackTile::build(BuildContext& context) const {
  const auto& entry = props.entry;
  // A pack without a state counts as not installed, not downloading and not failed, with progress
  // 0.
  const bool installed = props.state && props.state->isInstalled();
  const bool downloading = props.state && props.state->status == AIPackStatus::downloading;
  const double progress = props.state ? props.state->progress() : 0;
  const bool builtIn = AIPackDefinitions::isBundledPack(entry.packId);
  const auto phoneOnly = AIPackDefinitions::phoneOnlyReason(entry.packId);
  // A phone-only reason overrides what the manifest entry allows, so such a pack gets no install
  // button here.
  const bool installable = AIPackDefinitions::canInstall(entry) && !phoneOnly;
  const bool failed = props.state && props.state->status == AIPackStatus::error && !downloading;

  std::vector<Node> header{make<widgets::QuorvelIconChip>(widgets::QuorvelIconChipProps{
                               .icon = aiPackIcon(entry.packId), .color = aiPackColor(entry.packId)}),
                           Expanded(Text(entry.displayName, {.style = {.fontWeight = 700}}))};
  // The first match wins, so an installed bundled pack says "Installed", not "Bundled". Only the
  // installed branch can add a second chip.
  if (installed) {
    header.push_back(compactChip(context, "Installed", 0xFF00695C));
    // A pack installed from a download without a digest was never checked.
    if (!builtIn && !props.state->isVerified()) header.push_back(compactChip(context, "Unverified", 0xFFEF6C00));
  } else if (builtIn) {
    header.push_back(compactChip(context, "Bundled", 0xFF3949AB));
  } else if (phoneOnly) {
    header.push_back(compactChip(context, "Needs a phone", 0xFF757575));
  } else if (!installable) {
    header.push_back(compactChip(context, "Coming soon", 0xFF757575));
  }

  std::vector<Node> column{Row({.spacing = 10}, std::move(header)), Text(entry.description),
                           Opacity(0.7, Text(formatPackBytes(entry.sizeBytes) + " · v" + entry.version))};
  if (phoneOnly && !installed) column.push_back(Text(*phoneOnly, {.style = {.fontSize = 12, .italic = true}}));
  // A progress of 0 is passed as no value, so the bar is not given a fraction before there is one
  // to show.
  if (downloading) column.push_back(LinearProgress(progress > 0 ? std::optional<double>(progress) : std::nullopt));

  std::vector<Node> buttons;
  if (!installed && installable) {
    const std::string label = downloading ? "Downloading…" : builtIn ? "Enable" : "Download";
    // While the download runs the button stays, relabelled, but holds an empty action, so a second
    // press has no install to start.
    buttons.push_back(FilledButton({.action = downloading ? Action{} : props.onInstall,
                                    .label = label,
                                    .icon = builtIn ? "check_circle_outline" : "download",
                                    .actionKey = aiPackActionKey(entry.packId)}));
  }
  if (installed && props.onOpen) buttons.push_back(OutlinedButton({.onPressed = props.onOpen, .label = "Open"}));
  // A failed pack may have left its archive or a half download behind.
  if ((installed || failed) && props.onDelete)
    buttons.push_back(TextButton({.action = props.onDelete,
                                  .label = "Remove",
                                  .actionKey = aiPackActionKey(entry.packId),
                                  .style = {.foreground = theme::themeOf(context).colorScheme.error}}));
  if (!buttons.empty()) column.push_back(Wrap({.spacing = 8, .runSpacing = 8}, std::move(buttons)));

  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 8}, std::move(column)),
      .padding = EdgeInsets::all(16),
      .margin = EdgeInsets{0, 0, 0, 12}});
}

}  // namespace hub::ai
