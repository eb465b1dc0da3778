/*
 * Builds four record dialogs from one generic form: each public function describes its rows,
 * starting values and a submit step, and FieldsRecordDialog does the rest. The state holds one
 * text controller per field key. A confirm press gathers the texts into a map, submit turns the
 * map into a typed entry and sends it, and the answer comes back as field messages or an outcome.
 * The keys tie it together: the same string finds a field's controller, its starting value, its
 * typed value and its message.
 */
#include "features/collaboration/presentation/widgets/record_dialogs.h"

#include <map>
#include <memory>
#include <vector>

namespace hub::collaboration {
namespace {

using namespace engine;

using Values = std::map<std::string, std::string>;

constexpr double kRecordDialogWidth = 380;

// Filled by position in the row tables below, so the order of the members matters. A key may
// appear once per dialog: controllers are stored by key, and a second field with the same one
// would replace the first one's controller.
struct RecordField {
  std::string key;  // the body key it fills
  std::string label;
  KeyboardType keyboard = KeyboardType::Text;
  bool twoLines = false;
};

// What a confirm press gives: the fields refused, or the request's outcome.
struct Submitted {
  // Filled when the entry was refused; no request was made then, and `outcome` is none.
  FieldMessages messages;
  std::optional<RecordOutcome> outcome;
};

struct FieldsRecordDialogProps {
  std::string title;
  std::string confirmLabel = "Save";
  std::vector<std::vector<RecordField>> rows;  // one or two fields a row
  // Starting text by field key. A field without an entry starts empty, and an entry without a
  // field is ignored.
  Values initial;
  bool kindPicker = false;  // the add dialog's "Activity type"
  // Checks the values and sends them; the dialog itself knows nothing of the entry's type.
  std::function<Task<Submitted>(Values)> submit;
};

class FieldsRecordDialog final : public StatefulComponent {
 public:
  explicit FieldsRecordDialog(FieldsRecordDialogProps props) : props(std::move(props)) {}
  FieldsRecordDialogProps props;
  std::unique_ptr<StateBase> createState() const override;
};

class FieldsRecordDialogState final : public State<FieldsRecordDialog> {
 public:
  // Controllers are made once here, not in build, so what was typed survives each setState.
  void initState() override {
    for (const auto& row : widget().props.rows)
      for (const auto& field : row) {
        auto controller = std::make_unique<TextEditingController>();
        if (auto it = widget().props.initial.find(field.key); it != widget().props.initial.end())
          controller->setText(it->second);
        fields_[field.key] = std::move(controller);
      }
  }

 private:
  // Collects every field, waits for submit and then takes one of three ways: refused fields keep
  // the dialog open with their messages, a failed request keeps it open with a floating message,
  // and a success closes it.
  Task<void> confirm() {
    Values values;
    for (const auto& [key, controller] : fields_) values[key] = controller->text();
    // The picker has no text controller, so its choice is added by hand under the key activityOf
    // reads.
    if (widget().props.kindPicker) values["activity_type"] = kind_;
    auto submitting = widget().props.submit(std::move(values));
    Submitted done = co_await submitting;
    // Replaces the whole map, so a field corrected since the last press loses its message. When
    // the entry was sent, the map is empty and all the messages go.
    setState([&] { messages_ = done.messages; });
    if (!done.outcome) co_return;
    if (!done.outcome->done) {
      showFloatingMessage(context(), {.text = done.outcome->message});
      co_return;
    }
    // The popped text becomes the result of showDialog, which the page receives. Cancel pops
    // without a value instead.
    Navigator::of(context()).pop(done.outcome->message);
  }

  // Uses `at`, which throws for an unknown key; initState walks the same rows, so each field drawn
  // here has its controller.
  Node field(const RecordField& wanted) {
    std::optional<std::string> error;
    if (auto it = messages_.find(wanted.key); it != messages_.end()) error = it->second;
    return TextField({.controller = fields_.at(wanted.key).get(),
                      .label = wanted.label,
                      .errorText = std::move(error),
                      .multiline = wanted.twoLines,
                      .minLines = wanted.twoLines ? 2 : 1,
                      .maxLines = wanted.twoLines ? 2 : 1,
                      .keyboard = wanted.keyboard});
  }

  Node kindPicker() {
    DropdownOfProps<std::string> picker{.value = kind_, .label = "Activity type"};
    for (const auto& kind : kActivityKinds) picker.items.emplace_back(kind.value, kind.label);
    // An empty choice falls back to "harvest", the same kind the dialog starts with, so confirm
    // never sends an empty kind from the picker.
    picker.onChanged = [this](std::string value) { setState([&] { kind_ = value.empty() ? "harvest" : value; }); };
    return DropdownOf(std::move(picker));
  }

  Node build(BuildContext& context) override {
    std::vector<Node> column;
    if (widget().props.kindPicker) column.push_back(kindPicker());
    for (const auto& row : widget().props.rows) {
      // A lone field goes straight into the column and takes its full width. Two fields, such as
      // quantity and unit, are each wrapped in Expanded to share one line, aligned at the top so
      // that an error under one does not shift the other.
      if (row.size() == 1) {
        column.push_back(field(row.front()));
        continue;
      }
      std::vector<Node> side;
      for (const auto& wanted : row) side.push_back(Expanded(field(wanted)));
      column.push_back(Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 12}, std::move(side)));
    }
    return Dialog(
        {.title = Text(widget().props.title),
         // One width for every record dialog, however few fields share a row.
         .content =
             ScrollView(Box({.minWidth = kRecordDialogWidth},
                            Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                                   std::move(column)))),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"}),
                     FilledButton({.action = [this] { return confirm(); }, .label = widget().props.confirmLabel})},
         .maxWidth = 480});
  }

  // The text fields get raw pointers to these controllers, so an entry must stay for as long as
  // the state is shown; nothing removes one.
  std::map<std::string, std::unique_ptr<TextEditingController>> fields_;
  FieldMessages messages_;
  // Sent as it stands when the user never touches the picker.
  std::string kind_ = "harvest";
};

std::unique_ptr<StateBase> FieldsRecordDialog::createState() const {
  return std::make_unique<FieldsRecordDialogState>();
}

// Sends the entry when every field reads; the messages otherwise.
template <typename Entry>
Task<Submitted> sendChecked(Checked<Entry> checked, RecordSend<Entry> send) {
  // The parameters are taken by value because this is a coroutine: its frame keeps its own copies
  // while the request is awaited, after the submit lambda has returned.
  if (!checked.entry) co_return Submitted{.messages = std::move(checked.messages)};
  auto sending = send(std::move(*checked.entry));
  RecordOutcome outcome = co_await sending;
  co_return Submitted{.outcome = std::move(outcome)};
}

Task<std::optional<std::string>> showRecordDialog(BuildContext& context, FieldsRecordDialogProps props) {
  return showDialog<std::string>(context,
                                 [props = std::move(props)](BuildContext&) { return make<FieldsRecordDialog>(props); });
}

// With "MWK" this gives "Value (MWK)".
std::string valueLabel(const std::string& currency) { return "Value (" + currency + ")"; }

}  // namespace

Task<std::optional<std::string>> showHatchRecordDialog(BuildContext& context, RecordSend<HatchEntry> send) {
  return showRecordDialog(context, {.title = "Record hatch result",
                                    .rows = {{{"chicks_hatched", "Chicks hatched *", KeyboardType::Number}},
                                             {{"notes", "Notes", KeyboardType::Text, true}}},
                                    .submit = [send](Values v) {
                                      // The map is a copy of its own for each press, and a key
                                      // missing from it would read as an empty string through
                                      // operator[].
                                      return sendChecked(
                                          readHatch({.chicksHatched = v["chicks_hatched"], .notes = v["notes"]}), send);
                                    }});
}

Task<std::optional<std::string>> showLossRecordDialog(BuildContext& context, std::string currency,
                                                      RecordSend<LossEntry> send) {
  return showRecordDialog(context, {.title = "Record loss",
                                    .rows = {{{"item_type", "Item type * (e.g. chicks, feed)"}},
                                             {{"quantity", "Quantity", KeyboardType::Decimal},
                                              {"value_amount", valueLabel(currency), KeyboardType::Decimal}},
                                             {{"notes", "Notes", KeyboardType::Text, true}}},
                                    .submit = [send](Values v) {
                                      // Quantity and value go to readLoss as typed text; turning
                                      // them into an entry or into messages is its work, not the
                                      // dialog's.
                                      return sendChecked(readLoss({.itemType = v["item_type"],
                                                                   .quantity = v["quantity"],
                                                                   .valueAmount = v["value_amount"],
                                                                   .notes = v["notes"]}),
                                                         send);
                                    }});
}

namespace {

// Shared by the add and edit dialogs. "activity_type" comes from the picker in the first and from
// a text field in the second, but arrives under the same key. The map is not const because
// operator[] may insert a missing key.
Checked<ActivityEntry> activityOf(Values& v) {
  return readActivity({.activityType = v["activity_type"],
                       .title = v["title"],
                       .description = v["description"],
                       .quantity = v["quantity"],
                       .unit = v["unit"],
                       .valueAmount = v["value_amount"]});
}

}  // namespace

// There is no "activity_type" row here, since the picker supplies that value and confirm would
// overwrite a field of that name.
Task<std::optional<std::string>> showAddActivityDialog(BuildContext& context, std::string currency,
                                                       RecordSend<ActivityEntry> send) {
  return showRecordDialog(context, {.title = "Add activity",
                                    .confirmLabel = "Add",
                                    .rows = {{{"title", "Title *"}},
                                             {{"description", "Description", KeyboardType::Text, true}},
                                             {{"quantity", "Quantity", KeyboardType::Decimal}, {"unit", "Unit"}},
                                             {{"value_amount", valueLabel(currency), KeyboardType::Decimal}}},
                                    .kindPicker = true,
                                    .submit = [send](Values v) { return sendChecked(activityOf(v), send); }});
}

// Leaves kindPicker off, so the kind is an ordinary text field that can show a value outside the
// picker's list, and confirm does not replace it with kind_. The record's values are copied into
// `initial` before the dialog opens, so `record` need not outlive this call.
Task<std::optional<std::string>> showEditActivityDialog(BuildContext& context, const ActivityRecord& record,
                                                        RecordSend<ActivityEntry> send) {
  return showRecordDialog(context, {.title = "Edit Activity",
                                    .rows = {{{"activity_type", "Activity type"}},
                                             {{"title", "Title"}},
                                             {{"description", "Description", KeyboardType::Text, true}},
                                             {{"quantity", "Quantity", KeyboardType::Decimal}},
                                             {{"unit", "Unit"}},
                                             {{"value_amount", "Value", KeyboardType::Decimal}}},
                                    .initial = {{"activity_type", record.activityType},
                                                {"title", record.title},
                                                {"description", record.description},
                                                {"quantity", record.quantity},
                                                {"unit", record.unit},
                                                {"value_amount", record.valueAmount}},
                                    .submit = [send](Values v) { return sendChecked(activityOf(v), send); }});
}

}  // namespace hub::collaboration
