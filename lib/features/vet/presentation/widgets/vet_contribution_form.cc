/*
 * Lays out the form from the page's values and sends each edit back through the page's callbacks.
 * Choosing a visual label also writes its default condition into the page's text controller, so
 * one choice can change two inputs. While the form is disabled its buttons, dropdown and checkbox
 * get empty handlers and its text fields are switched off.
 */
#include "features/vet/presentation/widgets/vet_contribution_form.h"

#include "core/ai/engines/visual_label_conditions.h"
#include "core/ai/services/health_assessment_bridge.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/local_image_preview.h"

namespace hub::vet {

using namespace engine;

namespace {

constexpr const char* kConsentText =
    "I consent to Quorvel using this anonymized image to improve on-device poultry health AI. Farm and location "
    "metadata are not stored.";

}  // namespace

Node VetContributionForm::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  const VetContributionFormProps& p = props;
  std::vector<Node> column;
  if (p.imagePath) {
    column.push_back(Box({.height = 160,
                          .radius = BorderRadius::all(12),
                          .clip = true,
                          .child = localImagePreview(*p.imagePath, std::nullopt, 160.0)}));
  } else {
    Action pick;
    if (!p.disabled)
      pick = [picked = p.onImagePicked]() -> Task<void> {
        auto picking = ImagePickerUtil::pickAndCropImage(ImageSourceKind::gallery);
        std::optional<PickedImage> image = co_await picking;
        // Without an image the page is not called, so its state stays as it was.
        if (image) picked(std::move(*image));
      };
    column.push_back(
        OutlinedButton({.action = std::move(pick), .label = "Select photo", .icon = "add_photo_alternate"}));
    if (p.photoHint) {
      TextStyle hint = t.textTheme.bodySmall;
      hint.color = t.colorScheme.error;
      column.push_back(Text(*p.photoHint, {.style = hint}));
    }
  }

  DropdownProps labels{.label = "Visual label"};
  const auto& table = ai::visualLabelConditions();
  for (std::size_t i = 0; i < table.size(); ++i) {
    // Items are added in table order, because both `selected` and the change handler use the
    // position as an index into the same table.
    labels.items.push_back({ai::humanizeVisualLabel(std::string(table[i].label))});
    // A label that is not in the table matches nothing and leaves the dropdown without a
    // selection.
    if (p.visualLabel == table[i].label) labels.selected = static_cast<int>(i);
  }
  if (!p.disabled)
    labels.onChanged = [changed = p.onLabelsChanged, vetLabel = p.vetLabel](int i) {
      // The index is checked before it is cast to an unsigned type, where a negative one would
      // become huge.
      if (i < 0 || i >= int(ai::visualLabelConditions().size())) return;
      const std::string label(ai::visualLabelConditions()[std::size_t(i)].label);
      const std::optional<std::string> condition = ai::defaultConditionForVisualLabel(label);
      // The field is filled before the page is told, so the controller already holds the new
      // condition when `changed` runs. A label without a default keeps the typed text, and the
      // page then receives an empty condition.
      if (condition && vetLabel) vetLabel->setText(*condition);
      changed(label, condition, ai::scanTypeForVisualLabel(label));
    };
  column.push_back(Dropdown(std::move(labels)));

  column.push_back(TextField({.controller = p.vetLabel,
                              .label = "Condition ID (vet label)",
                              .onChanged = [typed = p.onVetLabelTyped](const std::string& text) { typed(text); },
                              .enabled = !p.disabled}));
  if (p.scanType) column.push_back(Text("Scan type: " + *p.scanType, {.style = t.textTheme.bodyMedium}));
  column.push_back(TextField({.controller = p.notes,
                              .label = "Notes (optional)",
                              .multiline = true,
                              .minLines = 2,
                              .maxLines = 2,
                              .enabled = !p.disabled}));
  ValueChanged<bool> consent;
  if (!p.disabled) consent = [changed = p.onConsentChanged](bool value) { changed(value); };
  column.push_back(
      Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 8},
          {Checkbox({.value = p.consent, .onChanged = std::move(consent), .semantics = {.label = kConsentText}}),
           Expanded(Text(kConsentText, {.style = t.textTheme.bodyMedium}))}));
  // Neither photo nor consent is checked here; the page decides through `disabled` or within
  // `onSubmit`.
  column.push_back(
      FilledButton({.action = p.disabled ? Action() : p.onSubmit, .label = "Submit contribution", .fullWidth = true}));
  return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                std::move(column));
}

}  // namespace hub::vet
