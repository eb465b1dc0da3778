/*
 * Edits which notifications the user receives and the quiet hours that pause them. load() fills
 * edit_, the working copy that the form is drawn from, and loaded_ decides between the loading,
 * error and form views. User edits pass through markDirty(), which changes edit_ and sets dirty_;
 * that flag makes the app bar's Save appear and gives the bottom button its action. save() sends
 * edit_ and clears the flag on success. The role, taken from the session on each build, decides
 * which cards and rows are shown.
 */
#include "features/engagement/presentation/pages/notification_preferences_page.h"

#include "core/network/format_api_error.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "features/engagement/data/engagement_service.h"
#include "features/engagement/data/notification_preferences.h"
#include "features/engagement/presentation/widgets/quiet_hour_sheet.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/responsive_container.h"

namespace hub::engagement {
namespace {

using namespace engine;
using Loaded = platform::AsyncValue<NotificationPreferences>;

// Both Save buttons are one action: a press of either runs one save.
constexpr const char* kSaveKey = "notification-preferences/save";

class NotificationPreferencesPageState final : public platform::ConsumerState<NotificationPreferencesPage> {
 public:
  void initState() override { detach(load()); }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& auth = ref.watch(authProvider);
    // Stored in a field because rowsFor() and form() read it later in the same build, so it must
    // be set before the body is made. It is empty when nobody is signed in.
    role_ = auth.user ? std::optional<std::string>(auth.user->role) : std::nullopt;
    if (!loaded_.hasValue() && !loaded_.hasError())
      return Scaffold({.body = widgets::asyncLoadingView({.loadingMessage = "Loading preferences…"})});
    std::vector<Node> actions;
    // The app bar offers Save only while there are unsaved edits. It shares its key with the
    // button at the bottom of the form.
    if (dirty_)
      actions.push_back(TextButton({.action = [this] { return save(); }, .label = "Save", .actionKey = kSaveKey}));
    return Scaffold({.appBar = AppBar({.titleText = "Notification preferences",
                                       .leading = widgets::appBarBackButton(context, "/settings"),
                                       .actions = std::move(actions)}),
                     .body = widgets::asyncValueView(loaded_, {.onRetry = [this] { detach(load()); }},
                                                     [&](const NotificationPreferences&) { return form(context); })});
  }

 private:
  void message(const std::string& text) { showFloatingMessage(context(), {.text = text}); }

  Task<void> load() {
    // Returning to the loading state lets a retry replace the error view while the request runs.
    setState([&] { loaded_ = Loaded::loading(); });
    try {
      auto loading = loadNotificationPreferences(ref().read(engagementServiceProvider));
      auto prefs = co_await loading;
      setState([&] {
        // The copy into edit_ has to come first, since the next line moves prefs away. Setting
        // both in one setState keeps the form from being drawn with default values.
        edit_ = prefs;
        loaded_ = Loaded::data(std::move(prefs));
      });
    } catch (...) {
      setState([&] { loaded_ = Loaded::error(std::current_exception()); });
    }
  }

  // A failure shows the message and returns with dirty_ still set, so both Save buttons stay
  // usable and the edits remain in edit_.
  Task<void> save() {
    try {
      auto saving = saveNotificationPreferences(ref().read(engagementServiceProvider), edit_);
      co_await saving;
    } catch (const std::exception& e) {
      message(formatApiError(e));
      co_return;
    }
    setState([&] { dirty_ = false; });
    message("Notification preferences saved");
  }

  // The one path for the user's edits: it changes the working copy and raises dirty_ in a single
  // setState. An edit that went round it would not bring up the Save buttons.
  void markDirty(const std::function<void(NotificationPreferences&)>& change) {
    setState([&] {
      change(edit_);
      dirty_ = true;
    });
  }

  // Serves both ends of the quiet period; start chooses the sheet's title, the hour it opens with
  // and the field that is written.
  Task<void> pickHour(bool start) {
    auto picking = pickQuietHour(context(), start ? "Quiet hours start" : "Quiet hours end",
                                 start ? edit_.quietHoursStart : edit_.quietHoursEnd);
    const auto choice = co_await picking;
    // No choice means the hours and dirty_ stay as they were.
    if (!choice) co_return;
    // The conditional yields the field itself and not a copy, so the assignment lands in the
    // selected hour.
    markDirty([&](auto& p) { (start ? p.quietHoursStart : p.quietHoursEnd) = choice->hour; });
  }

  // The whole row toggles; the switch is named after the row's title.
  Node prefTile(const PrefRow& row, bool value, ValueChanged<bool> onChanged) {
    const auto& th = theme::themeOf(context());
    TextStyle muted = th.textTheme.bodySmall;
    muted.color = th.colorScheme.onSurfaceVariant;
    // With an empty onChanged the row's tap stays empty too, so row and switch are inert together.
    // The handler is copied here before it is moved into the Switch below.
    Callback toggle;
    if (onChanged) toggle = [onChanged, value] { onChanged(!value); };
    return Gesture(
        {.onTap = toggle},
        Row({.crossAxis = CrossAxisAlignment::Center, .spacing = 12},
            {Icon(row.icon, {.size = 22, .color = th.colorScheme.primary}),
             Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 2},
                             {Text(row.title), Text(row.subtitle, {.style = muted})})),
             Switch({.value = value, .onChanged = std::move(onChanged), .semantics = {.label = row.title}})}));
  }

  Node switchTile(const PrefRow& row) {
    // The callback outlives the row reference, so it carries its own copy of the key. That key
    // both reads the drawn value and selects the switch to write.
    const std::string key = row.key;
    return prefTile(row, edit_.on(key), [this, key](bool on) { markDirty([&](auto& p) { p.switches[key] = on; }); });
  }

  // Wraps ready-made rows in a card under a title and subtitle. The rows are taken by value and
  // moved, so callers hand them over.
  Node section(const std::string& title, const std::string& subtitle, std::vector<Node> rows) {
    const auto& th = theme::themeOf(context());
    TextStyle heading = th.textTheme.titleMedium;
    heading.fontWeight = 700;
    TextStyle muted = th.textTheme.bodySmall;
    muted.color = th.colorScheme.onSurfaceVariant;
    std::vector<Node> children{Text(title, {.style = heading}), Text(subtitle, {.style = muted})};
    for (auto& row : rows) children.push_back(std::move(row));
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 10}, std::move(children)),
        .padding = EdgeInsets::all(16)});
  }

  // The outer loop runs over the keys, so the caller's key list sets the order on screen, not the
  // table. A key without a table row, or whose row is not meant for the current role, adds nothing
  // and raises no error.
  std::vector<Node> rowsFor(const std::vector<PrefRow>& rows, std::initializer_list<const char*> keys) {
    std::vector<Node> out;
    for (const char* key : keys)
      for (const auto& row : rows)
        if (row.key == key && showsRow(role_, row.audience)) out.push_back(switchTile(row));
    return out;
  }

  // The start flag is passed on to pickHour() on a tap and must match the hour displayed, or the
  // row would edit the other end.
  Node hourRow(const std::string& label, const std::optional<int>& hour, bool start) {
    return ListTile({.title = Text(label),
                     .trailing = Text(quietHourText(hour)),
                     .onTap = [this, start] { detach(pickHour(start)); },
                     .padding = EdgeInsets::all(0)});
  }

  Node smsSection() {
    const auto& p = edit_;
    std::vector<Node> rows;
    // Built here and not taken from the preference table. Its handler writes smsEnabled directly,
    // so the row's key plays no part in the change.
    const PrefRow master{
        "sms_enabled", "Enable SMS notifications",
        p.hasPhone ? "Uses the phone number on your profile" : "Add a phone number on your profile to receive SMS",
        "sms"};
    ValueChanged<bool> change;
    // Without a phone number the handler stays empty, which makes prefTile() draw a switch that
    // cannot be changed.
    if (p.hasPhone) change = [this](bool on) { markDirty([&](auto& q) { q.smsEnabled = on; }); };
    rows.push_back(prefTile(master, p.smsEnabled, std::move(change)));
    // Gives a user without a number the way to the profile page, in place of a working switch.
    if (!p.hasPhone)
      rows.push_back(ListTile({.leading = Icon("add_call"),
                               .title = Text("Add phone number"),
                               .trailing = Icon("chevron_right"),
                               .onTap = [this] { detach(platform::Router::of(context()).pushAny("/profile")); },
                               .padding = EdgeInsets::all(0)}));
    // The per-topic rows need both conditions. With smsEnabled true but no phone, the master
    // switch is drawn on, yet the topics stay hidden.
    if (p.smsEnabled && p.hasPhone) {
      rows.push_back(Text("Send SMS for", {.style = theme::themeOf(context()).textTheme.titleSmall}));
      for (auto& row : rowsFor(smsPreferenceRows(), {"sms_order_updates", "sms_booking_reminders",
                                                     "sms_crm_follow_up_reminders", "sms_farm_and_product_updates",
                                                     "sms_verification_updates", "sms_collaboration_events"}))
        rows.push_back(std::move(row));
    }
    return section("SMS notifications",
                   "Choose which alerts also go to your phone by SMS. Chat and other routine updates stay in-app.",
                   std::move(rows));
  }

  Node form(BuildContext&) {
    // A missing or empty role counts as "customer" when choosing the cards below. rowsFor() still
    // filters with role_ itself, so the fallback does not reach the rows.
    const std::string who = role_ && !role_->empty() ? *role_ : "customer";
    std::vector<Node> cards;
    cards.push_back(
        section("Activity & messages", "Updates from people you interact with on the platform.",
                rowsFor(pushPreferenceRows(),
                        {"chat_messages", "order_updates", "knowledge_replies", "collaboration_events",
                         "booking_reminders", "crm_follow_up_reminders", "verification_updates", "announcements"})));
    // The whole SMS card, including its hint to add a number, depends on smsOffered.
    if (edit_.smsOffered) cards.push_back(smsSection());
    // The farmer and customer cards exclude each other, and any other role gets neither.
    if (who == "farmer")
      cards.push_back(section("Farmer updates", "Status of your products and farms.",
                              rowsFor(pushPreferenceRows(), {"farm_and_product_updates", "log_reminders"})));
    if (who == "customer")
      cards.push_back(section("Marketplace nudges", "Discover and save on local produce.",
                              rowsFor(pushPreferenceRows(), {"market_pulse", "cart_reminders", "price_alerts"})));
    std::vector<Node> quiet{hourRow("Start (UTC)", edit_.quietHoursStart, true),
                            hourRow("End (UTC)", edit_.quietHoursEnd, false)};
    // Clearing is offered once both ends are set.
    if (edit_.quietHoursStart && edit_.quietHoursEnd)
      quiet.push_back(Align(Alignment::centerLeft(), TextButton({.onPressed =
                                                                     [this] {
                                                                       // Both ends are reset in one edit, so no redraw
                                                                       // shows a period with a single end.
                                                                       markDirty([](auto& p) {
                                                                         p.quietHoursStart.reset();
                                                                         p.quietHoursEnd.reset();
                                                                       });
                                                                     },
                                                                 .label = "Clear quiet hours"})));
    cards.push_back(section(
        "Quiet hours", "Pushes and SMS pause during these hours (UTC). In-app notifications still show in your list.",
        std::move(quiet)));
    ButtonProps saveButton{.label = "Save preferences", .busyLabel = "Saving…", .icon = "save", .actionKey = kSaveKey};
    // With nothing to save the button is still drawn, but it has no action. The first edit
    // rebuilds the form and supplies one.
    if (dirty_) saveButton.action = [this] { return save(); };
    cards.push_back(FilledButton(std::move(saveButton)));
    return ScrollView({},
                      make<widgets::ResponsiveContainer>(widgets::ResponsiveContainerProps{
                          .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 16}, std::move(cards)),
                          .maxWidth = 760}));
  }

  // Decides which view is shown; after loading, the form reads edit_ and not this value.
  Loaded loaded_ = Loaded::loading();
  // Holds defaults until load() succeeds, and the user's unsaved changes after that.
  NotificationPreferences edit_;
  std::optional<std::string> role_;
  // Set by markDirty() and cleared after a successful save. A failed save does not touch it.
  bool dirty_ = false;
};

}  // namespace

std::unique_ptr<StateBase> NotificationPreferencesPage::createState() const {
  return std::make_unique<NotificationPreferencesPageState>();
}

}  // namespace hub::engagement
