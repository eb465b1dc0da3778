#pragma once
// The pieces every record form of the farm records is made of: the tinted
// header card, the read-only date field with its picker, number and price
// inputs that refuse what they cannot read with a message under the field,
// and the save button that is disabled and spins while a save runs.
//
//   Form({.controller = &form_, .child = Column({...}, {
//       recordHeaderCard(context, "egg", "You are entering egg production data"),
//       make<RecordDateField>(&date_),
//       recordCountField(&collected_, "Eggs Collected *", {.required = true}),
//       recordPriceField(&priceS_, "S", {.compact = true}),
//       recordSaveButton("Save Record", [this] { return save(); })})});
//   ... in save(): if (!form_.validate()) co_return;
// A failed save shows recordErrorMessage(error) (record_field_values.h).

#include <functional>
#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::farm_records {

// A card in the primary-container colour: an icon and what is entered.
engine::Node recordHeaderCard(engine::BuildContext& context, std::string icon, std::string text);

// Read-only "yyyy-MM-dd" input with a calendar icon; a tap opens the date
// picker (1 January 2020 to today, starting at the input's day) and a
// chosen day replaces the text. Dismissing the picker changes nothing.
// A day still to come (an expected hatch) allows `daysAhead` days after
// today; `validator` checks the day when the form is validated.
class RecordDateField final : public engine::StatefulComponent {
 public:
  using Validator = std::function<std::optional<std::string>(const std::string&)>;
  explicit RecordDateField(engine::TextEditingController* controller, std::string label = "Date *", int daysAhead = 0,
                           Validator validator = nullptr)
      : controller(controller), label(std::move(label)), daysAhead(daysAhead), validator(std::move(validator)) {}
  engine::TextEditingController* controller;
  std::string label;
  int daysAhead;
  Validator validator;
  std::unique_ptr<engine::StateBase> createState() const override;
};

struct RecordFieldOptions {
  bool required = false;  // counts only: empty gives "Required"
  std::string helper;
  bool compact = false;  // a small input for a row of several
  engine::ValueChanged<std::string> onChanged;
};

// A whole number of 0 or more ("Invalid number").
engine::Node recordCountField(engine::TextEditingController* controller, std::string label,
                              RecordFieldOptions options = {});
// Any decimal number, may be empty ("Invalid number").
engine::Node recordDecimalField(engine::TextEditingController* controller, std::string label,
                                RecordFieldOptions options = {});
// A price in MWK ("MWK " before it), may be empty ("Invalid price").
engine::Node recordPriceField(engine::TextEditingController* controller, std::string label,
                              RecordFieldOptions options = {});

// Full width; a press starts `save`, and until that has ended the button is
// disabled and shows a small spinner (one save at a time).
engine::Node recordSaveButton(std::string label, engine::Action save);
// The same look driven by a flag of the form's own (older forms; the action
// above also refuses a second press that comes before the rebuild).
engine::Node recordSaveButton(std::string label, bool saving, std::function<void()> onPressed);

// The scrolling body of a record form: its parts one under the other,
// 16 pixels apart, at most 760 pixels wide and centred on wide windows.
engine::Node recordFormBody(std::vector<engine::Node> children);

// A record form's page: the title, a close button (tooltip "Close") that
// calls `onClose`, `actions` at the end of the bar, and `fields` inside
// Form(`form`) on a recordFormBody.
engine::Node recordFormScaffold(std::string title, std::function<void()> onClose, std::vector<engine::Node> actions,
                                engine::FormController& form, std::vector<engine::Node> fields);

// Cells side by side, each taking an equal share of the row; where the row
// is too narrow for all of them (under 200 pixels a cell) they go on two or
// more lines.
engine::Node recordFieldRow(std::vector<engine::Node> cells);

}  // namespace hub::farm_records
