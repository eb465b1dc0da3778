#pragma once

#include <string>

#include "engine/ui/ui.h"

namespace hub::widgets {

struct QuorvelPrimaryButtonProps {
  engine::Callback onPressed;
  std::string label;
  bool isLoading = false;
  engine::Action action;  // in place of onPressed: busy until it ends
  std::string actionKey;  // as engine::ButtonProps::actionKey
};

// Enabled only with a callback and while not loading.
inline bool quorvelPrimaryButtonEnabled(const QuorvelPrimaryButtonProps& p) {
  return (p.onPressed || p.action) && !p.isLoading;
}

// The full-width call to action.
class QuorvelPrimaryButton final : public engine::StatelessComponent {
 public:
  explicit QuorvelPrimaryButton(QuorvelPrimaryButtonProps props) : props(std::move(props)) {}
  QuorvelPrimaryButtonProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::widgets
