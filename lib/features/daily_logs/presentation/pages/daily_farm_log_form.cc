/*
 * Builds the form for a farm day's general operations and saves it as a new log. The state holds
 * the texts and the choice between the whole farm and one group, while the base class supplies the
 * group list. submit() checks the input, gathers it through draft(), hands it to the offline
 * service and leaves the page. When the save fails, it shows a message and stays.
 */
#include "features/daily_logs/presentation/pages/daily_farm_log_form.h"

#include <glib.h>

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/uncaught.h"
#include "features/ai/presentation/widgets/ai_entry_buttons.h"
#include "features/daily_logs/data/daily_farm_log_offline_service.h"
#include "features/farm_records/data/record_field_values.h"
#include "features/farm_records/data/recording_groups_service.h"
#include "features/farm_records/presentation/pages/record_groups_form_state.h"
#include "features/farm_records/presentation/widgets/record_for_choice.h"
#include "features/farm_records/presentation/widgets/record_form_parts.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"

namespace hub::daily_logs {

using farm_records::RecordDateField;
using farm_records::recordDecimalField;
using farm_records::recordFieldRow;
using farm_records::recordForChoice;
using farm_records::recordFormBody;
using farm_records::recordGroupError;
using farm_records::recordGroupsAction;
using farm_records::recordHeaderCard;
using farm_records::recordSaveButton;
using farm_records::todayDayText;

using namespace engine;

namespace {

// Replaces the raw failure text when that contains "already exists"; other failures get the
// general message.
constexpr const char* kLogFormDayTaken = "A log for this date already exists. Please edit the existing log.";

class DailyFarmLogFormState final : public farm_records::RecordGroupsFormState<DailyFarmLogForm> {
  // Kept apart from selectedGroupId_, because the user can switch to groups before picking one.
  // submit() hands both to recordGroupError, so that this state in between is checked before a
  // save.
  bool byGroup_ = false;
  std::optional<std::int64_t> selectedGroupId_;
  std::optional<std::string> groupError_;
  TextEditingController date_, weather_, temperature_, humidity_, activities_, observations_, notes_;

  void initState() override {
    // The day is set before the group load starts, so the form does not depend on that load for
    // its date.
    date_.setText(todayDayText());
    detach(loadGroups());
  }

  // A group removed meanwhile can no longer be chosen.
  void forgetUnlistedGroups() override {
    forgetIfUnlisted(selectedGroupId_);
    // With no groups left the form falls back to the whole farm, as submit() asks for a group only
    // while some are listed.
    if (groups().empty()) byGroup_ = false;
  }

  // Copies the texts at the moment of the call, so typing during a running save does not change
  // what is sent. The group goes along only while byGroup_ is on; no group stands for the whole
  // farm. Temperature and humidity are passed on as typed, without conversion here.
  DailyFarmLogDraft draft() {
    return {.farmId = widget().farmId,
            .groupId = byGroup_ ? selectedGroupId_ : std::nullopt,
            .day = date_.text(),
            .weather = weather_.text(),
            .temperature = temperature_.text(),
            .humidity = humidity_.text(),
            .activities = activities_.text(),
            .observations = observations_.text(),
            .notes = notes_.text()};
  }

  Task<void> submit() {
    // Both checks run before either can end the submit, so a bad field and a missing group show up
    // together. The setState below also clears an earlier group error once the choice is right.
    const auto groupError = recordGroupError(byGroup_ && !groups().empty(), selectedGroupId_);
    const bool fieldsOk = form_.validate();
    setState([&] { groupError_ = groupError; });
    if (!fieldsOk || groupError) co_return;
    std::optional<DailyFarmLogSaveResult> result;
    std::optional<std::string> failure;
    try {
      auto service = ref().read(dailyFarmLogOfflineServiceProvider);
      auto saving = service->saveNewLog(draft());
      result = co_await saving;
    } catch (const Cancelled&) {
      // A cancelled task is no failed save: it keeps unwinding, and no message is shown.
      throw;
    } catch (...) {
      // The exception's own text and the formatted API error are joined, because the search for
      // "already exists" below should find the words in either of them.
      failure = describeException(std::current_exception()) + " " + formatApiError(std::current_exception());
    }
    if (failure) {
      g_debug("Error saving log: %s", failure->c_str());
      showFloatingMessage(
          context(),
          {.text = failure->find("already exists") != std::string::npos ? kLogFormDayTaken : "Error saving log"});
      // Staying on the page keeps the typed texts for another try.
      co_return;
    }
    // The result is set by now: a failure has returned above and a cancellation has left the
    // coroutine.
    showFloatingMessage(context(), {.text = result->syncedOnline ? "Daily log saved"
                                                                 : "Daily log saved offline — will sync when online"});
    leave();
  }

  // The controller belongs to the state and is passed as a pointer, so draft() reads what the
  // field edits without any copying back. Minimum and maximum lines are equal, which fixes the
  // height: 4 gives a multiline field of four lines, 1 a plain text field.
  Node textInput(TextEditingController* controller, std::string label, std::string helper = "", int lines = 1) {
    return TextField({.controller = controller,
                      .label = std::move(label),
                      .helper = std::move(helper),
                      .multiline = lines > 1,
                      .minLines = lines,
                      .maxLines = lines,
                      .keyboard = lines > 1 ? KeyboardType::Multiline : KeyboardType::Text});
  }

 public:
  Node build(BuildContext& context, platform::WidgetRef&) override {
    TextStyle heading = theme::themeOf(context).textTheme.titleMedium;
    heading.fontWeight = 700;
    std::vector<Node> children;
    children.push_back(recordHeaderCard(context, "assignment", "You are entering daily farm operations data"));
    children.push_back(recordForChoice({.groups = &groups(),
                                        .loading = groupsLoading(),
                                        .byGroup = byGroup_,
                                        .selectedGroupId = selectedGroupId_,
                                        .groupError = groupError_,
                                        .onByGroupChanged =
                                            [this](bool on) {
                                              setState([&] {
                                                byGroup_ = on;
                                                // Switching back to the whole farm also drops the
                                                // picked group, so switching to groups again starts
                                                // without a selection.
                                                if (!on) selectedGroupId_.reset();
                                                groupError_.reset();
                                              });
                                            },
                                        .onGroupSelected =
                                            [this](std::optional<std::int64_t> id) {
                                              setState([&] {
                                                selectedGroupId_ = id;
                                                // A pick answers the error, so it goes at once
                                                // instead of staying until the next save.
                                                groupError_.reset();
                                              });
                                            },
                                        .onSetUpGroups = [this] { detach(openGroups()); }}));
    children.push_back(make<RecordDateField>(&date_));
    children.push_back(Text("Weather & Conditions", {.style = heading}));
    children.push_back(textInput(&weather_, "Weather Conditions", "e.g., Sunny, Rainy, Cloudy"));
    children.push_back(recordFieldRow(
        {recordDecimalField(&temperature_, "Temperature (°C)"), recordDecimalField(&humidity_, "Humidity (%)")}));
    children.push_back(textInput(&activities_, "Activities", "Describe activities performed today", 4));
    children.push_back(textInput(&observations_, "Observations", "Any notable observations", 4));
    children.push_back(textInput(&notes_, "Additional Notes", "", 3));
    // The save's task is returned to the button rather than detached, unlike the group actions.
    children.push_back(recordSaveButton("Save Log", [this] { return submit(); }));
    // submit() validates through form_, so the fields have to sit inside this Form. The group
    // choice is checked separately there.
    return Scaffold(
        {.appBar =
             AppBar({.titleText = "Daily Farm Log",
                     .leading = IconButton({.onPressed = [this] { leave(); }, .icon = "close", .tooltip = "Close"}),
                     .actions = {make<ai::VoiceLogMicButton>(),
                                 recordGroupsAction(!groups().empty(), [this] { detach(openGroups()); })}}),
         .body = Form({.controller = &form_, .child = recordFormBody(std::move(children))})});
  }
};

}  // namespace

std::unique_ptr<StateBase> DailyFarmLogForm::createState() const { return std::make_unique<DailyFarmLogFormState>(); }

}  // namespace hub::daily_logs
