/*
 * Edits two independent things: the in-app reminder settings and the SMS opt-in. Loading fills
 * edit_, the working copy that the form draws and changes, while loaded_ decides whether a
 * spinner, an error or the form is shown. Reminder edits stay local until save() sends the whole
 * of edit_. The phone number and SMS switch live in their own fields and go out through saveSms().
 * Changes pass through setState, so rows and buttons are drawn from current values.
 */
#include "features/engagement/presentation/pages/log_reminder_settings_page.h"

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "features/engagement/data/engagement_service.h"
#include "features/engagement/data/log_reminder_settings.h"
#include "platform/state/ui/consumer.h"
#include "shared/utils/email_or_phone.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/responsive_container.h"

namespace hub::engagement {
namespace {

using namespace engine;

class LogReminderSettingsPageState final : public platform::ConsumerState<LogReminderSettingsPage> {
 public:
  void initState() override {
    // Every change of the number redraws the page (its button comes and goes).
    phone_.addListener(whileAlive([this] { setState([&] { phoneError_.reset(); }); }));
    detach(load());
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    // The first load shows a bare spinner without the app bar. Once there is a value or an error,
    // asyncValueView chooses between the form and the retry view.
    if (!loaded_.hasValue() && !loaded_.hasError()) return Scaffold({.body = Center(CircularProgress())});
    return Scaffold({.appBar = AppBar({.titleText = "Daily log reminders",
                                       .leading = widgets::appBarBackButton(context, "/settings")}),
                     .body = widgets::asyncValueView(loaded_, {.onRetry = [this] { detach(load()); }},
                                                     [&](const LogReminderSettings&) { return form(context); })});
  }

 private:
  void message(const std::string& text) { showFloatingMessage(context(), {.text = text}); }

  Task<void> load() {
    // Going back to loading first makes a retry replace the error with the spinner.
    setState([&] { loaded_ = platform::AsyncValue<LogReminderSettings>::loading(); });
    try {
      auto loading = loadLogReminderSettings(ref().read(engagementServiceProvider));
      auto settings = co_await loading;
      // Both fields change in one setState, so the form is not drawn as loaded while edit_ still
      // holds its defaults.
      setState([&] {
        edit_ = settings;
        loaded_ = platform::AsyncValue<LogReminderSettings>::data(settings);
      });
    } catch (...) {
      setState([&] { loaded_ = platform::AsyncValue<LogReminderSettings>::error(std::current_exception()); });
    }
  }

  // Sends the complete working copy. On failure it returns before the "Saved" message and leaves
  // edit_ as it is, so the user can press again without repeating the changes.
  Task<void> save() {
    try {
      auto saving = saveLogReminderSettings(ref().read(engagementServiceProvider), edit_);
      co_await saving;
    } catch (const std::exception& e) {
      message("Error: " + formatApiError(e));
      co_return;
    }
    message("Saved");
  }

  Task<void> saveSms() {
    // Normalizing comes before the request: text that gives no phone number sets the field's error
    // and nothing is sent. The service gets the normalized form, not the typed one.
    const auto phone = ParsedIdentifier::normalizePhone(phone_.text());
    if (!phone) {
      setState([&] { phoneError_ = kInvalidPhoneMessage; });
      co_return;
    }
    try {
      // The switch's state is sent along with the number, so saving with the switch off sends
      // false.
      auto sending = ref().read(engagementServiceProvider)->smsLogOptIn(*phone, sms_);
      co_await sending;
    } catch (const std::exception& e) {
      message("Error: " + formatApiError(e));
    }
  }

  // Applies an edit to the working copy inside setState, which is what makes the row show its new
  // value. Nothing is sent from here.
  void change(const std::function<void(LogReminderSettings&)>& edit) {
    setState([&] { edit(edit_); });
  }

  // The member pointer selects which hour the two buttons step, so morning and evening share this
  // code. The hour argument is used for display alone.
  Node hourRow(const std::string& label, const std::string& what, std::int64_t hour,
               std::int64_t LogReminderSettings::*field) {
    return Row({.crossAxis = CrossAxisAlignment::Center},
               {Expanded(Text(label + std::to_string(hour))),
                IconButton({.onPressed =
                                [this, field] {
                                  // Reads the current field when pressed and not the hour drawn in
                                  // the label, so two quick presses step twice even if no redraw
                                  // came between them.
                                  change([&](auto& s) { s.*field = LogReminderSettings::steppedHour(s.*field, -1); });
                                },
                            .icon = "remove",
                            .tooltip = what + " earlier"}),
                IconButton({.onPressed =
                                [this, field] {
                                  change([&](auto& s) { s.*field = LogReminderSettings::steppedHour(s.*field, 1); });
                                },
                            .icon = "add",
                            .tooltip = what + " later"})});
  }

  // The whole row toggles; the switch is named after its label.
  Node toggleRow(const std::string& label, bool value, ValueChanged<bool> onChanged) {
    // A tap on the row passes on the opposite of the value it was drawn with, so a row drawn off
    // asks for true. The switch calls the same handler with its own new value.
    return Gesture(
        {.onTap = [onChanged, value] { onChanged(!value); }},
        Row({.crossAxis = CrossAxisAlignment::Center},
            {Expanded(Text(label)), Switch({.value = value, .onChanged = onChanged, .semantics = {.label = label}})}));
  }

  // Binds a toggle to one flag of the working copy through a member pointer.
  Node switchRow(const std::string& label, bool value, bool LogReminderSettings::*field) {
    return toggleRow(label, value, [this, field](bool on) { change([&](auto& s) { s.*field = on; }); });
  }

  // Draws from edit_ and the SMS fields, which is why build() ignores the settings it is handed:
  // those are the values as loaded, without the user's edits.
  Node form(BuildContext& context) {
    const auto& th = theme::themeOf(context);
    TextStyle heading = th.textTheme.titleMedium;
    heading.fontWeight = 700;
    TextStyle muted = th.textTheme.bodySmall;
    muted.color = th.colorScheme.onSurfaceVariant;
    std::vector<Node> items{Text("SMS fallback", {.style = heading}),
                            Text("Text reminder if you miss in-app nudges", {.style = muted}),
                            TextField({.controller = &phone_,
                                       .label = "Phone (E.164)",
                                       .errorText = phoneError_,
                                       .keyboard = KeyboardType::Phone}),
                            toggleRow("SMS reminders", sms_, [this](bool on) { setState([&] { sms_ = on; }); })};
    // A field of blanks holds no number to send.
    if (phone_.text().find_first_not_of(" \t") != std::string::npos)
      items.push_back(
          Align(Alignment::centerLeft(),
                TextButton({.action = [this] { return saveSms(); }, .label = "Save SMS settings", .icon = "save"})));
    items.push_back(Divider());
    items.push_back(Text("In-app reminders", {.style = heading}));
    // The hour rows do not depend on their switches: an hour can be changed while its reminder is
    // off, and both are sent together.
    items.push_back(switchRow("Morning reminder", edit_.morningEnabled, &LogReminderSettings::morningEnabled));
    items.push_back(
        hourRow("Morning hour (UTC): ", "Morning hour", edit_.morningHour, &LogReminderSettings::morningHour));
    items.push_back(switchRow("Evening reminder", edit_.eveningEnabled, &LogReminderSettings::eveningEnabled));
    items.push_back(
        hourRow("Evening hour (UTC): ", "Evening hour", edit_.eveningHour, &LogReminderSettings::eveningHour));
    items.push_back(
        switchRow("Streak at risk (after 8pm)", edit_.streakAtRiskEnabled, &LogReminderSettings::streakAtRiskEnabled));
    items.push_back(FilledButton({.action = [this] { return save(); }, .label = "Save reminders", .icon = "save"}));
    return ScrollView({},
                      make<widgets::ResponsiveContainer>(widgets::ResponsiveContainerProps{
                          .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12}, std::move(items)),
                          .maxWidth = 720}));
  }

  // Gates the view. After a load its value stays as fetched; later edits go to edit_.
  platform::AsyncValue<LogReminderSettings> loaded_ = platform::AsyncValue<LogReminderSettings>::loading();
  // Meaningful once load() has succeeded; before that it holds defaults, and the form is not
  // shown.
  LogReminderSettings edit_;
  TextEditingController phone_;
  std::optional<std::string> phoneError_;
  // Kept apart from edit_, so "Save reminders" does not send it.
  bool sms_ = false;
};

}  // namespace

std::unique_ptr<StateBase> LogReminderSettingsPage::createState() const {
  return std::make_unique<LogReminderSettingsPageState>();
}

}  // namespace hub::engagement
