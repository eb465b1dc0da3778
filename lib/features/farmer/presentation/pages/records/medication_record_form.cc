/*
 * Draws the form for one medication or treatment on a farm and posts it as a health treatment.
 * Opening it starts two separate loads, active bird batches and recording groups, and the form
 * stays usable if either fails. Typed text lives in controllers, but the treatment type, batch and
 * group are plain members changed through setState. The type and the group are therefore checked
 * by hand in submit, beside the form's own validators. A successful save leaves the page; a failed
 * one shows the reason and keeps the entries.
 */
#include "features/farmer/presentation/pages/records/medication_record_form.h"

#include "core/network/api_client_provider.h"
#include "engine/async/uncaught.h"
#include "features/farmer/data/record_field_values.h"
#include "features/farmer/data/recording_group.h"
#include "features/farmer/data/recording_groups_service.h"
#include "features/farmer/data/records/active_bird_batches.h"
#include "features/farmer/data/records/health_treatment_values.h"
#include "features/farmer/presentation/widgets/record_for_choice.h"
#include "features/farmer/presentation/widgets/record_form_parts.h"
#include "platform/json/json_values.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/loading_widget.h"

namespace hub::farmer {

using namespace engine;
using nlohmann::json;

namespace {

class MedicationRecordFormState final : public platform::ConsumerState<MedicationRecordForm> {
 public:
  void initState() override {
    date_.setText(todayDayText());
    // The two loads are independent: neither waits for the other, and each has its own loading
    // flag.
    detach(loadBatches());
    detach(loadGroups());
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    std::vector<Node> fields = {recordHeaderCard(context, "medical_services", "You are entering medication/treatment data")};
    fields.push_back(recordForChoice({.groups = &groups_,
                                      .loading = groupsLoading_,
                                      .byGroup = byGroup_,
                                      .selectedGroupId = groupId_,
                                      .groupError = groupError_,
                                      .onByGroupChanged = [this](bool byGroup) {
                                        // Switching by-group off must also drop the chosen group,
                                        // because submit sends groupId_ without looking at
                                        // byGroup_. With group 7 chosen and the switch then turned
                                        // off, groupId_ is empty and no group is sent; without the
                                        // reset, 7 would still go out.
                                        setState([&] {
                                          byGroup_ = byGroup;
                                          if (!byGroup) groupId_.reset();
                                          groupError_.reset();
                                        });
                                      },
                                      .onGroupSelected = [this](std::optional<std::int64_t> id) {
                                        // A new choice clears the error left by an earlier press,
                                        // so it does not linger until the next save.
                                        setState([&] {
                                          groupId_ = id;
                                          groupError_.reset();
                                        });
                                      },
                                      .onSetUpGroups = [this] { detach(openGroups()); }}));
    fields.push_back(make<RecordDateField>(&date_, "Treatment Date *"));
    fields.push_back(DropdownOf<std::string>({.items = treatmentTypeOptions(),
                                              .value = treatmentType_,
                                              .onChanged = [this](std::string v) {
                                                // Submit sets typeError_, and picking a type removes
                                                // it at once.
                                                setState([&] {
                                                  treatmentType_ = v;
                                                  typeError_.reset();
                                                });
                                              },
                                              .label = "Treatment Type *",
                                              .errorText = typeError_}));
    // While loading, a placeholder takes the field's place. After that the dropdown appears if
    // there are batches; with an empty list, which is also what a failed load leaves, the field is
    // omitted because a batch is optional.
    if (batchesLoading_) {
      fields.push_back(make<widgets::LoadingWidget>(widgets::LoadingWidgetProps{.message = "Loading batches...", .compact = true}));
    } else if (!batches_.empty()) {
      // The dropdown needs a plain number for each item, so 0 stands for "None" here while
      // batchId_ uses an empty optional. An empty batchId_ shows as 0, picking 14 stores 14, and
      // picking 0 empties it again.
      std::vector<std::pair<std::int64_t, std::string>> items = {{0, "None"}};
      for (const json& b : batches_) {
        // A batch whose number is absent or null still gets an item, with an empty label.
        const json* number = platform::member(b, "batch_number");
        items.push_back({*platform::intAt(b, "id"), number && !number->is_null() ? platform::textAsReceived(*number) : ""});
      }
      fields.push_back(DropdownOf<std::int64_t>({.items = std::move(items),
                                                 .value = batchId_.value_or(0),
                                                 .onChanged = [this](std::int64_t id) {
                                                   setState([&] { batchId_ = id ? std::optional<std::int64_t>(id) : std::nullopt; });
                                                 },
                                                 .label = "Bird Batch (Optional)"}));
    }
    fields.push_back(TextField({.controller = &medication_, .label = "Medication Name *",
                                .validator = [](const std::string& v) -> std::optional<std::string> {
                                  if (v.empty()) return "Required";
                                  return std::nullopt;
                                }}));
    // The fields from here down have no validator, so they cannot hold back a save. Duration and
    // withdrawal are passed to treatmentRecordBody as text, and the number keyboard is the one
    // restriction set here.
    fields.push_back(TextField({.controller = &symptoms_, .label = "Symptoms", .multiline = true, .minLines = 3, .maxLines = 3}));
    fields.push_back(TextField({.controller = &dosage_, .label = "Dosage"}));
    fields.push_back(TextField({.controller = &duration_, .label = "Duration (days)", .keyboard = KeyboardType::Number}));
    fields.push_back(TextField({.controller = &withdrawal_, .label = "Withdrawal Period (days)",
                                .helper = "Days before eggs/meat can be sold", .keyboard = KeyboardType::Number}));
    fields.push_back(TextField({.controller = &notes_, .label = "Notes", .multiline = true, .minLines = 3, .maxLines = 3}));
    fields.push_back(recordSaveButton("Save Record", saving_, [this] { detach(submit()); }));
    return Scaffold(
        {.appBar = AppBar({.titleText = "Medication / Treatment Record",
                           .leading = IconButton({.onPressed = [this] { leave(); },
                                                  .icon = "close", .tooltip = "Close"}),
                           .actions = {recordGroupsAction(!groups_.empty(), [this] { detach(openGroups()); })}}),
         .body = Form({.controller = &form_, .child = recordFormBody(std::move(fields))})});
  }

 private:
  // Back to where the form was opened from, or to the farm when it was opened directly.
  void leave() { widgets::popOrGo(context(), "/farms/" + std::to_string(widget().farmId)); }

  // Raises its flag itself, since batchesLoading_ starts as false, and lowers it after success and
  // failure alike.
  Task<void> loadBatches() {
    setState([this] { batchesLoading_ = true; });
    try {
      auto loading = loadActiveBirdBatches(ref().read(apiClientProvider), widget().farmId);
      batches_ = co_await loading;
    } catch (...) {
      // The treatment can still be saved without a batch.
    }
    // batches_ was assigned without setState, so this call is also what brings the new items onto
    // the screen.
    setState([this] { batchesLoading_ = false; });
  }

  // Also used for reloading. The flag is not raised again then, so the chooser keeps showing the
  // earlier list while the new one is fetched, and keeps it if the fetch fails.
  Task<void> loadGroups() {
    try {
      auto loading = ref().read(recordingGroupsServiceProvider)->list(widget().farmId);
      groups_ = co_await loading;
    } catch (...) {
      // The list stays as it was.
    }
    setState([this] { groupsLoading_ = false; });
  }

  // Reloads after the pushed page has finished, so changes made to the groups there show up in the
  // chooser.
  Task<void> openGroups() {
    auto pushing = platform::Router::of(context()).pushAny(recordingGroupsLocation(widget().farmId));
    co_await pushing;
    auto reloading = loadGroups();
    co_await reloading;
  }

  // Returns at once while a save is running. Otherwise the checks come first and saving_ is raised
  // after them, so an early return cannot leave the button locked.
  Task<void> submit() {
    if (saving_) co_return;
    const bool fieldsValid = form_.validate();
    setState([this] {
      typeError_ = treatmentType_ ? std::nullopt : std::optional<std::string>("Required");
      // A group is demanded when by-group is on and there is at least one to pick. With an empty
      // list the error stays clear, so a farm without groups, or one whose groups failed to load,
      // can still save.
      groupError_ = byGroup_ && !groups_.empty() ? recordGroupError(byGroup_, groupId_) : std::nullopt;
    });
    // Passing this line also guarantees that treatmentType_ holds a value, which the dereference
    // in the body below depends on.
    if (!fieldsValid || typeError_ || groupError_) co_return;
    auto day = platform::DateTime::parseIso(date_.text());
    if (!day) co_return;
    setState([this] { saving_ = true; });
    // Built before the request is awaited, so typing that continues during the send does not
    // change what is sent.
    const json body = treatmentRecordBody({.farmId = widget().farmId, .day = *day, .treatmentType = *treatmentType_,
                                           .symptoms = symptoms_.text(), .medicationName = medication_.text(),
                                           .dosage = dosage_.text(), .durationDays = duration_.text(),
                                           .withdrawalDays = withdrawal_.text(), .notes = notes_.text(),
                                           .batchId = batchId_, .groupId = groupId_});
    std::optional<std::string> failure;
    try {
      auto sending =
          ref().read(apiClientProvider)->post("/farmers/farms/" + std::to_string(widget().farmId) + "/health-treatments", body);
      co_await sending;
    } catch (...) {
      failure = recordErrorMessage(std::current_exception());
    }
    // Lowered for both outcomes, before the result is looked at, so the form can be used again
    // after a failure.
    setState([this] { saving_ = false; });
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    showFloatingMessage(context(), {.text = "Treatment record saved"});
    leave();
  }

  FormController form_;
  TextEditingController date_, medication_, symptoms_, dosage_, duration_, withdrawal_, notes_;
  std::vector<json> batches_;
  bool batchesLoading_ = false;
  // Empty means no batch; the dropdown's 0 is converted before it is stored here.
  std::optional<std::int64_t> batchId_;
  std::vector<RecordingGroup> groups_;
  // Starts as true because the load begins in initState, so the first build does not present the
  // empty list as a finished answer.
  bool groupsLoading_ = true;
  bool byGroup_ = false;
  std::optional<std::int64_t> groupId_;
  // Empty until the user picks one; no type is preselected, which is why submit has to check it.
  std::optional<std::string> treatmentType_;
  bool saving_ = false;
  std::optional<std::string> typeError_, groupError_;
};

}  // namespace

std::unique_ptr<StateBase> MedicationRecordForm::createState() const { return std::make_unique<MedicationRecordFormState>(); }

}  // namespace hub::farmer
