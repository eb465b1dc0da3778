#pragma once

#include <string>

#include "engine/ui/ui.h"

namespace hub::widgets {

inline constexpr int kTypingCycleMillis = 1200;

// Opacity of dot i (0..2) at clock value t in [0, 1): each dot pulses
// between 0.5 and 1, 0.2 of a cycle after the one before it.
double typingDotOpacity(int dot, double t);

// "<label>" and three pulsing orange dots.
class TypingIndicator final : public engine::StatefulComponent {
 public:
  explicit TypingIndicator(std::string label) : label(std::move(label)) {}
  std::string label;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::widgets
