/*
 * Draws a rate as bold percentage text, coloured by whether it counts as good against the
 * threshold the caller passes.
 */
#include "features/farmer/presentation/widgets/records/record_rate_text.h"

#include "core/theme/app_theme_scope.h"
#include "features/farmer/data/records/flock_record_fields.h"

namespace hub::farmer {

engine::Color recordRateColor(double rate, double goodFrom) {
  return isGoodRate(rate, goodFrom) ? kGoodRateColor : kLowRateColor;
}

// The prefix is joined directly to the percentage, so any space between them has to be part of the
// prefix.
engine::Node recordRateText(engine::BuildContext& context, double rate, double goodFrom, std::string prefix) {
  engine::TextStyle style = theme::themeOf(context).textTheme.bodyMedium;
  style.fontWeight = 700;
  style.color = recordRateColor(rate, goodFrom);
  return engine::Text(prefix + percentText(rate), {.style = style});
}

}  // namespace hub::farmer
