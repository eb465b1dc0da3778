#pragma once

#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::widgets {

struct ErrorDisplayWidgetProps {
  std::string message;
  engine::Callback onRetry;
  std::optional<std::string> retryLabel;
  std::string icon = "error_outline";
};

inline constexpr const char* kDefaultRetryLabel = "Try Again";
// "list" for a label that says "back" in any case ("Go back"), else "refresh".
std::string retryGlyph(const std::optional<std::string>& retryLabel);

class ErrorDisplayWidget final : public engine::StatelessComponent {
 public:
  explicit ErrorDisplayWidget(ErrorDisplayWidgetProps props) : props(std::move(props)) {}
  ErrorDisplayWidgetProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::widgets
