/*
 * Draws the form for one batch of eggs set in an incubator and saves it. Opening it fills in both
 * dates and starts loading the recording groups; later builds draw from the text controllers, the
 * group selection and the submitting flag. A save runs the field validators and the group check,
 * turns the typed text into an IncubatorBatch and sends it through the flock records service.
 * Success leaves the page, while failure shows a message and keeps the form as typed.
 */
#include "features/farmer/presentation/pages/records/incubator_record_form.h"

#include "core/theme/app_theme_scope.h"
#include "features/farmer/data/record_field_values.h"
#include "features/farmer/data/recording_groups_service.h"
#include "features/farmer/data/records/flock_record_fields.h"
#include "features/farmer/data/records/flock_records_service.h"
#include "features/farmer/presentation/pages/records/record_group_selection.h"
#include "features/farmer/presentation/widgets/record_for_choice.h"
#include "features/farmer/presentation/widgets/record_form_parts.h"
#include "platform/intl/date_format.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"

namespace hub::farmer {

using namespace engine;

namespace {

class IncubatorRecordFormState final : public platform::ConsumerState<IncubatorRecordForm> {
 public:
  void initState() override {
    // One reading of the clock feeds both dates, so a form opened around midnight cannot count the
    // hatch from a different day than the set date it shows.
    const auto opened = platform::DateTime::now();
    setDate_.setText(platform::formatDate(opened, "yyyy-MM-dd"));
    expectedHatch_.setText(platform::formatDate(defaultExpectedHatchDate(opened), "yyyy-MM-dd"));
    // initState does not wait for the groups; until finishLoad runs, the chooser draws from the
    // selection's initial loading state.
    detach(loadGroups());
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
      // The validator reads the maximum when it runs, not when the form is built, so it compares
      // against the latest typing. Both parameters refer to controllers that are members of this
      // state, so the captured reference still holds after build has returned.
      return recordFieldRow(
          {TextField({.controller = &low,
                      .label = "Min",
                      .keyboard = KeyboardType::Decimal,
                      .validator = [&high](const std::string& v) { return rangeMinError(v, high.text()); }}),
           TextField({.controller = &high, .label = "Max", .keyboard = KeyboardType::Decimal})});
    };
    std::vector<Node> fields = {
        recordHeaderCard(context, "egg", "You are entering incubation data"),
        recordForChoice({.groups = &groups_.groups,
                         .loading = groups_.loading,
                         .byGroup = groups_.byGroup,
                         .selectedGroupId = groups_.groupId,
                         .groupError = groups_.error,
                         .onByGroupChanged = [this](bool on) { setState([&] { groups_.setByGroup(on); }); },
                         .onGroupSelected = [this](std::optional<std::int64_t> id) {
                           // Each change to the selection goes through setState, because build
                           // passes its switch, chosen id and error on to the chooser.
                           setState([&] { groups_.select(id); });
                         },
                         .onSetUpGroups = [this] { detach(openGroups()); }}),
        TextField({.controller = &batchId_,
                   .label = "Batch ID *",
                   .helper = "Unique identifier for this batch",
                   .validator = [](const std::string& v) -> std::optional<std::string> {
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
        recordSaveButton("Save Record", submitting_, [this] { detach(submit()); }),
    };
    return Scaffold(
        {.appBar = AppBar({.titleText = "Incubator Record",
                           .leading = IconButton({.onPressed = [this] { widgets::popOrGo(this->context(), farmLocation()); },
                                                  .icon = "close",
                                                  .tooltip = "Close"}),
                           .actions = {recordGroupsAction(!groups_.groups.empty(), [this] { detach(openGroups()); })}}),
         .body = Form({.controller = &form_, .child = recordFormBody(std::move(fields))})});
  }

 private:
  // Where popOrGo goes when there is no earlier page to return to; farm 12 gives "/farms/12". The
  // close button and a finished save share it.
  std::string farmLocation() const { return "/farms/" + std::to_string(widget().farmId); }

  // Runs at opening and again after the groups page. The whole result is handed to finishLoad in
  // one setState, so the list and the loading flag are redrawn together.
  Task<void> loadGroups() {
    auto loading = tryLoadRecordingGroups(ref().read(recordingGroupsServiceProvider), widget().farmId);
    auto loaded = co_await loading;
    setState([&] { groups_.finishLoad(std::move(loaded)); });
  }

  // The reload waits for the pushed page to finish, so groups added or changed there are in the
  // list when the user is back on this form.
  Task<void> openGroups() {
    auto pushing = platform::Router::of(context()).pushAny(recordingGroupsLocation(widget().farmId));
    co_await pushing;
    auto reloading = loadGroups();
    co_await reloading;
  }

  // Checks, locks, converts and sends, in that order. The flag goes up after both checks have
  // passed, so a refused press leaves the button usable. A failed send lowers it again; after a
  // successful one it stays up, because the page is being left.
  Task<void> submit() {
    // A second press that arrives before the disabled button is drawn must
    // not send the batch twice.
    if (submitting_) co_return;
    // Both checks run before either can end the save, so one press shows the field errors and the
    // group error together.
    const bool fieldsValid = form_.validate();
    bool groupValid = false;
    // build reads groups_.error, so the check runs inside setState to have its outcome drawn.
    setState([&] { groupValid = groups_.validate(); });
    if (!fieldsValid || !groupValid) co_return;
    setState([this] { submitting_ = true; });
    // Kept outside the try block so that the flag and the message are dealt with once, after the
    // handler has finished.
    std::optional<std::string> failure;
    try {
      // The validator returns an error text and no number, so the count is parsed again here. A
      // count of 0 or text that gives no number throws, and the catch below turns that into the
      // message shown instead of sending the batch.
      const auto eggs = wholeNumberOf(numberOfEggs_.text());
      if (!eggs || *eggs < 1) throw std::invalid_argument("Number of eggs must be positive");
      const auto set = dayOf(setDate_.text()), hatch = dayOf(expectedHatch_.text());
      // Both dates must be readable before the batch is built; the hatch date stops the save just
      // as the set date does.
      if (!set || !hatch) throw std::invalid_argument("A date is not a date");
      // The batch ID is passed on as typed, while the other texts go through typedOrNone and the
      // four limits through decimalOf. The group comes from sentGroupId() and not from the chosen
      // id, which leaves it to the selection to decide what is sent.
      IncubatorBatch batch{.farmId = widget().farmId,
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
      auto sending = ref().read(flockRecordsServiceProvider)->createIncubatorBatch(widget().farmId, std::move(batch));
      co_await sending;
    } catch (...) {
      failure = recordErrorMessage(std::current_exception());
    }
    if (failure) {
      // Without this reset submit would return at its first line on every later press, and the
      // user could not try again.
      setState([this] { submitting_ = false; });
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    // Shown before leaving, while context() still belongs to a page on display.
    showFloatingMessage(context(), {.text = "Incubator record saved"});
    widgets::popOrGo(context(), farmLocation());
  }

  FormController form_;
  TextEditingController batchId_, eggSource_, numberOfEggs_, incubatorModel_, temperatureMin_, temperatureMax_,
      humidityMin_, humidityMax_, turningSchedule_, setDate_, expectedHatch_, notes_;
  bool submitting_ = false;
  // Holds the group list, loading flag, by-group switch, chosen id and error as one object, so the
  // chooser and submit work from the same state.
  RecordGroupSelection groups_;
};

}  // namespace

std::unique_ptr<StateBase> IncubatorRecordForm::createState() const {
  return std::make_unique<IncubatorRecordFormState>();
}

}  // namespace hub::farmer
