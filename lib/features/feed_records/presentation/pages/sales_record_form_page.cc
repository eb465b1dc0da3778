/*
 * Shows the form for a farm's sale and saves its six texts as one record. Only the product must be
 * filled in; quantity and amount go through validators from the sales values code, while unit,
 * buyer and notes are taken unchecked. The button runs the inherited save(), which calls store()
 * here after validation and leaves the page only when no failure comes back.
 */
#include "features/feed_records/presentation/pages/sales_record_form_page.h"

#include "core/utils/text.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/farm_records/presentation/widgets/record_form_parts.h"
#include "features/feed_records/data/sales_record_values.h"
#include "features/feed_records/presentation/pages/sales_record_form_state.h"

namespace hub::feed_records {

using farm_records::recordFieldRow;
using farm_records::recordFormBody;

using namespace engine;

namespace {

// None means the text is acceptable; a returned string is the error to show. Text made only of
// spaces counts as empty.
std::optional<std::string> requiredText(const std::string& text) {
  if (trim(text).empty()) return "Required";
  return std::nullopt;
}

class SalesRecordFormPageState final : public SalesRecordFormState<SalesRecordFormPage> {
 public:
  // Validation reaches these fields through form_, the controller that save() asks, so the Form
  // must keep it. The button's action returns the task of save() instead of dropping it.
  Node build(BuildContext& context, platform::WidgetRef&) override {
    return Scaffold(
        {.appBar = AppBar({.titleText = "Sales record",
                           .leading = widgets::appBarBackButton(context, farm_detail::farmLocation(widget().farmId))}),
         .body =
             Form({.controller = &form_,
                   .child = recordFormBody(
                       {TextField({.controller = &product_, .label = "Product sold *", .validator = requiredText}),
                        recordFieldRow({TextField({.controller = &quantity_,
                                                   .label = "Quantity",
                                                   .keyboard = KeyboardType::Decimal,
                                                   .validator = saleQuantityError}),
                                        TextField({.controller = &unit_, .label = "Unit"})}),
                        TextField({.controller = &amount_,
                                   .label = "Amount (MWK)",
                                   .keyboard = KeyboardType::Decimal,
                                   .validator = saleAmountError}),
                        TextField({.controller = &buyer_, .label = "Buyer name"}),
                        TextField(
                            {.controller = &notes_, .label = "Notes", .multiline = true, .minLines = 2, .maxLines = 3}),
                        FilledButton({.action = [this] { return save(); },
                                      .label = "Save sale",
                                      .icon = "save",
                                      .fullWidth = true})})})});
  }

 private:
  // The braces fill the sale by position and every value is a text, so two swapped entries would
  // still compile and store, say, the buyer as the unit.
  Task<std::optional<std::string>> store(Service service) override {
    return storeSale(std::move(service), widget().farmId, platform::DateTime::now(),
                     {product_.text(), quantity_.text(), unit_.text(), amount_.text(), buyer_.text(), notes_.text()});
  }
  std::string savedMessage() const override { return "Sale recorded"; }

  // A new form starts at 1 kg; the other fields start empty.
  TextEditingController product_, quantity_{"1"}, unit_{"kg"}, amount_, buyer_, notes_;
};

}  // namespace

std::unique_ptr<StateBase> SalesRecordFormPage::createState() const {
  return std::make_unique<SalesRecordFormPageState>();
}

}  // namespace hub::feed_records
