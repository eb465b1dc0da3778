/*
 * Opens the vet review pages' modal dialogs and turns what the admin does in them into awaited
 * results. The two asking functions fill a component, wrap it in a Node and wait on showDialog;
 * the dialog's buttons end that wait through the Navigator, where a pop with a value is the answer
 * and a bare pop means none. Images go from a download task through showDownloadedImage to
 * showImageBytesDialog. Downloads and review decisions share one rule for failures: Cancelled is
 * passed on to the caller, anything else becomes a floating message.
 */
#include "features/admin/presentation/widgets/vet_review_dialogs.h"

#include "core/ai/engines/visual_label_conditions.h"
#include "core/ai/services/health_assessment_bridge.h"
#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "engine/ui/ui.h"
#include "features/admin/presentation/widgets/console_colors.h"
#include "features/admin/presentation/widgets/image_bytes_view.h"

namespace hub::admin {

using namespace engine;

namespace {

class ReasonDialog final : public StatefulComponent {
 public:
  std::string title, fieldLabel;
  std::unique_ptr<StateBase> createState() const override;
};

class ReasonDialogState final : public State<ReasonDialog> {
  // The text field keeps a pointer to this controller, so it has to live in the state; a local of
  // build would be gone once build returned.
  TextEditingController reason_;
  Node build(BuildContext& context) override {
    // Cancel pops without a value, while Reject pops the trimmed text. "  limp " comes back as
    // "limp" and blanks alone as an empty string, so a caller has to tell an empty answer from no
    // answer.
    return Dialog(
        {.title = Text(widget().title),
         .content = TextField({.controller = &reason_,
                               .label = widget().fieldLabel,
                               .multiline = true,
                               .minLines = 1,
                               .maxLines = 3,
                               .keyboard = KeyboardType::Multiline,
                               .autofocus = true}),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"}),
                     FilledButton(
                         {.onPressed = [this,
                                        &context] { Navigator::of(context).pop(std::string(trim(reason_.text()))); },
                          .label = "Reject",
                          .style = {.background = kConsoleRed, .foreground = Color(0xFFFFFFFF)}})},
         .maxWidth = 480});
  }
};

std::unique_ptr<StateBase> ReasonDialog::createState() const { return std::make_unique<ReasonDialogState>(); }

class LabelsDialog final : public StatefulComponent {
 public:
  VetLabels start;
  std::unique_ptr<StateBase> createState() const override;
};

class LabelsDialogState final : public State<LabelsDialog> {
  // The chosen label is kept as text, not as a dropdown index, so that a label missing from the
  // table can still be held and given back.
  std::string label_;
  TextEditingController vetLabel_;

  // The starting labels are copied once here; copying them in build would undo the admin's edits
  // on the next rebuild.
  void initState() override {
    label_ = widget().start.visualLabel;
    vetLabel_.setText(widget().start.vetLabel);
  }

  Node build(BuildContext& context) override {
    DropdownProps labels{.label = "Visual label"};
    const auto& table = ai::visualLabelConditions();
    // Item i of the dropdown has to stay row i of the table, because onChanged turns the index
    // straight back into a row. The selection is set only when a row matches the current label.
    for (std::size_t i = 0; i < table.size(); ++i) {
      labels.items.push_back({ai::humanizeVisualLabel(std::string(table[i].label))});
      if (label_ == table[i].label) labels.selected = int(i);
    }
    labels.onChanged = [this](int i) {
      // Keeps the lookup below in range: with a table of 5 rows, -1 and 5 are ignored and 4 is
      // accepted.
      if (i < 0 || std::size_t(i) >= ai::visualLabelConditions().size()) return;
      const auto& row = ai::visualLabelConditions()[std::size_t(i)];
      // setState rebuilds the dropdown with the new selection. The next line then overwrites the
      // condition field with the row's own condition, so text typed before choosing a label is
      // replaced, while text typed afterwards is kept.
      setState([&] { label_ = std::string(row.label); });
      vetLabel_.setText(std::string(row.condition));
    };
    return Dialog(
        {.title = Text("Edit labels"),
         .content = Column(
             {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
             {Dropdown(std::move(labels)), TextField({.controller = &vetLabel_, .label = "Condition ID (vet label)"})}),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"}),
                     FilledButton({.onPressed =
                                       [this, &context] {
                                         // Only the condition is trimmed; the label goes back
                                         // exactly as held.
                                         Navigator::of(context).pop(VetLabels{label_, trim(vetLabel_.text())});
                                       },
                                   .label = "Save"})},
         .maxWidth = 480});
  }
};

std::unique_ptr<StateBase> LabelsDialog::createState() const { return std::make_unique<LabelsDialogState>(); }

}  // namespace

Task<void> showImageBytesDialog(BuildContext& context, std::string title, std::vector<std::uint8_t> bytes) {
  // The builder captures the pointer rather than the vector, so repeated builds of the dialog
  // share one buffer instead of copying the image.
  auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  // Measured once before the dialog opens; an empty size makes the builder show the text instead
  // of an image.
  const std::optional<Size> image = decodedImageSize(*shared);
  auto showing = showDialog<bool>(context, [shared, image, title](BuildContext& dialog) {
    Node body = image
                    ? fittedImage(shared, *image, WindowMetrics::sizeOf(dialog))
                    : Padding(EdgeInsets::all(24),
                              Text("This file is not an image that can be shown.",
                                   {.style = theme::themeOf(dialog).textTheme.bodyMedium, .align = TextAlign::Center}));
    return imageViewerFrame(dialog, title, std::move(body));
  });
  co_await showing;
}

Task<void> showDownloadedImage(BuildContext& context, Task<std::vector<std::uint8_t>> fetching, std::string title,
                               std::string failurePrefix) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = co_await fetching;
  } catch (const Cancelled&) {
    // Cancelled has to be caught ahead of the catch-all, or a cancelled download would be reported
    // to the admin as an error.
    throw;
  } catch (...) {
    showFloatingMessage(context, {.text = failurePrefix + formatApiError(std::current_exception())});
    co_return;
  }
  if (bytes.empty()) co_return;
  auto showing = showImageBytesDialog(context, std::move(title), std::move(bytes));
  co_await showing;
}

Task<bool> sendReviewDecision(BuildContext& context, Task<void> sending) {
  try {
    co_await sending;
  } catch (const Cancelled&) {
    throw;
  } catch (...) {
    showFloatingMessage(context, {.text = "Error: " + formatApiError(std::current_exception())});
    // False means that the message has already been shown, so the caller need not report the
    // failure again.
    co_return false;
  }
  co_return true;
}

Task<std::optional<std::string>> askRejectionReason(BuildContext& context, std::string title, std::string fieldLabel) {
  ReasonDialog dialog;
  dialog.title = std::move(title);
  dialog.fieldLabel = std::move(fieldLabel);
  // The component is wrapped once and the Node captured by value, so a repeated run of the builder
  // returns the same dialog and does not depend on this function's locals.
  Node node(std::move(dialog));
  auto asking = showDialog<std::string>(context, [node](BuildContext&) { return node; });
  co_return co_await asking;
}

Task<std::optional<VetLabels>> showEditLabelsDialog(BuildContext& context, VetLabels start) {
  LabelsDialog dialog;
  // The labels are moved into the component, from which the state takes its own editable copies;
  // cancelling therefore changes nothing for the caller.
  dialog.start = std::move(start);
  Node node(std::move(dialog));
  auto asking = showDialog<VetLabels>(context, [node](BuildContext&) { return node; });
  co_return co_await asking;
}

}  // namespace hub::admin
