/*
 * Builds the entry form for one breeding observation and turns its typed text into a
 * BreedingRecord. initState() fills in today and starts the group load, build() lays the fields
 * over controllers that the state owns, and the shared base state drives the saving: it validates
 * the fields and the group choice, then awaits send(). After a failure the base shows a message
 * and leaves the controllers alone, so the input survives; after a success it shows savedMessage()
 * and leaves the page.
 */
#include "features/flock_records/presentation/pages/breeding_record_form.h"

#include "core/theme/app_theme_scope.h"
#include "features/farm_records/presentation/widgets/record_form_parts.h"
#include "features/flock_records/data/flock_record_fields.h"
#include "features/flock_records/data/flock_records_service.h"
#include "features/flock_records/presentation/pages/flock_record_form_state.h"

namespace hub::flock_records {

using farm_records::RecordDateField;
using farm_records::recordFieldRow;
using farm_records::recordHeaderCard;
using farm_records::todayDayText;

using namespace engine;

namespace {

class BreedingRecordFormState final : public FlockRecordFormState<BreedingRecordForm> {
 public:
  // The group load is detached, so this returns at once and the form can be filled in while the
  // groups are still on their way.
  void initState() override {
    recordDate_.setText(todayDayText());
    loadGroupsOnOpening();
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto& t = theme::themeOf(context);
    TextStyle heading = t.textTheme.titleMedium;
    heading.fontWeight = 700;
    // The field keeps the controller's address, so pass a member of this state and not a local. A
    // field that is not required gets no validator: a blank egg count passes the check and send()
    // turns it into 0.
    auto count = [](TextEditingController& c, const char* label, bool required) {
      return TextField({.controller = &c,
                        .label = label,
                        .keyboard = KeyboardType::Number,
                        .validator = required ? std::function(positiveCountError) : nullptr});
    };
    std::vector<Node> fields = {
        recordHeaderCard(context, "favorite", "You are entering breeding/fertility data"),
        groupChoice(),
        make<RecordDateField>(&recordDate_, "Record Date *"),
        Text("Breeder Stock", {.style = heading}),
        recordFieldRow({count(maleCount_, "Male Count *", true), count(femaleCount_, "Female Count *", true)}),
        count(parentStockAge_, "Parent Stock Age (weeks)", false),
        TextField({.controller = &breederGroupId_,
                   .label = "Breeder Group ID",
                   .helper = "Optional identifier for this breeder group"}),
        Text("Egg Collection", {.style = heading}),
        recordFieldRow({count(eggsCollected_, "Eggs Collected", false), count(eggsFertile_, "Fertile Eggs", false)}),
        TextField({.controller = &notes_, .label = "Notes", .multiline = true, .minLines = 3, .maxLines = 3}),
        saveButton(),
    };
    return scaffold("Breeding / Fertility Record", std::move(fields));
  }

 private:
  // Throws before any request is made when the date cannot be read. The base calls this inside its
  // try block, so such a throw and a failed request both end as a message.
  Task<void> send() override {
    const auto day = dayOf(recordDate_.text());
    if (!day) throw std::invalid_argument("Record date is not a date");
    // Counts that yield no number go out as 0, while the parent stock age stays absent, so an
    // unknown age is not recorded as 0 weeks.
    BreedingRecord record{.farmId = farmId(),
                          .recordDate = day,
                          .maleCount = wholeNumberOf(maleCount_.text()).value_or(0),
                          .femaleCount = wholeNumberOf(femaleCount_.text()).value_or(0),
                          .parentStockAgeWeeks = wholeNumberOf(parentStockAge_.text()),
                          .eggsCollected = wholeNumberOf(eggsCollected_.text()).value_or(0),
                          .eggsFertile = wholeNumberOf(eggsFertile_.text()).value_or(0),
                          .breederGroupId = typedOrNone(breederGroupId_.text()),
                          .notes = typedOrNone(notes_.text()),
                          .groupId = groups_.sentGroupId()};
    return ref().read(flockRecordsServiceProvider)->createBreedingRecord(farmId(), std::move(record));
  }

  std::string savedMessage() const override { return "Breeding record saved"; }

  TextEditingController recordDate_, maleCount_, femaleCount_, parentStockAge_, eggsCollected_, eggsFertile_,
      breederGroupId_, notes_;
};

}  // namespace

std::unique_ptr<StateBase> BreedingRecordForm::createState() const {
  return std::make_unique<BreedingRecordFormState>();
}

}  // namespace hub::flock_records
