/*
 * Lets the farmer choose when to be reminded of a booking and stores the choice on the server.
 * load() fills loaded_, which decides whether the error, the spinner or the form is drawn, and
 * values_, the working copy the switches and the hours menu change. Changing a switch sends
 * nothing: save() sends the whole of values_ when one of the two save buttons is pressed.
 */
#include "features/booking/presentation/pages/booking_reminder_settings_page.h"

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "features/booking/data/booking_service.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"

namespace hub::booking {
namespace {

using namespace engine;

// Gives "1 hour" for 1 and "2 hours" for 2.
std::string hoursLabel(std::int64_t hours) { return std::to_string(hours) + (hours > 1 ? " hours" : " hour"); }

class BookingReminderSettingsPageState final : public platform::ConsumerState<BookingReminderSettingsPage> {
 public:
  void initState() override { detach(load()); }

 private:
  using Value = platform::AsyncValue<ReminderPreferences>;

  // Runs on opening and from the Retry button. A repeated read replaces values_ as well as
  // loaded_.
  Task<void> load() {
    setState([&] { loaded_ = Value::loading(); });
    try {
      auto getting = ref().read(bookingServiceProvider)->getReminderPreferences();
      ReminderPreferences read = co_await getting;
      setState([&] {
        // Copied before read is moved from on the next line. Both are set in one setState, so the
        // form never appears with the defaults in place of the stored values.
        values_ = read;
        loaded_ = Value::data(std::move(read));
      });
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      // values_ is left alone, but no form or save button is drawn in this state, so the defaults
      // cannot be saved over preferences that were not read.
      setState([&] { loaded_ = Value::error(std::current_exception()); });
    }
  }

  // Leaves values_ and loaded_ untouched whatever the outcome, so after a failure the form still
  // shows the farmer's choices and saving can be tried again.
  Task<void> save() {
    std::optional<std::string> failure;
    try {
      auto saving = ref().read(bookingServiceProvider)->saveReminderPreferences(values_);
      co_await saving;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    // Reached after success and failure alike, with failure telling them apart; a cancelled save
    // has already left and shows nothing.
    showFloatingMessage(context(), {.text = failure ? "Error: " + *failure : "Settings saved"});
  }

  // The pointer to member names the switch's field, so one function both reads it and writes it
  // back. The callback holds that pointer and not a reference to a value, and looks the field up
  // in values_ when the switch is turned.
  Node switchRow(const char* title, const char* subtitle, bool ReminderPreferences::*value) {
    return ListTile(
        {.title = Text(title),
         .subtitle = Text(subtitle),
         .trailing = Switch({.value = values_.*value,
                             .onChanged = [this, value](bool on) { setState([&] { values_.*value = on; }); },
                             .semantics = {.label = title}})});
  }

  // Built from values_ on each build, so a turned switch shows at once, before anything is saved.
  Node form(const theme::ThemeDescription& t) {
    std::vector<Node> children{
        Padding(EdgeInsets::symmetric(16, 8),
                Text("Choose when you want to be reminded before each booking is due. Notifications will be sent "
                     "in-app and via push if enabled.",
                     {.style = t.textTheme.bodyMedium.merged({.color = t.colorScheme.onSurfaceVariant})})),
        switchRow("3 days before due time", "Remind me 3 days before the booking is due",
                  &ReminderPreferences::threeDaysBefore),
        switchRow("2 days before due time", "Remind me 2 days before the booking is due",
                  &ReminderPreferences::twoDaysBefore),
        switchRow("1 day before due time", "Remind me the day before the booking is due",
                  &ReminderPreferences::oneDayBefore),
        switchRow("Hours before due time", "Remind me a few hours before the booking is due",
                  &ReminderPreferences::hoursBefore)};
    // The menu is shown only while its switch is on. Turning the switch off hides the hours but
    // does not clear them, so they are still sent and are back when it is turned on again.
    if (values_.hoursBefore) {
      // A stored value outside those offered is offered too, so the page
      // shows what it sends.
      std::vector<std::pair<std::int64_t, std::string>> items;
      for (std::int64_t hours : offeredReminderHours(values_.hoursBeforeValue))
        items.emplace_back(hours, hoursLabel(hours));
      // The menu's value comes from values_, which is also what the offered hours were made from,
      // so the chosen entry is always among the items.
      children.push_back(Padding(
          EdgeInsets::symmetric(16, 4),
          Row({.spacing = 16},
              {Expanded(DropdownOf<std::int64_t>(
                  {.items = std::move(items),
                   .value = values_.hoursBeforeValue,
                   .onChanged = [this](std::int64_t hours) { setState([&] { values_.hoursBeforeValue = hours; }); },
                   .label = "Hours before:"}))})));
    }
    children.push_back(switchRow("When due", "Remind me when the booking is due", &ReminderPreferences::whenDue));
    // Runs the same save() as the button in the app bar, for a farmer who has scrolled to the end.
    children.push_back(Padding(EdgeInsets::all(16), FilledButton({.action = [this] { return save(); },
                                                                  .label = "Save settings",
                                                                  .actionKey = "booking-reminders/save",
                                                                  .fullWidth = true})));
    return ScrollView({.padding = EdgeInsets::symmetric(0, 8)},
                      Column({.crossAxis = CrossAxisAlignment::Stretch}, std::move(children)));
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto& t = theme::themeOf(context);
    std::vector<Node> actions;
    Node body;
    // The error is tested first, so it is shown even if loaded_ were to hold a value beside it.
    // Only the last branch, with a value and no error, draws the form.
    if (loaded_.hasError()) {
      body = Center(Padding(EdgeInsets::all(24),
                            Column({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 16},
                                   {Text(formatApiError(loaded_.error()), {.align = TextAlign::Center}),
                                    FilledButton({.onPressed = [this] { detach(load()); }, .label = "Retry"})})));
    } else if (!loaded_.hasValue()) {
      body = Center(CircularProgress());
    } else {
      // The save button joins the app bar only once there are values to save. It has the same
      // actionKey as the one at the end of the form, as both start the same action.
      actions.push_back(
          TextButton({.action = [this] { return save(); }, .label = "Save", .actionKey = "booking-reminders/save"}));
      body = form(t);
    }
    return Scaffold({.appBar = AppBar({.titleText = "Reminder settings",
                                       .leading = widgets::appBarBackButton(context, "/booking"),
                                       .actions = std::move(actions)}),
                     .body = std::move(body)});
  }

  // Decides only what build() draws; the choices made on the page do not go into it.
  Value loaded_ = Value::loading();
  // The copy being edited and sent. Until a read succeeds it holds the defaults of
  // ReminderPreferences, which are not shown.
  ReminderPreferences values_;
};

}  // namespace

std::unique_ptr<StateBase> BookingReminderSettingsPage::createState() const {
  return std::make_unique<BookingReminderSettingsPageState>();
}

}  // namespace hub::booking
