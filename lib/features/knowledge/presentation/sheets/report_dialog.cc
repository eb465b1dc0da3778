/*
 * Shows the report reasons in a dropdown and gives back the key of the one picked. The dropdown
 * works by position, so its items must keep the order of reportReasons(), which is indexed again
 * when "Report" is pressed.
 */
#include "features/knowledge/presentation/sheets/report_dialog.h"

#include "features/knowledge/data/knowledge_vocabulary.h"

namespace hub::knowledge {
namespace {

using namespace engine;

class ReportDialog final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

class ReportDialogState final : public State<ReportDialog> {
  // -1 stands for no choice yet; otherwise an index into reportReasons().
  int chosen_ = -1;

  Node build(BuildContext& context) override {
    DropdownProps reasons{.label = "Reason"};
    for (const auto& reason : reportReasons()) reasons.items.push_back({catLabel(reason)});
    reasons.selected = chosen_;
    reasons.onChanged = [this](int i) { setState([&] { chosen_ = i; }); };
    Callback report;
    // Left empty until a reason is chosen, which disables "Report" and keeps a negative index from
    // reaching the cast.
    if (chosen_ >= 0)
      report = [&context, this] { Navigator::of(context).pop(reportReasons()[static_cast<std::size_t>(chosen_)]); };
    return Dialog(
        {.title = Text("Report Content"),
         .content = Dropdown(std::move(reasons)),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"}),
                     FilledButton({.onPressed = std::move(report), .label = "Report"})}});
  }
};

std::unique_ptr<StateBase> ReportDialog::createState() const { return std::make_unique<ReportDialogState>(); }

}  // namespace

Task<std::optional<std::string>> showReportDialog(BuildContext& context) {
  auto shown = showDialog<std::string>(context, [](BuildContext&) { return make<ReportDialog>(); });
  co_return co_await shown;
}

}  // namespace hub::knowledge
