/*
 * Collects one medication or treatment entry and posts it through the record service. At start the
 * state sets today's date, begins loading batches and groups, and takes over a waiting health scan
 * as the first text of two fields. Text lives in the controllers, while the type, the group choice
 * and their errors are members changed through setState. Saving checks the fields and these
 * choices together and sends the entry only when all pass.
 */
#include "features/feed_records/presentation/pages/medication_record_form.h"

#include "core/ai/services/health_assessment_bridge.h"
#include "features/ai/presentation/widgets/ai_entry_buttons.h"
#include "features/feed_records/data/health_treatment_values.h"
#include "features/feed_records/presentation/pages/batch_and_group_form_state.h"

namespace hub::feed_records {

using farm_records::RecordDateField;
using farm_records::recordForChoice;
using farm_records::recordGroupError;
using farm_records::recordHeaderCard;
using farm_records::recordSaveButton;
using farm_records::todayDayText;

using namespace engine;

namespace {

// Unlike the feed usage form it has no lot to fix the group, so a switch and an id are all the
// scope it keeps.
class MedicationRecordFormState final : public BatchAndGroupFormState<MedicationRecordForm> {
 public:
  // The scan is looked for only here, when the form's state is created, so its text is in place
  // before the first build and cannot overwrite what the farmer types later.
  void initState() override {
    date_.setText(todayDayText());
    loadBatchesAndGroups();
    applyHealthScanPrefill();
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    std::vector<Node> fields = {
        recordHeaderCard(context, "medical_services", "You are entering medication/treatment data")};
    fields.push_back(recordForChoice({.groups = &groups(),
                                      .loading = groupsLoading(),
                                      .byGroup = byGroup_,
                                      .selectedGroupId = groupId_,
                                      .groupError = groupError_,
                                      .onByGroupChanged =
                                          [this](bool byGroup) {
                                            setState([&] {
                                              byGroup_ = byGroup;
                                              // submit sends groupId_ without looking at the
                                              // switch, so the id has to go when whole farm is
                                              // chosen; otherwise the entry would still be
                                              // recorded for that group.
                                              if (!byGroup) groupId_.reset();
                                              groupError_.reset();
                                            });
                                          },
                                      .onGroupSelected =
                                          [this](std::optional<std::int64_t> id) {
                                            setState([&] {
                                              groupId_ = id;
                                              groupError_.reset();
                                            });
                                          },
                                      .onSetUpGroups = [this] { detach(openGroups()); }}));
    fields.push_back(make<RecordDateField>(&date_, "Treatment Date *"));
    // The type starts empty and has no default, so the farmer must choose one. The dropdown has no
    // validator; submit sets typeError_ and a choice clears it.
    fields.push_back(DropdownOf<std::string>({.items = treatmentTypeOptions(),
                                              .value = treatmentType_,
                                              .onChanged =
                                                  [this](std::string v) {
                                                    setState([&] {
                                                      treatmentType_ = v;
                                                      typeError_.reset();
                                                    });
                                                  },
                                              .label = "Treatment Type *",
                                              .errorText = typeError_}));
    // The label is the batch number alone, or empty text when the batch has none. If batchField
    // returns nothing, the field is left out.
    if (auto batch = batchField([](const ActiveBirdBatch& b) { return b.batchNumber.value_or(""); }))
      fields.push_back(*batch);
    fields.push_back(TextField({.controller = &medication_,
                                .label = "Medication Name *",
                                .validator = [](const std::string& v) -> std::optional<std::string> {
                                  // This is the one validator written in this form. The texts for
                                  // dosage, duration and withdrawal may stay empty.
                                  if (v.empty()) return "Required";
                                  return std::nullopt;
                                }}));
    fields.push_back(
        TextField({.controller = &symptoms_, .label = "Symptoms", .multiline = true, .minLines = 3, .maxLines = 3}));
    fields.push_back(make<ai::HealthScanButton>(widget().farmId));
    fields.push_back(TextField({.controller = &dosage_, .label = "Dosage"}));
    fields.push_back(
        TextField({.controller = &duration_, .label = "Duration (days)", .keyboard = KeyboardType::Number}));
    fields.push_back(TextField({.controller = &withdrawal_,
                                .label = "Withdrawal Period (days)",
                                .helper = "Days before eggs/meat can be sold",
                                .keyboard = KeyboardType::Number}));
    fields.push_back(
        TextField({.controller = &notes_, .label = "Notes", .multiline = true, .minLines = 3, .maxLines = 3}));
    fields.push_back(recordSaveButton("Save Record", [this] { return submit(); }));
    return scaffold("Medication / Treatment Record", std::move(fields));
  }

 private:
  // A health scan of this farm left for this form: taken once, into the
  // symptoms and the notes; one of another farm stays for its own form.
  void applyHealthScanPrefill() {
    // Taking removes the scan from the bridge, so call this once per form. With no scan for this
    // farm both fields stay empty.
    auto assessment = ai::HealthAssessmentBridge::takeFor(widget().farmId);
    if (!assessment) return;
    // Both texts are a starting point only: they land in ordinary controllers, and submit reads
    // whatever the farmer has made of them.
    symptoms_.setText(ai::HealthAssessmentFormPrefill::symptomsText(*assessment));
    notes_.setText(ai::HealthAssessmentFormPrefill::notesText(*assessment));
  }

  Task<void> submit() {
    // Kept in a variable so that the type and group are checked even when a field fails, and all
    // errors show after one press.
    const bool fieldsValid = form_.validate();
    setState([this] {
      typeError_ = treatmentType_ ? std::nullopt : std::optional<std::string>("Required");
      // A group is demanded only when the switch is on and the farm lists groups. With no groups
      // there is nothing to pick, so the save is not held up by an error the farmer could not
      // clear.
      groupError_ = byGroup_ && !groups().empty() ? recordGroupError(byGroup_, groupId_) : std::nullopt;
    });
    // Past this line treatmentType_ is known to hold a value, which the entry below dereferences.
    if (!fieldsValid || typeError_ || groupError_) co_return;
    auto day = platform::DateTime::parseIso(date_.text());
    // The date is dereferenced too, so text that does not parse as an ISO date ends the save here,
    // before anything is sent.
    if (!day) co_return;
    // Only the date is parsed. Duration and withdrawal days go on as the text typed, so a blank
    // field reaches the service as empty text and not as 0.
    TreatmentEntry entry{.farmId = widget().farmId,
                         .day = *day,
                         .treatmentType = *treatmentType_,
                         .symptoms = symptoms_.text(),
                         .medicationName = medication_.text(),
                         .dosage = dosage_.text(),
                         .durationDays = duration_.text(),
                         .withdrawalDays = withdrawal_.text(),
                         .notes = notes_.text(),
                         .batchId = batchId_,
                         .groupId = groupId_};
    auto posting = saveRecord(service()->createTreatment(std::move(entry)), "Treatment record saved");
    co_await posting;
  }

  // Checks the choice against the groups now listed, so that an id the farmer can no longer see is
  // not sent by submit.
  void forgetUnlistedGroups() override {
    forgetIfUnlisted(groupId_);
    if (groups().empty()) byGroup_ = false;  // the chips can only show "Whole farm"
  }

  TextEditingController date_, medication_, symptoms_, dosage_, duration_, withdrawal_, notes_;
  // Starts as whole farm with no group, so an untouched choice passes submit's group check.
  bool byGroup_ = false;
  std::optional<std::int64_t> groupId_;
  std::optional<std::string> treatmentType_;
  // Written by submit, shown by build, and cleared when the matching choice changes; submit
  // returns early while either is set.
  std::optional<std::string> typeError_, groupError_;
};

}  // namespace

std::unique_ptr<StateBase> MedicationRecordForm::createState() const {
  return std::make_unique<MedicationRecordFormState>();
}

}  // namespace hub::feed_records
