/*
 * Draws a form with one free-text note and stores it as a farm record. Saving validates the note,
 * builds the body with the current time and hands it to storeSalesRecord along with the engagement
 * service. The result is either a failure text, which is shown while the form stays open, or
 * nothing, in which case the page confirms and closes.
 */
#include "features/farmer/presentation/pages/records/other_record_form_page.h"

#include "core/utils/text.h"
#include "features/engagement/data/engagement_service.h"
#include "features/farmer/data/records/sales_record_values.h"
#include "features/farmer/data/records/store_sales_record.h"
#include "features/farmer/presentation/widgets/record_form_parts.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"

namespace hub::farmer {

using namespace engine;

namespace {

class OtherRecordFormPageState final : public platform::ConsumerState<OtherRecordFormPage> {
 public:
  Node build(BuildContext&, platform::WidgetRef&) override {
    return Scaffold(
        {.appBar = AppBar({.titleText = "Other record"}),
         .body = Form({.controller = &form_,
                       .child = recordFormBody(
                           {TextField({.controller = &notes_, .label = "Notes *", .multiline = true, .minLines = 1, .maxLines = 6,
                                       .validator = [](const std::string& v) -> std::optional<std::string> {
                                         // A note of nothing but spaces counts as empty. The
                                         // trimming is for this test alone; save passes the text
                                         // on as typed.
                                         if (trim(v).empty()) return "Required";
                                         return std::nullopt;
                                       }}),
                            recordSaveButton("Save", saving_, [this] { detach(save()); })})})});
  }

 private:
  // Back to where the form was opened from, or to the farm when it was opened directly.
  void leave() { widgets::popOrGo(context(), "/farms/" + std::to_string(widget().farmId)); }

  Task<void> save() {
    // The flag is tested first, so a press during a running save neither validates nor sends
    // again.
    if (saving_ || !form_.validate()) co_return;
    setState([this] { saving_ = true; });
    // The time is read when the note is saved, not when the page was opened.
    const auto record = otherRecordBody(widget().farmId, platform::DateTime::now(), notes_.text());
    auto storing = storeSalesRecord(ref().read(engagement::engagementServiceProvider), record);
    // Failure arrives as a value rather than an exception, hence no try block around the call.
    const auto failure = co_await storing;
    // Lowered on both paths, so a failed save can be repeated.
    setState([this] { saving_ = false; });
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    showFloatingMessage(context(), {.text = "Saved"});
    leave();
  }

  FormController form_;
  TextEditingController notes_;
  bool saving_ = false;
};

}  // namespace

std::unique_ptr<StateBase> OtherRecordFormPage::createState() const { return std::make_unique<OtherRecordFormPageState>(); }

}  // namespace hub::farmer
