/*
 * Opens a bottom sheet for logging a contact with a lead or a client, and closes it with true once
 * the activity is saved. showActivityFormSheet() packs the contact details and the target into the
 * sheet's props, and the sheet's state holds the choices made. The follow-up is picked in a
 * separate task that only sets followUp_, which save() reads along with the other fields. After a
 * successful save a message may offer to open the matching channel, such as the phone for a call.
 */
#include "features/crm_leads/presentation/sheets/activity_form_sheet.h"

#include <chrono>

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "core/utils/url_launch_utils.h"
#include "features/crm/data/crm_service.h"
#include "features/crm_leads/presentation/utils/contact_urls.h"
#include "platform/intl/date_format.h"
#include "platform/state/ui/consumer.h"

namespace hub::crm_leads {

using crm::crmServiceProvider;

namespace {

using namespace engine;
using platform::DateTime;

// The first of each pair is the key that is stored and sent, the second the text shown. The
// initial value of type_ must be one of these keys.
const std::vector<std::pair<std::string, std::string>> kTypes{
    {"call", "Phone call"}, {"sms", "SMS"},     {"whatsapp", "WhatsApp"},
    {"visit", "Visit"},     {"email", "Email"}, {"marketplace_message", "Marketplace message"},
    {"note", "Note"},       {"other", "Other"}};
// The empty key is a real item, so an outcome_ that was never touched still matches an entry of
// the dropdown.
const std::vector<std::pair<std::string, std::string>> kOutcomes{{"", "—"},
                                                                 {"no_answer", "No answer"},
                                                                 {"interested", "Interested"},
                                                                 {"not_interested", "Not interested"},
                                                                 {"callback_requested", "Callback requested"}};

// Email and phone serve only to build the channel link after saving; the target decides where the
// activity is logged.
struct SheetProps {
  std::optional<std::string> email, phone;
  ActivityTarget target;
};

class ActivitySheet final : public StatefulComponent {
 public:
  explicit ActivitySheet(SheetProps props) : props(std::move(props)) {}
  SheetProps props;
  std::unique_ptr<StateBase> createState() const override;
};

class ActivitySheetState final : public platform::ConsumerState<ActivitySheet> {
  // Asks for a day and then for a time. Cancelling either picker leaves the earlier follow-up as
  // it was, since followUp_ is set only after both have answered.
  Task<void> chooseFollowUp() {
    // Read once, so that the first day, the last day and the proposed values all rest on the same
    // moment even when a picker stays open for long.
    const DateTime now = DateTime::now();
    const DateTime initial = followUp_.value_or(now);
    const DateTime last = now.addDays(365);
    auto pickingDay = showDatePicker(context(), {.initial = {initial.year(), initial.month(), initial.day()},
                                                 .first = {now.year(), now.month(), now.day()},
                                                 .last = {last.year(), last.month(), last.day()}});
    const auto day = co_await pickingDay;
    if (!day) co_return;
    // Proposes the time already chosen, or one hour from now: opened at 14:20 it offers 15:20.
    // Only the hour and minute are used; the day stays the one just picked.
    const DateTime soon = followUp_.value_or(now.addSeconds(3600));
    auto pickingTime = showTimePicker(context(), {.initial = {soon.hour(), soon.minute()}});
    const auto time = co_await pickingTime;
    if (!time) co_return;
    setState([&] { followUp_ = DateTime::local(day->year, day->month, day->day, time->hour, time->minute); });
  }

  Task<void> save() {
    // The trimmed text is what gets logged and what the channel link receives; a summary of blanks
    // alone ends the save here.
    const std::string summary = trim(summary_.text());
    if (summary.empty()) co_return;
    crm::CrmActivityDraft activity{
        .activityType = type_, .summary = summary, .outcome = outcome_, .nextFollowUp = followUp_};
    const auto& props = widget().props;
    auto service = ref().read(crmServiceProvider);
    std::optional<std::string> failure;
    try {
      // The lead wins when the target names both a lead and a client. With neither, the exception
      // is thrown inside the try on purpose, so it is reported the same way as a failed request.
      if (props.target.leadId) {
        auto saving = service->logLeadActivity(*props.target.leadId, std::move(activity));
        co_await saving;
      } else if (props.target.clientId) {
        auto saving = service->logClientActivity(*props.target.clientId, std::move(activity));
        co_await saving;
      } else {
        throw std::invalid_argument("No lead or client to log the activity for");
      }
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    // The sheet stays open after a failure with its text and choices intact, ready for another
    // try.
    if (failure) {
      showFloatingMessage(context(), {.text = "Error: " + *failure});
      co_return;
    }
    // summary is still usable here because the draft took its own copy before being moved away.
    // When no link comes back, the sheet closes without a message. The button reads "Open phone"
    // for a call and otherwise uses the type's key, as in "Open sms".
    if (auto url = channelUrlForActivityType(type_, summary, props.email, props.phone)) {
      // The message outlives the sheet: it waits for the user.
      showFloatingMessage(
          context(),
          {.text = "Activity saved",
           .duration = std::chrono::hours(24),
           .action = FloatingMessageAction{.label = "Open " + (type_ == "call" ? std::string("phone") : type_),
                                           .onPressed = [url = *url] { detach(launchExternalUrl(url)); }},
           .showClose = true});
    }
    // The true result tells the caller that something was saved; a failed save returns earlier and
    // never gets this far.
    Navigator::of(context()).pop(true);
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto& t = theme::themeOf(context);
    return Padding(
        EdgeInsets::ltrb(24, 8, 24, 24),
        Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
               {Text("Log activity", {.style = t.textTheme.titleLarge}),
                DropdownOf<std::string>({.items = kTypes,
                                         .value = type_,
                                         .onChanged = [this](std::string key) { setState([&] { type_ = key; }); },
                                         .label = "Type"}),
                TextField({.controller = &summary_,
                           .label = "What happened? *",
                           .multiline = true,
                           .minLines = 3,
                           .maxLines = 3,
                           .keyboard = KeyboardType::Multiline}),
                DropdownOf<std::string>({.items = kOutcomes,
                                         .value = outcome_,
                                         .onChanged = [this](std::string key) { setState([&] { outcome_ = key; }); },
                                         .label = "Outcome (optional)"}),
                OutlinedButton({.onPressed = [this] { detach(chooseFollowUp()); },
                                .label = followUpButtonLabel(followUp_),
                                .icon = "calendar_today"}),
                FilledButton({.action = [this] { return save(); }, .label = "Save activity", .fullWidth = true})}));
  }

  std::string type_ = "call";
  std::string outcome_;  // "" for none
  std::optional<DateTime> followUp_;
  TextEditingController summary_;
};

std::unique_ptr<StateBase> ActivitySheet::createState() const { return std::make_unique<ActivitySheetState>(); }

}  // namespace

// The time is converted to local before formatting, so the button shows the user's own clock time
// whichever zone the value carries.
std::string followUpButtonLabel(const std::optional<DateTime>& followUp) {
  if (!followUp) return "Set next follow-up";
  return "Follow-up: " + platform::formatDate(followUp->toLocal(), "yyyy-MM-dd HH:mm:ss");
}

// The contact details and target are taken by value and the builder captures its own copy of the
// props, because it runs after this function's locals are gone.
Task<std::optional<bool>> showActivityFormSheet(BuildContext& context, std::optional<std::string> email,
                                                std::optional<std::string> phone, ActivityTarget target) {
  SheetProps props{std::move(email), std::move(phone), std::move(target)};
  return showModalBottomSheet<bool>(context, [props](BuildContext&) { return make<ActivitySheet>(props); },
                                    {.scrollControlled = true});
}

}  // namespace hub::crm_leads
