/*
 * Links each visual label to one default condition id through a fixed table, which the lookup and
 * the membership test both read. A label is valid exactly when it has a row, so adding a row
 * extends both at once.
 */
#include "core/ai/engines/visual_label_conditions.h"

namespace hub::ai {

const std::array<VisualLabelCondition, 17>& visualLabelConditions() {
  // Static storage keeps the returned reference, and the text views in its rows, valid for the
  // whole run.
  static constexpr std::array<VisualLabelCondition, 17> kTable = {{
      {"bloody_droppings", "coccidiosis"},
      {"green_droppings", "digestive_abnormal"},
      {"watery_droppings", "watery_diarrhea"},
      {"white_urate_excess", "white_urate_excess"},
      {"brown_abnormal_droppings", "brown_enteritis"},
      {"worm_like_patterns", "worms_internal"},
      {"fowl_pox_lesion", "fowl_pox"},
      {"peck_wound", "peck_wounds"},
      {"bumblefoot_pad", "bumblefoot"},
      {"scaly_leg_texture", "scaly_leg_mite"},
      {"pale_comb", "anemia_pale_comb"},
      {"cyanotic_comb", "avian_influenza_suspect"},
      {"swollen_head", "infectious_coryza"},
      {"feather_damage", "external_parasites"},
      {"sick_posture", "respiratory_distress"},
      {"hemorrhagic_lesion", "fowl_cholera"},
      {"normal_appearance", "normal"},
  }};
  return kTable;
}

// Matches the exact text, case included, and returns a copy the caller owns.
std::optional<std::string> defaultConditionForVisualLabel(std::string_view label) {
  for (const auto& row : visualLabelConditions())
    if (row.label == label) return std::string(row.condition);
  return std::nullopt;
}

bool isVisualLabel(std::string_view label) { return defaultConditionForVisualLabel(label).has_value(); }

}  // namespace hub::ai
