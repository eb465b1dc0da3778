#pragma once
// The visual labels a labelled health photo may carry, in the order every
// picker lists them, each with the condition id it points to by default.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace hub::ai {

struct VisualLabelCondition {
  std::string_view label;
  std::string_view condition;
};

const std::array<VisualLabelCondition, 17>& visualLabelConditions();
// The default condition id of `label`; none for a text that is no visual label.
std::optional<std::string> defaultConditionForVisualLabel(std::string_view label);
bool isVisualLabel(std::string_view label);

}  // namespace hub::ai
