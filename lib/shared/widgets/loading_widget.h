#pragma once

#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::widgets {

struct LoadingWidgetProps {
  std::optional<std::string> message;
  bool compact = false;
};

// Compact when asked, or when the height it is given is bounded and below 100.
bool loadingIsCompact(bool compact, const engine::BoxConstraints& constraints);

class LoadingWidget final : public engine::StatelessComponent {
 public:
  explicit LoadingWidget(LoadingWidgetProps props = {}) : props(std::move(props)) {}
  LoadingWidgetProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::widgets
