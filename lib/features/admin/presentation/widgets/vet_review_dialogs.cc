#include "features/admin/presentation/widgets/vet_review_dialogs.h"

#include <algorithm>

#include "core/ai/engines/visual_label_conditions.h"
#include "core/ai/services/health_assessment_bridge.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "engine/ui/ui.h"
#include "features/admin/presentation/widgets/console_colors.h"
#include "platform/images/image.h"

namespace hub::admin {

using namespace engine;

namespace {

// The image's size in pixels; none when it does not decode (or is over the pixel limit).
std::optional<Size> decodedSize(const std::vector<std::uint8_t>& bytes) {
  try {
    const auto image = platform::images::Image::decode(bytes);
    if (!image.valid()) return std::nullopt;
    return Size{double(image.width()), double(image.height())};
  } catch (...) {
    return std::nullopt;
  }
}

class ReasonDialog final : public StatefulComponent {
 public:
  std::string title, fieldLabel;
  std::unique_ptr<StateBase> createState() const override;
};

class ReasonDialogState final : public State<ReasonDialog> {
  TextEditingController reason_;
  Node build(BuildContext& context) override {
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
  std::string label_;
  TextEditingController vetLabel_;

  void initState() override {
    label_ = widget().start.visualLabel;
    vetLabel_.setText(widget().start.vetLabel);
  }

  Node build(BuildContext& context) override {
    DropdownProps labels{.label = "Visual label"};
    const auto& table = ai::visualLabelConditions();
    for (std::size_t i = 0; i < table.size(); ++i) {
      labels.items.push_back({ai::humanizeVisualLabel(std::string(table[i].label))});
      if (label_ == table[i].label) labels.selected = int(i);
    }
    labels.onChanged = [this](int i) {
      if (i < 0 || std::size_t(i) >= ai::visualLabelConditions().size()) return;
      const auto& row = ai::visualLabelConditions()[std::size_t(i)];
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
                                         Navigator::of(context).pop(VetLabels{label_, trim(vetLabel_.text())});
                                       },
                                   .label = "Save"})},
         .maxWidth = 480});
  }
};

std::unique_ptr<StateBase> LabelsDialog::createState() const { return std::make_unique<LabelsDialogState>(); }

}  // namespace

Task<void> showImageBytesDialog(BuildContext& context, std::string title, std::vector<std::uint8_t> bytes) {
  auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  const std::optional<Size> image = decodedSize(*shared);
  auto showing = showDialog<bool>(context, [shared, image, title](BuildContext& dialog) {
    const auto& th = theme::themeOf(dialog);
    const Size window = WindowMetrics::sizeOf(dialog);
    Node body;
    if (image) {
      // Scaled to fit the dialog, its proportions kept (never enlarged).
      const double scale = std::min({1.0, window.width * 0.85 / image->width, window.height * 0.75 / image->height});
      body = Center(Image(ImageSource::fromBytes(shared),
                          {.width = image->width * scale, .height = image->height * scale, .fit = BoxFit::Contain}));
    } else {
      body = Padding(EdgeInsets::all(24), Text("This file is not an image that can be shown.",
                                               {.style = th.textTheme.bodyMedium, .align = TextAlign::Center}));
    }
    return Dialog(
        {.child =
             Box({.maxWidth = window.width * 0.9, .maxHeight = window.height * 0.9},
                 Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min},
                        {Row({Padding(EdgeInsets::ltrb(16, 0, 0, 0), Text(title, {.style = th.textTheme.titleMedium})),
                              Spacer(),
                              IconButton({.onPressed = [&dialog] { Navigator::of(dialog).pop(); },
                                          .icon = "close",
                                          .tooltip = "Close"})}),
                         Flexible(std::move(body))})),
         .maxWidth = window.width * 0.9});
  });
  co_await showing;
}

Task<std::optional<std::string>> askRejectionReason(BuildContext& context, std::string title, std::string fieldLabel) {
  ReasonDialog dialog;
  dialog.title = std::move(title);
  dialog.fieldLabel = std::move(fieldLabel);
  Node node(std::move(dialog));
  auto asking = showDialog<std::string>(context, [node](BuildContext&) { return node; });
  co_return co_await asking;
}

Task<std::optional<VetLabels>> showEditLabelsDialog(BuildContext& context, VetLabels start) {
  LabelsDialog dialog;
  dialog.start = std::move(start);
  Node node(std::move(dialog));
  auto asking = showDialog<VetLabels>(context, [node](BuildContext&) { return node; });
  co_return co_await asking;
}

}  // namespace hub::admin
