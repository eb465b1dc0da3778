/*
 * Builds the entry form for one batch of eggs set in an incubator and turns the typed text into an
 * IncubatorBatch. initState() proposes both dates and starts the group load; build() ties each
 * field to a controller of the state, and some validators read a second controller to compare two
 * fields. The shared base state runs those validators and the group check before it awaits send(),
 * which parses the text once more into typed values. A failure leaves the input in place, and a
 * success closes the form.
 */
#include "features/flock_records/presentation/pages/incubator_record_form.h"

#include "core/theme/app_theme_scope.h"
#include "features/farm_records/presentation/widgets/record_form_parts.h"
#include "features/flock_records/data/flock_record_fields.h"
#include "features/flock_records/data/flock_records_service.h"
#include "features/flock_records/presentation/pages/flock_record_form_state.h"
#include "platform/intl/date_format.h"

namespace hub::flock_records {

using farm_records::RecordDateField;
using farm_records::recordFieldRow;
using farm_records::recordHeaderCard;

using namespace engine;

namespace {

class IncubatorRecordFormState final : public FlockRecordFormState<IncubatorRecordForm> {
 public:
  void initState() override {
    // The clock is read once and both dates are derived from that moment, so opening the form
    // around midnight cannot base them on different days.
    const auto opened = platform::DateTime::now();
    setDate_.setText(platform::formatDate(opened, "yyyy-MM-dd"));
    // Both dates are written in the same year-month-day form, as send() and the hatch check read
    // them back from the text.
    expectedHatch_.setText(platform::formatDate(defaultExpectedHatchDate(opened), "yyyy-MM-dd"));
    loadGroupsOnOpening();
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto& t = theme::themeOf(context);
    TextStyle heading = t.textTheme.titleMedium;
    heading.fontWeight = 700;
    auto text = [](TextEditingController& c, const char* label, const char* helper) {
      return TextField({.controller = &c, .label = label, .helper = helper});
    };
    // A range whose minimum is above its maximum is a typing slip: refused
    // under "Min" rather than stored.
    auto range = [](TextEditingController& low, TextEditingController& high) {
      // The check sits on "Min" alone but reads "Max" when it runs, not when the field is built,
      // so a later change of the maximum counts. With 39 as minimum and 37 as maximum the message
      // appears under "Min". The captured reference leads to a member controller, which is why it
      // stays valid after this lambda returns.
      return recordFieldRow(
          {TextField({.controller = &low,
                      .label = "Min",
                      .keyboard = KeyboardType::Decimal,
                      .validator = [&high](const std::string& v) { return rangeMinError(v, high.text()); }}),
           TextField({.controller = &high, .label = "Max", .keyboard = KeyboardType::Decimal})});
    };
    std::vector<Node> fields = {
        recordHeaderCard(context, "egg", "You are entering incubation data"),
        groupChoice(),
        TextField({.controller = &batchId_,
                   .label = "Batch ID *",
                   .helper = "Unique identifier for this batch",
                   .validator = [](const std::string& v) -> std::optional<std::string> {
                     // Just an empty text is refused. The ID is sent exactly as typed, without the
                     // typedOrNone() step that the optional texts go through.
                     if (v.empty()) return "Required";
                     return std::nullopt;
                   }}),
        text(eggSource_, "Egg Source", "Where the eggs came from"),
        TextField({.controller = &numberOfEggs_,
                   .label = "Number of Eggs *",
                   .keyboard = KeyboardType::Number,
                   .validator = positiveCountError}),
        text(incubatorModel_, "Incubator Model", ""),
        Text("Temperature Range (°C)", {.style = heading}),
        range(temperatureMin_, temperatureMax_),
        Text("Humidity Range (%)", {.style = heading}),
        range(humidityMin_, humidityMax_),
        text(turningSchedule_, "Turning Schedule", "e.g., Every 4 hours"),
        make<RecordDateField>(&setDate_, "Set Date *"),
        // The hatch is still to come (up to a year ahead), and never before the eggs were set.
        make<RecordDateField>(&expectedHatch_, "Expected Hatch Date", 365,
                              [this](const std::string& day) { return hatchBeforeSetError(setDate_.text(), day); }),
        TextField({.controller = &notes_, .label = "Notes", .multiline = true, .minLines = 3, .maxLines = 3}),
        saveButton(),
    };
    return scaffold("Incubator Record", std::move(fields));
  }

 private:
  Task<void> send() override {
    // Checks the count again although the field has a validator, because the record needs a plain
    // number: the first test guards the dereference below, and the second refuses 0. The throw
    // comes before any request, and the base turns it into a message.
    const auto eggs = wholeNumberOf(numberOfEggs_.text());
    if (!eggs || *eggs < 1) throw std::invalid_argument("Number of eggs must be positive");
    // Both dates have to be readable, the expected hatch as well: if either is not, nothing is
    // sent.
    const auto set = dayOf(setDate_.text()), hatch = dayOf(expectedHatch_.text());
    if (!set || !hatch) throw std::invalid_argument("A date is not a date");
    // Each limit is parsed by itself and may be absent, so a batch can carry a minimum without a
    // maximum. No hatch result is set here.
    IncubatorBatch batch{.farmId = farmId(),
                         .batchId = batchId_.text(),
                         .eggSource = typedOrNone(eggSource_.text()),
                         .numberOfEggs = *eggs,
                         .incubatorModel = typedOrNone(incubatorModel_.text()),
                         .temperatureMin = decimalOf(temperatureMin_.text()),
                         .temperatureMax = decimalOf(temperatureMax_.text()),
                         .humidityMin = decimalOf(humidityMin_.text()),
                         .humidityMax = decimalOf(humidityMax_.text()),
                         .turningSchedule = typedOrNone(turningSchedule_.text()),
                         .setDate = set,
                         .expectedHatchDate = hatch,
                         .notes = typedOrNone(notes_.text()),
                         .groupId = groups_.sentGroupId()};
    // Returns the request's task without awaiting it; the base's save() awaits it, so failures of
    // the request surface there.
    return ref().read(flockRecordsServiceProvider)->createIncubatorBatch(farmId(), std::move(batch));
  }

  std::string savedMessage() const override { return "Incubator record saved"; }

  TextEditingController batchId_, eggSource_, numberOfEggs_, incubatorModel_, temperatureMin_, temperatureMax_,
      humidityMin_, humidityMax_, turningSchedule_, setDate_, expectedHatch_, notes_;
};

}  // namespace

std::unique_ptr<StateBase> IncubatorRecordForm::createState() const {
  return std::make_unique<IncubatorRecordFormState>();
}

}  // namespace hub::flock_records
