/*
 * Shows a one-field form for a farm note and saves it. The page creates the state class below,
 * whose build ties the notes field to the form controller inherited from SalesRecordFormState.
 * Pressing Save runs the inherited save(), which validates the field, calls store() here and shows
 * either the returned failure or savedMessage().
 */
#include "features/feed_records/presentation/pages/other_record_form_page.h"

#include "core/utils/text.h"
#include "features/farm_records/presentation/widgets/record_form_parts.h"
#include "features/feed_records/data/sales_record_values.h"
#include "features/feed_records/presentation/pages/sales_record_form_state.h"

namespace hub::feed_records {

using farm_records::recordFormBody;
using farm_records::recordSaveButton;

using namespace engine;

namespace {

class OtherRecordFormPageState final : public SalesRecordFormState<OtherRecordFormPage> {
 public:
  Node build(BuildContext&, platform::WidgetRef&) override {
    return Scaffold({.appBar = AppBar({.titleText = "Other record"}),
                     .body = Form({.controller = &form_,
                                   .child = recordFormBody(
                                       {TextField({.controller = &notes_,
                                                   .label = "Notes *",
                                                   .multiline = true,
                                                   .minLines = 1,
                                                   .maxLines = 6,
                                                   .validator = [](const std::string& v) -> std::optional<std::string> {
                                                     // A note of three spaces trims to nothing and is
                                                     // refused. The trimming serves this test only:
                                                     // store() passes on the text as typed.
                                                     if (trim(v).empty()) return "Required";
                                                     return std::nullopt;
                                                   }}),
                                        recordSaveButton("Save", [this] { return save(); })})})});
  }

 private:
  // Reached from save() only after the form validates. The form has no date field, so the record
  // is given the current time at the press.
  Task<std::optional<std::string>> store(Service service) override {
    return storeOtherRecord(std::move(service), widget().farmId, platform::DateTime::now(), notes_.text());
  }
  std::string savedMessage() const override { return "Saved"; }

  TextEditingController notes_;
};

}  // namespace

std::unique_ptr<StateBase> OtherRecordFormPage::createState() const {
  return std::make_unique<OtherRecordFormPageState>();
}

}  // namespace hub::feed_records
