/*
 * Shows one form for both adding and editing a contribution; whether `record` is set decides
 * which. initState copies the props into the state's own fields and controllers, build draws the
 * form from them, and send reads them back, checks them and passes a ContributionEntry to `save`.
 * The failure text and the closing of the dialog come from the RecordDialogState base through
 * finish. The dialog's result is a string, which showContributionDialog hands to its caller.
 */
#include "features/collaboration/presentation/widgets/contribution_dialog.h"

#include "features/collaboration/presentation/widgets/collaboration_record_dialog.h"

namespace hub::collaboration {

using namespace engine;

namespace {

class ContributionDialog final : public StatefulComponent {
 public:
  explicit ContributionDialog(ContributionDialogProps props) : props(std::move(props)) {}
  ContributionDialogProps props;
  std::unique_ptr<StateBase> createState() const override;
};

// Holds what the user has entered so far. The props give only the starting values, so a rebuild
// does not undo typing.
class ContributionDialogState final : public RecordDialogState<ContributionDialog> {
 public:
  void initState() override {
    const auto& p = widget().props;
    // Set for an edit too: the picker is hidden then, but send still puts this id into the entry.
    contributor_ = p.contributor;
    if (p.record) {
      // A record without a type starts at "eggs", the same default a new contribution has; another
      // type is kept even if the picker lacks it.
      type_ = p.record->type.empty() ? "eggs" : p.record->type;
      quantity_.setText(p.record->quantityText);
      unit_.setText(p.record->unit);
      value_.setText(p.record->valueText);
      notes_.setText(p.record->notes);
    }
  }

 private:
  bool editing() const { return widget().props.record.has_value(); }

  // Reads both amounts before deciding anything, so that one press marks both fields if both are
  // wrong. The same checks apply to adding and editing.
  Task<void> send() {
    const AmountReading value = readAmount(value_.text(), AmountRule::zeroOrMore);
    const AmountReading quantity = readAmount(quantity_.text(), AmountRule::zeroOrMore, true);
    // Overwrites the problems of the last press and drops its failure text, so a corrected field
    // loses its message even if the other one still stops the send.
    setState([&] {
      valueProblem_ = value.problem;
      quantityProblem_ = quantity.problem;
      failure_.clear();
    });
    if (!value.ok() || !quantity.ok()) co_return;
    // The check above lets `value` be dereferenced here. The quantity is passed on as the reading
    // holds it, without a dereference.
    ContributionEntry entry{.contributorUserId = contributor_,
                            .type = type_,
                            .quantity = quantity.amount,
                            .unit = unit_.text(),
                            .value = *value.amount,
                            .notes = notes_.text()};
    // The task is a named local, so it lives in this coroutine's frame while the save is awaited.
    auto saving = finish(widget().props.save(std::move(entry)));
    co_await saving;
  }

  Node build(BuildContext& context) override {
    const auto& p = widget().props;
    std::vector<Node> fields;
    // The contributor can be chosen only when adding.
    if (!editing()) {
      std::vector<std::pair<std::int64_t, std::string>> who;
      for (const auto& c : p.contributors) who.emplace_back(c.userId, c.label);
      fields.push_back(
          DropdownOf<std::int64_t>({.items = std::move(who),
                                    .value = contributor_,
                                    .onChanged = [this](std::int64_t id) { setState([&] { contributor_ = id; }); },
                                    .label = "Who contributed"}));
    }
    std::vector<std::pair<std::string, std::string>> types;
    for (const auto& t : kContributionTypes) types.emplace_back(t.value, t.label);
    // A type the list does not offer (an edit's) is kept, shown as nothing chosen.
    fields.push_back(DropdownOf<std::string>({.items = std::move(types),
                                              .value = type_,
                                              .onChanged = [this](std::string t) { setState([&] { type_ = t; }); },
                                              .label = "Type"}));
    fields.push_back(Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 12},
                         {Expanded(TextField({.controller = &quantity_,
                                              .label = "Quantity",
                                              .errorText = fieldProblem(quantityProblem_),
                                              .keyboard = KeyboardType::Decimal})),
                          Expanded(TextField({.controller = &unit_, .label = "Unit"}))}));
    // The star marks the value as required on the add form: with currency "MWK" the label is
    // "Value (MWK) *" when adding and "Value (MWK)" when editing.
    fields.push_back(TextField({.controller = &value_,
                                .label = "Value (" + p.currency + (editing() ? ")" : ") *"),
                                .errorText = fieldProblem(valueProblem_),
                                .keyboard = KeyboardType::Decimal}));
    fields.push_back(
        TextField({.controller = &notes_, .label = "Notes", .multiline = true, .minLines = 2, .maxLines = 2}));
    return recordDialog(context, {.title = editing() ? "Edit Contribution" : "Add Contribution",
                                  .fields = std::move(fields),
                                  .failure = failure_,
                                  .confirmLabel = editing() ? "Save" : "Add",
                                  .confirm = [this] { return send(); }});
  }

  std::int64_t contributor_ = 0;
  std::string type_ = "eggs";
  TextEditingController quantity_, unit_, value_, notes_;
  std::string valueProblem_, quantityProblem_;
};

std::unique_ptr<StateBase> ContributionDialog::createState() const {
  return std::make_unique<ContributionDialogState>();
}

}  // namespace

Task<std::optional<std::string>> showContributionDialog(BuildContext& context, ContributionDialogProps props) {
  // The builder owns the props, since it can run after this function has returned, and copies them
  // into the component so that another run still finds them whole.
  return showDialog<std::string>(context,
                                 [props = std::move(props)](BuildContext&) { return make<ContributionDialog>(props); });
}

}  // namespace hub::collaboration
