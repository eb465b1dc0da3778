/*
 * Shows a form for one payout and hands the entry to the caller's `save`. showPayoutDialog wraps
 * the props in a PayoutDialog, whose state keeps the picked member and the typed text between
 * rebuilds. A confirm press runs send, which reads the amount first and calls `save` only when it
 * is accepted. The task the caller gets back carries the dialog's optional text result.
 */
#include "features/collaboration/presentation/widgets/payout_dialog.h"

#include "features/collaboration/presentation/widgets/collaboration_record_dialog.h"

namespace hub::collaboration {

using namespace engine;

namespace {

class PayoutDialog final : public StatefulComponent {
 public:
  explicit PayoutDialog(PayoutDialogProps props) : props(std::move(props)) {}
  PayoutDialogProps props;
  std::unique_ptr<StateBase> createState() const override;
};

class PayoutDialogState final : public RecordDialogState<PayoutDialog> {
 public:
  // The picker starts on the member the caller chose; member_ is 0 only until this runs.
  void initState() override { member_ = widget().props.member; }

 private:
  // Only the amount can stop the save: the member goes as picked and the notes as typed. An amount
  // of "0" is refused by the aboveZero rule, so its message is shown and `save` is not called.
  Task<void> send() {
    const AmountReading amount = readAmount(amount_.text(), AmountRule::aboveZero);
    setState([&] {
      // Set before the early return, so a refused amount shows its message and an accepted one
      // loses the old message.
      amountProblem_ = amount.problem;
      failure_.clear();
    });
    if (!amount.ok()) co_return;
    auto saving = finish(widget().props.save({.userId = member_, .amount = *amount.amount, .notes = notes_.text()}));
    co_await saving;
  }

  Node build(BuildContext& context) override {
    const auto& p = widget().props;
    std::vector<std::pair<std::int64_t, std::string>> members;
    for (const auto& m : p.members) members.emplace_back(m.userId, m.label);
    return recordDialog(
        context,
        {.title = "Record Payout",
         .fields = {DropdownOf<std::int64_t>({.items = std::move(members),
                                              .value = member_,
                                              .onChanged = [this](std::int64_t id) { setState([&] { member_ = id; }); },
                                              .label = "Member *"}),
                    TextField({.controller = &amount_,
                               .label = "Amount (" + p.currency + ") *",
                               .errorText = fieldProblem(amountProblem_),
                               .keyboard = KeyboardType::Decimal}),
                    TextField(
                        {.controller = &notes_, .label = "Notes", .multiline = true, .minLines = 2, .maxLines = 2})},
         .failure = failure_,
         .confirm = [this] { return send(); }});
  }

  std::int64_t member_ = 0;
  TextEditingController amount_, notes_;
  std::string amountProblem_;
};

std::unique_ptr<StateBase> PayoutDialog::createState() const { return std::make_unique<PayoutDialogState>(); }

}  // namespace

Task<std::optional<std::string>> showPayoutDialog(BuildContext& context, PayoutDialogProps props) {
  return showDialog<std::string>(context,
                                 [props = std::move(props)](BuildContext&) { return make<PayoutDialog>(props); });
}

}  // namespace hub::collaboration
