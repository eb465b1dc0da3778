#pragma once
// The hour sheet of the quiet hours: "Off", then "00" to "23".

#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::engagement {

struct QuietHourChoice {
  std::optional<int> hour;  // none: "Off"
};

// Nothing when the sheet closed without a choice.
engine::Task<std::optional<QuietHourChoice>> pickQuietHour(engine::BuildContext& context, std::string title,
                                                           std::optional<int> current);

// "Off", or the hour as two digits and ":00" ("07:00").
std::string quietHourText(const std::optional<int>& hour);

}  // namespace hub::engagement
