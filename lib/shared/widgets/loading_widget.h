#pragma once

#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::widgets {

struct LoadingWidgetProps {
  std::optional<std::string> message;
  bool compact = false;
};

// The loading state: a fading-circle spinner in the primary colour (one turn
// every 1200 ms), with an optional message below it.

// Compact when asked, or when the height it is given is bounded and below 100.
bool loadingIsCompact(bool compact, const engine::BoxConstraints& constraints);

class LoadingWidget final : public engine::StatelessComponent {
 public:
  explicit LoadingWidget(LoadingWidgetProps props = {}) : props(std::move(props)) {}
  LoadingWidgetProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::widgets
