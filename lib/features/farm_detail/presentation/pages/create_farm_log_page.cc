/*
 * Shows one form for both adding and editing a farm log; a log id on the page selects editing. A
 * new log opens with today's date and empty fields, while an edit first loads the stored log and
 * copies it into the controllers. loaded_ decides which view build returns: loading, error with a
 * retry, or the form. Saving collects the controllers' texts and logDate_ into a FarmLogForm,
 * creates or updates the log, and closes the page on success.
 */
#include "features/farm_detail/presentation/pages/create_farm_log_page.h"

#include <algorithm>
#include <variant>

#include "engine/async/uncaught.h"
#include "features/farm_detail/data/farm_log_values.h"
#include "features/farm_detail/data/farm_logs_service.h"
#include "features/farms/presentation/widgets/form_save.h"
#include "platform/intl/date_format.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::farm_detail {

using farms::formSaveButton;
using farms::sendFormSave;

using namespace engine;

namespace {

// Drops the time of day, as the picker and its range work in whole days.
CalendarDate calendarDay(const platform::DateTime& d) { return {d.year(), d.month(), d.day()}; }

class CreateFarmLogPageState final : public platform::ConsumerState<CreateFarmLogPage> {
 public:
  void initState() override {
    setLogDate(logDate_);
    // Started without waiting, since initState cannot suspend; the outcome reaches the page
    // through loaded_.
    if (isEdit()) detach(loadLog());
  }

  Node build(BuildContext&, platform::WidgetRef&) override {
    // Until the log is in, the form is withheld, so that empty fields cannot be saved over the
    // stored texts.
    if (!loaded_.hasValue()) {
      const widgets::AsyncViewOptions options{
          .loadingMessage = "Loading log...",
          .onRetry = [this] { detach(loadLog()); },
          .retryLabel = "Retry",
          .errorText = [](std::exception_ptr e) { return "Failed to load log: " + describeException(e); }};
      if (loaded_.hasError())
        return Scaffold({.appBar = AppBar({.titleText = "Edit Farm Log"}),
                         .body = widgets::asyncErrorView(loaded_.error(), options)});
      return Scaffold({.appBar = AppBar({.titleText = "Farm Log"}), .body = widgets::asyncLoadingView(options)});
    }
    // `lines` is the height the field may grow to: with 3 it starts at one line and expands to
    // three, with 1 it stays a single-line input.
    auto field = [](TextEditingController& c, const char* label, const char* hint, const char* icon, int lines) {
      return TextField({.controller = &c,
                        .label = label,
                        .hint = hint,
                        .prefixIcon = icon,
                        .multiline = lines > 1,
                        .minLines = 1,
                        .maxLines = lines});
    };
    return Scaffold(
        {.appBar = AppBar({.titleText = isEdit() ? "Edit Farm Log" : "Add Farm Log"}),
         .body = ScrollView(make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{
             .child = Form(
                 {.controller = &form_,
                  .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                                  {TextField({.controller = &dateText_,
                                              .label = "Log Date *",
                                              .suffixIcon = "calendar_today",
                                              .onTap = [this] { detach(selectDate()); },
                                              .readOnly = true}),
                                   field(weather_, "Weather Conditions", "", "wb_sunny", 1),
                                   field(activities_, "Activities", "Describe activities performed today", "work", 3),
                                   field(observations_, "Observations", "Any notable observations", "visibility", 3),
                                   field(notes_, "Additional Notes", "", "note", 4),
                                   formSaveButton(
                                       "Save Log", [this] { return submit(); }, ElevatedButton)})})}))});
  }

 private:
  bool isEdit() const { return widget().logId.has_value(); }

  // The one place that changes the date after construction, keeping the value that is sent and the
  // text on screen together. Once the page is built, call it inside setState or ahead of one.
  void setLogDate(platform::DateTime date) {
    logDate_ = date;
    dateText_.setText(platform::formatDate(date, "yyyy-MM-dd"));
  }

  Task<void> loadLog() {
    // Retry comes through here too, so the error view gives way to the loading view at once.
    setState([this] { loaded_ = Loaded::loading(); });
    std::optional<FarmLog> log;
    // Carried out of the catch block because both the message and the error view below need it.
    // After the try, either `log` or `failure` is set.
    std::exception_ptr failure;
    try {
      auto request = ref().read(farmLogsServiceProvider)->getLog(widget().farmId, *widget().logId);
      log = co_await request;
    } catch (...) {
      failure = std::current_exception();
    }
    if (log) {
      // A log stored without a date takes the current one, which a save then writes to it.
      setLogDate(log->logDate.value_or(platform::DateTime::now()));
      // Absent texts become "", which also clears anything left in the field.
      weather_.setText(log->weatherConditions.value_or(""));
      activities_.setText(log->activities.value_or(""));
      observations_.setText(log->observations.value_or(""));
      notes_.setText(log->notes.value_or(""));
    } else {
      showFloatingMessage(context(), {.text = "Failed to load log: " + describeException(failure)});
    }
    // Comes after the fields are filled, so the form's first build already shows the log.
    setState([&] { loaded_ = log ? Loaded::data({}) : Loaded::error(failure); });
  }

  Task<void> selectDate() {
    const auto today = platform::DateTime::now();
    const CalendarDate first{2020, 1, 1}, last = calendarDay(today);
    // A stored date outside the range opens the picker on the nearest day it offers.
    CalendarDate initial = std::clamp(calendarDay(logDate_), first, last);
    auto picking = showDatePicker(context(), {.initial = initial, .first = first, .last = last});
    auto picked = co_await picking;
    // The picker was dismissed; the date stays as it was.
    if (!picked) co_return;
    // The picker returns a bare day, which is taken as midnight in the device's zone, so the field
    // shows the day that was chosen.
    const auto day = platform::DateTime::local(picked->year, picked->month, picked->day);
    if (day == logDate_) co_return;
    setState([&] { setLogDate(day); });
  }

  Task<void> submit() {
    // Second guard against saving before the log is loaded, besides the withheld form.
    if (!loaded_.hasValue()) co_return;
    form_.validate();
    // Takes the date from logDate_, not from the text field, so nothing has to be parsed back.
    const FarmLogForm body{logDate_, weather_.text(), activities_.text(), observations_.text(), notes_.text()};
    auto logs = ref().read(farmLogsServiceProvider);
    // Just the chosen request is made. Reading *logId is valid here because isEdit has confirmed
    // that it is set.
    auto saving = sendFormSave(*this, isEdit() ? logs->updateLog(widget().farmId, *widget().logId, body)
                                               : logs->createLog(widget().farmId, body));
    // After a failed save the page stays open with what was typed.
    if (!co_await saving) co_return;
    showFloatingMessage(context(), {.text = isEdit() ? "Farm log updated" : "Farm log created successfully"});
    platform::Router::of(context()).pop();
  }

  FormController form_;
  TextEditingController dateText_, weather_, activities_, observations_, notes_;
  platform::DateTime logDate_ = platform::DateTime::now();
  // Whether the fields hold the log (a new log: from the start); the fields
  // themselves are the controllers'.
  using Loaded = platform::AsyncValue<std::monostate>;
  // Starts as loaded, so a new log shows its form at once; an edit leaves this state when loadLog
  // begins.
  Loaded loaded_ = Loaded::data({});
};

}  // namespace

std::unique_ptr<StateBase> CreateFarmLogPage::createState() const { return std::make_unique<CreateFarmLogPageState>(); }

}  // namespace hub::farm_detail
