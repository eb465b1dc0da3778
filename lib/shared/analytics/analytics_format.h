#pragma once
// Number texts and colours shared by the analytics pages.

#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/color.h"

namespace engine {
class BuildContext;
}

namespace hub::theme {
struct ThemeDescription;
}

namespace hub::analytics {

// "—" when absent; else "MWK " and the whole number, ungrouped.
std::string formatAnalyticsMwk(std::optional<double> amount);
// "+12.3% vs prior period", "-4.0% vs prior period"; absent stays absent.
std::optional<std::string> formatChangePct(std::optional<double> pct);
// "warning" orange, "success" green, anything else the scheme's primary.
engine::Color insightColorForType(engine::BuildContext& context, std::string_view type);
engine::Color insightColorForType(const theme::ThemeDescription& theme, std::string_view type);

}  // namespace hub::analytics
