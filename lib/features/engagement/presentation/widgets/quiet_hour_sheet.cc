/*
 * Shows the hours as a wrap of choice chips in a bottom sheet and formats a chosen hour for
 * display. A tap pops the sheet at once with its choice, so there is no confirm step and no state
 * to keep. An empty result means the sheet was left, while a result with an empty hour means
 * "Off"; callers must keep the two apart.
 */
#include "features/engagement/presentation/widgets/quiet_hour_sheet.h"

#include <cstdio>

#include "core/theme/app_theme_scope.h"

namespace hub::engagement {

using namespace engine;

namespace {

// Pads with a zero, so 7 gives "07" and 23 gives "23". Eight bytes leave ample room for two digits
// and the terminator.
std::string twoDigits(int hour) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", hour);
  return text;
}

}  // namespace

std::string quietHourText(const std::optional<int>& hour) { return hour ? twoDigits(*hour) + ":00" : "Off"; }

Task<std::optional<QuietHourChoice>> pickQuietHour(BuildContext& context, std::string title,
                                                   std::optional<int> current) {
  return showModalBottomSheet<QuietHourChoice>(
      context,
      [title, current](BuildContext& c) {
        const auto& th = theme::themeOf(c);
        TextStyle heading = th.textTheme.titleMedium;
        heading.fontWeight = 700;
        std::vector<Node> chips;
        // Comparing the optionals covers "Off" as well: two empty ones are equal, so that chip is
        // selected when no hour is set.
        const auto chip = [&c, current](std::string label, std::optional<int> hour) {
          return Chip({.variant = ChipVariant::Choice,
                       .label = std::move(label),
                       .selected = hour == current,
                       .onSelected = [&c, hour](bool) { Navigator::of(c).pop(QuietHourChoice{hour}); }});
        };
        chips.push_back(chip("Off", std::nullopt));
        for (int h = 0; h < 24; ++h) chips.push_back(chip(twoDigits(h), h));
        return ScrollView(
            {.padding = EdgeInsets::ltrb(20, 8, 20, 24)},
            Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 16},
                   {Text(title, {.style = heading}), Wrap({.spacing = 8, .runSpacing = 8}, std::move(chips))}));
      },
      {.showDragHandle = true});
}

}  // namespace hub::engagement
