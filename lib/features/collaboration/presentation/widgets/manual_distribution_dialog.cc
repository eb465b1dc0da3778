/*
 * Lets the user type a percentage for each accepted member and saves them together. manualRows
 * picks the rows, the state keeps one controller and one problem text per row at the same index,
 * and send turns them into ManualShare values. Nothing is saved until each field reads correctly
 * and the sum passes; then RecordDialogState's finish runs the save. The row order links
 * everything, so it must stay the same while the dialog is open.
 */
#include "features/collaboration/presentation/widgets/manual_distribution_dialog.h"

#include <deque>

#include "features/collaboration/presentation/widgets/collaboration_record_dialog.h"

namespace hub::collaboration {

using namespace engine;

namespace {

constexpr double kPercentWidth = 230;

using SaveShares = std::function<Task<RecordOutcome>(std::vector<ManualShare>)>;

class ManualDistributionDialog final : public StatefulComponent {
 public:
  ManualDistributionDialog(std::vector<MemberChoice> rows, SaveShares save)
      : rows(std::move(rows)), save(std::move(save)) {}
  std::vector<MemberChoice> rows;
  SaveShares save;
  std::unique_ptr<StateBase> createState() const override;
};

class ManualDistributionDialogState final : public RecordDialogState<ManualDistributionDialog> {
 public:
  // Both containers get one element per row before the first build, which indexes them without a
  // check. The rows must therefore not grow afterwards.
  void initState() override {
    percents_.resize(widget().rows.size());
    problems_.resize(widget().rows.size());
  }

 private:
  // Checks in two stages: first each field by itself, then the total. A problem in a field is
  // shown at that field, one in the total as the dialog's failure text.
  Task<void> send() {
    std::vector<ManualShare> shares;
    std::vector<DecimalAmount> values;
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < widget().rows.size(); ++i) {
      const AmountReading reading = readPercent(percents_[i].text());
      // Pushed for good rows too, as an empty text, so that problems[i] still belongs to row i.
      problems.push_back(reading.problem);
      if (reading.ok()) {
        shares.push_back({widget().rows[i].userId, *reading.amount});
        values.push_back(*reading.amount);
      }
    }
    // A bad field adds no share, so equal sizes mean that all were read. With three rows and one
    // unreadable field there are 2 shares for 3 rows, and the save is stopped.
    const bool fieldsOk = shares.size() == widget().rows.size();
    // The total is checked only when no field is missing from it. Entries of 50, 30 and 10 are
    // each in range but make 90, so the sum is what stops them.
    const auto sum = fieldsOk ? percentSumProblem(values) : std::nullopt;
    // Also clears what the last press left: good rows get an empty problem, and failure_ is
    // emptied when the sum has none.
    setState([&] {
      problems_ = problems;
      failure_ = sum.value_or("");
    });
    if (!fieldsOk || sum) co_return;
    // The shares are moved away here, which is the last use of them; the named task stays in the
    // frame while it is awaited.
    auto saving = finish(widget().save(std::move(shares)));
    co_await saving;
  }

  Node build(BuildContext& context) override {
    std::vector<Node> lines;
    // The text fields hold pointers into percents_, so the deque must not be resized while they
    // are shown.
    for (std::size_t i = 0; i < widget().rows.size(); ++i)
      lines.push_back(Row({.crossAxis = CrossAxisAlignment::Center, .spacing = 12},
                          {Expanded(Text(widget().rows[i].label, {.maxLines = 2, .overflow = TextOverflow::Ellipsis})),
                           SizedBox(kPercentWidth, std::nullopt,
                                    TextField({.controller = &percents_[i],
                                               .hint = "0",
                                               .errorText = fieldProblem(problems_[i]),
                                               .suffixText = "%",
                                               .keyboard = KeyboardType::Decimal,
                                               .semantics = {.label = widget().rows[i].label}}))}));
    return recordDialog(context, {.title = "Manual distribution (%)",
                                  .fields = std::move(lines),
                                  .failure = failure_,
                                  .confirm = [this] { return send(); }});
  }

  // A deque: the fields' controllers stay where they are.
  std::deque<TextEditingController> percents_;
  std::vector<std::string> problems_;
};

std::unique_ptr<StateBase> ManualDistributionDialog::createState() const {
  return std::make_unique<ManualDistributionDialogState>();
}

// A task that is complete with no value. The function below is no coroutine itself and has to
// return a task even when it opens nothing.
Task<std::optional<std::string>> nothingOpened() { co_return std::nullopt; }

}  // namespace

Task<std::optional<std::string>> showManualDistributionDialog(BuildContext& context,
                                                              CollaborationDetailNotifier& detail,
                                                              const Collaboration& collaboration) {
  auto rows = manualRows(collaboration);
  if (rows.empty()) return nothingOpened();
  // Captured as a pointer, not as a copy, so the notifier has to outlive the dialog. The
  // collaboration is only read before the dialog opens and is not kept.
  auto* notifier = &detail;
  SaveShares save = [notifier](std::vector<ManualShare> shares) {
    return notifier->saveManualDistribution(std::move(shares));
  };
  return showDialog<std::string>(
      context, [rows = std::move(rows), save](BuildContext&) { return make<ManualDistributionDialog>(rows, save); });
}

}  // namespace hub::collaboration
