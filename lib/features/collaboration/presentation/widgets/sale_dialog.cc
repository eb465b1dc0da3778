/*
 * Shows two forms, one for a sale and one for an expense, and passes a checked entry to the
 * caller's `save`. Both follow the same path: a confirm press runs send, which checks the required
 * text and the amount, stores the messages for the next build, and goes on to `save` only when
 * both are accepted. The sale form also serves for editing: a record in its props fills the fields
 * and changes the title and labels.
 */
#include "features/collaboration/presentation/widgets/sale_dialog.h"

#include "core/utils/text.h"
#include "features/collaboration/presentation/widgets/collaboration_record_dialog.h"

namespace hub::collaboration {

using namespace engine;

namespace {

// Gives `message` when the text is empty or only spaces, and an empty string when it is fine.
// Trimming is only for the test; the text itself is left as typed.
std::string blankProblem(const std::string& text, const char* message) { return trim(text).empty() ? message : ""; }

class SaleDialog final : public StatefulComponent {
 public:
  explicit SaleDialog(SaleDialogProps props) : props(std::move(props)) {}
  SaleDialogProps props;
  std::unique_ptr<StateBase> createState() const override;
};

class SaleDialogState final : public RecordDialogState<SaleDialog> {
 public:
  // Without a record the fields stay empty. The revenue starts from the record's text form, so no
  // number is formatted here; a missing description starts as empty text.
  void initState() override {
    if (const auto& r = widget().props.record) {
      description_.setText(r->description.value_or(""));
      revenue_.setText(r->totalRevenueText);
      reference_.setText(r->externalReference);
    }
  }

 private:
  // Both checks run before anything returns, so one press shows both problems: a description of "
  // " with a revenue of "0" puts a message under each field.
  Task<void> send() {
    const AmountReading revenue = readAmount(revenue_.text(), AmountRule::aboveZero);
    const std::string description = blankProblem(description_.text(), kEnterDescription);
    setState([&] {
      descriptionProblem_ = description;
      revenueProblem_ = revenue.problem;
      failure_.clear();
    });
    // Must come before the save below, which reads `*revenue.amount`; that value is relied on only
    // after ok().
    if (!description.empty() || !revenue.ok()) co_return;
    auto saving = finish(widget().props.save(
        {.description = description_.text(), .totalRevenue = *revenue.amount, .reference = reference_.text()}));
    co_await saving;
  }

  Node build(BuildContext& context) override {
    const auto& p = widget().props;
    const bool editing = p.record.has_value();
    // The star marks required fields when recording and is dropped when editing, but send applies
    // the same two checks either way.
    const std::string mark = editing ? "" : " *";
    return recordDialog(
        context,
        {.title = editing ? "Edit Sale" : "Record Sale",
         .fields = {TextField({.controller = &description_,
                               .label = "Description" + mark,
                               .errorText = fieldProblem(descriptionProblem_)}),
                    TextField({.controller = &revenue_,
                               .label = "Total revenue (" + p.currency + ")" + mark,
                               .errorText = fieldProblem(revenueProblem_),
                               .keyboard = KeyboardType::Decimal}),
                    TextField({.controller = &reference_, .label = editing ? "Reference" : "Reference (optional)"})},
         .failure = failure_,
         .confirm = [this] { return send(); }});
  }

  TextEditingController description_, revenue_, reference_;
  std::string descriptionProblem_, revenueProblem_;
};

std::unique_ptr<StateBase> SaleDialog::createState() const { return std::make_unique<SaleDialogState>(); }

class ExpenseDialog final : public StatefulComponent {
 public:
  explicit ExpenseDialog(ExpenseDialogProps props) : props(std::move(props)) {}
  ExpenseDialogProps props;
  std::unique_ptr<StateBase> createState() const override;
};

// Has no initState, since an expense is only recorded here and its fields start empty.
class ExpenseDialogState final : public RecordDialogState<ExpenseDialog> {
  Task<void> send() {
    const AmountReading amount = readAmount(amount_.text(), AmountRule::aboveZero);
    const std::string type = blankProblem(type_.text(), kEnterExpenseType);
    setState([&] {
      typeProblem_ = type;
      amountProblem_ = amount.problem;
      failure_.clear();
    });
    // Notes are optional and take no part in this test; they are sent as typed.
    if (!type.empty() || !amount.ok()) co_return;
    auto saving =
        finish(widget().props.save({.expenseType = type_.text(), .amount = *amount.amount, .notes = notes_.text()}));
    co_await saving;
  }

  Node build(BuildContext& context) override {
    return recordDialog(
        context,
        {.title = "Record Expense",
         .fields =
             {TextField({.controller = &type_, .label = "Expense type *", .errorText = fieldProblem(typeProblem_)}),
              TextField({.controller = &amount_,
                         .label = "Amount (" + widget().props.currency + ") *",
                         .errorText = fieldProblem(amountProblem_),
                         .keyboard = KeyboardType::Decimal}),
              TextField({.controller = &notes_, .label = "Notes", .multiline = true, .minLines = 2, .maxLines = 2})},
         .failure = failure_,
         .confirm = [this] { return send(); }});
  }

  TextEditingController type_, amount_, notes_;
  std::string typeProblem_, amountProblem_;
};

std::unique_ptr<StateBase> ExpenseDialog::createState() const { return std::make_unique<ExpenseDialogState>(); }

}  // namespace

// Whether `props.record` is set decides between recording and editing. The builder copies the
// captured props into the dialog, so it can run again with them intact.
Task<std::optional<std::string>> showSaleDialog(BuildContext& context, SaleDialogProps props) {
  return showDialog<std::string>(context,
                                 [props = std::move(props)](BuildContext&) { return make<SaleDialog>(props); });
}

Task<std::optional<std::string>> showExpenseDialog(BuildContext& context, ExpenseDialogProps props) {
  return showDialog<std::string>(context,
                                 [props = std::move(props)](BuildContext&) { return make<ExpenseDialog>(props); });
}

}  // namespace hub::collaboration
