#pragma once
// FarmLogoField: the farm form's logo section. A picked image is checked
// (an image, not too large) and uploaded at once through the shared image
// upload; the form hears the resulting address, or none once the logo is
// removed. While a picked image has no address (its upload failed, for
// example offline) the form also hears its file, so a farm saved offline can
// keep it and upload it when it syncs.

#include <functional>
#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::farms {

struct FarmLogoFieldProps {
  std::optional<std::string> initialUrl;
  std::function<void(std::optional<std::string>)> onChanged;
  std::function<void(std::optional<std::string>)> onPendingFile;
};

class FarmLogoField final : public engine::StatefulComponent {
 public:
  explicit FarmLogoField(FarmLogoFieldProps props) : props(std::move(props)) {}
  FarmLogoFieldProps props;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farms
