#pragma once
// VetContributionForm: one labelled health photo, entered. It keeps no
// values: the page owns them and hears of every change through the
// callbacks; the form only opens the image picker.

#include <functional>
#include <optional>
#include <string>

#include "core/utils/image_picker_util.h"
#include "engine/ui/ui.h"

namespace hub::vet {

struct VetContributionFormProps {
  std::optional<std::string> imagePath;
  std::optional<std::string> visualLabel;
  std::optional<std::string> scanType;
  bool consent = false;
  engine::TextEditingController* notes = nullptr;
  engine::TextEditingController* vetLabel = nullptr;
  bool disabled = false;
  // Shown under "Select photo" while no photo is chosen (a photo handed over
  // that could not be taken).
  std::optional<std::string> photoHint;
  std::function<void(PickedImage)> onImagePicked;
  // The label, its default condition id (none: the field is left as typed) and its scan type.
  std::function<void(std::string, std::optional<std::string>, std::string)> onLabelsChanged;
  std::function<void(std::string)> onVetLabelTyped;
  std::function<void(bool)> onConsentChanged;
  engine::Action onSubmit;
};

class VetContributionForm final : public engine::StatelessComponent {
 public:
  explicit VetContributionForm(VetContributionFormProps props) : props(std::move(props)) {}
  VetContributionFormProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::vet
