/*
 * Builds the settings screen as one scrolling column of titled cards and runs the actions started
 * from it. Each build watches the session and the theme mode, picks rows by the user's role and
 * flags, collects the cards as sections and joins them with gaps. Plain rows push a route or a
 * built page. Password change, deletion request and the vet opt-in are coroutines that await a
 * service and turn an exception into a floating message, while logout awaits the session notifier
 * and then goes to the login route. The page state holds only the password form, so the rest of
 * the screen follows the providers.
 */
#include "features/profile/presentation/pages/settings_page.h"

#include "core/help/help_detail_page.h"
#include "core/help/help_index.h"
#include "core/network/format_api_error.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "core/theme/theme_mode_notifier.h"
#include "engine/ui/ui.h"
#include "features/auth/data/auth_service.h"
#include "features/farmer_team/presentation/widgets/employer_context_banner.h"
#include "features/profile/data/user_profile_service.h"
#include "features/vet/data/vet_service.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/brand_progress_indicator.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_page_padding.h"
#include "shared/widgets/responsive_container.h"

namespace hub::profile {
namespace {

using namespace engine;

// Shared by the logout row, the deletion row and the Danger Zone heading, so a change here
// recolours all three.
constexpr Color kSignOutRed = 0xFFC62828;

// Describes one settings row for tile(). Callers fill it with designated initialisers, which C++
// requires in declaration order, so moving a field here breaks the calls that name it after a
// later one. A field left out stays empty, and tile() then uses the theme's look or passes the
// empty value on.
struct Tile {
  std::string icon;
  std::optional<Color> iconColor;
  std::string title;
  std::optional<Color> titleColor;
  std::optional<std::string> subtitle;
  Node trailing;
  Callback onTap;
  Action action;  // in place of onTap, for work the press starts
};

// Turns a Tile into a ListTile, taking styles from the current theme. The tap handler and the
// action are both handed on as they are, so a row that sets neither, such as Email, only shows
// facts.
Node tile(BuildContext& context, Tile t) {
  const auto& theme = theme::themeOf(context);
  TextStyle title = theme.textTheme.titleSmall;
  // The theme's title colour stands unless the row brings its own, as the two red rows do.
  if (t.titleColor) title.color = t.titleColor;
  // Stays an empty node when there is no subtitle, as in the Achievements row, so no blank text
  // line is created for it.
  Node subtitle;
  if (t.subtitle) subtitle = Text(*t.subtitle, {.style = theme.textTheme.bodySmall});
  return ListTile(
      {.leading = Icon(t.icon, {.size = 22, .color = t.iconColor.value_or(theme.colorScheme.onSurfaceVariant)}),
       .title = Text(t.title, {.style = title}),
       .subtitle = subtitle,
       .trailing = t.trailing,
       .onTap = t.onTap,
       .action = t.action});
}

// Marks rows that lead to another page. Rows that only show a fact, hold a switch or start work in
// place go without it.
Node chevron() { return Icon("chevron_right", {.size = 20}); }

// Stacks rows in one card with a divider between neighbours: three rows become five children, row,
// divider, row, divider, row. The rows are taken by value and moved into the column, so callers
// can hand over a vector they no longer need.
Node card(BuildContext& context, std::vector<Node> rows) {
  const auto& t = theme::themeOf(context);
  std::vector<Node> column;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Testing i > 0 puts the line before each row but the first, so the card neither starts nor
    // ends with a divider.
    if (i > 0) column.push_back(Divider({.thickness = 1, .space = 1, .indent = 56, .color = t.divider}));
    column.push_back(std::move(rows[i]));
  }
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(column)),
      .padding = EdgeInsets::symmetric(0, 4)});
}

// Puts a heading above a card. Without a colour the heading keeps the theme's own; the Danger Zone
// is the one section that passes one.
Node section(BuildContext& context, const std::string& title, Node content, std::optional<Color> colour = {}) {
  TextStyle style = theme::themeOf(context).textTheme.titleLarge;
  if (colour) style.color = colour;
  return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 10},
                {Text(title, {.style = style}), std::move(content)});
}

// Keeps what must survive a rebuild, namely the password form and its visibility flags. A provider
// change runs build again and replaces the nodes, but typed text stays because the controllers
// live here and the fields only point to them.
class SettingsPageState final : public platform::ConsumerState<SettingsPage> {
  // Attached to the Form in passwordCard; changePassword calls validate() on it to run the
  // validators of the three fields.
  FormController form_;
  // The fields hold the addresses of these controllers, so they have to live as long as the page
  // state and cannot become locals of build.
  TextEditingController current_, next_, confirm_;
  // One flag per password field, in the order passwordCard numbers them: 0 current, 1 new, 2
  // confirmation. Each starts hidden and is toggled on its own.
  bool hidden_[3] = {true, true, true};

  void message(const std::string& text) { showFloatingMessage(context(), {.text = text}); }

  // Starts the navigation without waiting for it, since tap handlers here return nothing and no
  // row uses a result from the pushed page.
  void push(const std::string& location) { detach(platform::Router::of(context()).pushAny(location)); }

  // Opens a page from a factory instead of a route location, for the help pages that are
  // constructed here directly. The factory is copied into the builder because that can run after
  // this call has returned.
  void pushPage(std::function<Node()> make) {
    detach(platform::pushBuiltPage(platform::Router::of(context()),
                                   [make](BuildContext&, const platform::RouteState&) { return make(); }));
  }

  // Runs from the form's button. Nothing is sent until all three validators pass, and the outcome
  // is reported only after the service call has finished.
  Task<void> changePassword() {
    if (!form_.validate()) co_return;
    auto service = ref().read(auth::authServiceProvider);
    // Carries the error text out of the handler, so success and failure are told apart in one
    // place below; an empty value means the call went through.
    std::optional<std::string> failure;
    try {
      auto posting = service->changePassword(current_.text(), next_.text());
      co_await posting;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      message("Error: " + *failure);
    } else {
      message("Password changed successfully");
      // The fields are emptied only on success. After a failure the typed values stay, so the user
      // can correct one and press again.
      current_.clear();
      next_.clear();
      confirm_.clear();
    }
  }

  // Asks a yes-or-no question and gives true only for the action button. requestDeletion and
  // logout both wait for it before they touch a service, so a false answer leaves everything as it
  // was.
  Task<bool> confirm(std::string title, std::string text, std::string action, bool danger) {
    // The texts and the flag are captured by value, because the dialog's builder can run again
    // while the dialog is open.
    auto asking = showDialog<bool>(context(), [title, text, action, danger](BuildContext& dialog) {
      const auto& s = theme::themeOf(dialog).colorScheme;
      ButtonStyle style;
      // Dangerous actions get the theme's error colours; otherwise the empty style leaves the
      // button's normal look.
      if (danger) style = {.background = s.error, .foreground = s.onError};
      return Dialog(
          {.title = Text(title),
           .content = Text(text),
           .actions = {
               TextButton({.onPressed = [&dialog] { Navigator::of(dialog).pop(false); }, .label = "Cancel"}),
               FilledButton(
                   {.onPressed = [&dialog] { Navigator::of(dialog).pop(true); }, .label = action, .style = style})}});
    });
    auto answer = co_await asking;
    // A dialog closed without pressing either button yields no value, which counts as Cancel.
    co_return answer.value_or(false);
  }

  // Sends a request for deletion once the user has confirmed. Neither outcome logs the user out or
  // leaves the page; a message is all that changes here.
  Task<void> requestDeletion() {
    auto asking = confirm("Request account deletion",
                          "Your account will be marked for deletion. A super admin must approve before it is "
                          "permanently deleted. Continue?",
                          "Request deletion", true);
    const bool yes = co_await asking;
    if (!yes) co_return;
    auto service = ref().read(userProfileServiceProvider);
    std::optional<std::string> failure;
    try {
      auto posting = service->requestDeletion();
      co_await posting;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    // Both outcomes end in one message: the formatted error if the handler filled it in, otherwise
    // the confirmation.
    message(failure ? "Error: " + *failure : std::string("Deletion requested. A super admin will review."));
  }

  // Logs out after a confirmation and then opens the login page. The question uses the normal
  // button colours, as danger is false here.
  Task<void> logout() {
    auto asking = confirm("Logout", "Are you sure you want to log out?", "Logout", false);
    const bool yes = co_await asking;
    if (!yes) co_return;
    auto* auth = &ref().container().notifier(authProvider);
    auto signingOut = auth->logout();
    co_await signingOut;
    // Navigation comes after the wait, so the login page is not opened while the logout is still
    // running.
    platform::Router::of(context()).go("/login");
  }

  // Stores the vet's choice on the server side first and then reloads the user. No local flag is
  // set: the switch shows vetContributionOptIn from the session's user, so without the reload it
  // would keep showing the old value.
  Task<void> setOptIn(bool value) {
    auto vet = ref().read(vet::vetServiceProvider);
    auto* auth = &ref().container().notifier(authProvider);
    std::optional<std::string> failure;
    try {
      auto setting = vet->setContributionOptIn(value);
      co_await setting;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      message("Error: " + *failure);
      // Leaving before the reload keeps the session's user as it was, so the switch goes on
      // showing the earlier setting.
      co_return;
    }
    auto reloading = auth->refreshUser();
    co_await reloading;
  }

  // Builds one password input with its show/hide button. The index selects the flag in hidden_ and
  // has to be different for each field, or two fields would be revealed together.
  Node passwordField(int index, TextEditingController& controller, const std::string& label,
                     std::function<std::optional<std::string>(const std::string&)> validator) {
    // A copy for this build only. The button flips the member inside setState, and the rebuild
    // that follows reads the new value, which changes the icon, the tooltip and the masking
    // together.
    const bool hidden = hidden_[index];
    return TextField(
        {.controller = &controller,
         .label = label,
         .prefixIcon = "lock",
         .suffix = IconButton({.onPressed = [this, index] { setState([&] { hidden_[index] = !hidden_[index]; }); },
                               .icon = hidden ? "visibility" : "visibility_off",
                               .tooltip = hidden ? "Show password" : "Hide password"}),
         .obscure = hidden,
         .validator = std::move(validator)});
  }

  // Lays out the password form. The validators only decide whether changePassword may go on; the
  // texts themselves are read from the controllers.
  Node passwordCard(BuildContext& context) {
    const auto& t = theme::themeOf(context);
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child =
            Form({.controller = &form_,
                  .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                                  {Text("Change Password", {.style = t.textTheme.titleSmall}),
                                   passwordField(0, current_, "Current Password",
                                                 [](const std::string& v) -> std::optional<std::string> {
                                                   // Only emptiness is checked, so an existing password
                                                   // shorter than the six characters asked of a new one
                                                   // can still be entered.
                                                   if (v.empty()) return "Required";
                                                   return std::nullopt;
                                                 }),
                                   passwordField(1, next_, "New Password",
                                                 [](const std::string& v) -> std::optional<std::string> {
                                                   if (v.empty()) return "Required";
                                                   // Counts UTF-8 characters rather than bytes: five
                                                   // letters "é" take ten bytes but count as five and
                                                   // are refused. The -1 tells GLib that the text ends
                                                   // at its NUL.
                                                   if (g_utf8_strlen(v.c_str(), -1) < 6) return "Min 6 characters";
                                                   return std::nullopt;
                                                 }),
                                   passwordField(2, confirm_, "Confirm Password",
                                                 [this](const std::string& v) -> std::optional<std::string> {
                                                   // Compares with the new password as it stands at
                                                   // validation time. Two empty fields match here, but
                                                   // the form still fails because the new password is
                                                   // required.
                                                   if (v != next_.text()) return "Passwords do not match";
                                                   return std::nullopt;
                                                 }),
                                   FilledButton({.action = [this] { return changePassword(); },
                                                 .label = "Change Password",
                                                 .fullWidth = true})})}),
        .padding = EdgeInsets::all(16)});
  }

  // Assembles the sections from top to bottom. Both providers are watched, so a reloaded user or a
  // changed theme mode builds the page again with fresh values.
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const AuthState& auth = ref.watch(authProvider);
    const theme::ThemeMode mode = ref.watch(theme::themeModeProvider);
    // Points into the watched session state and is null when nobody is signed in. Use it only
    // during this build; the callbacks below capture other things instead.
    const UserModel* user = auth.user ? &*auth.user : nullptr;
    // Without a user the role is empty and matches none of the role tests below, so only the
    // common rows appear.
    const std::string role = user ? user->role : "";
    std::vector<Node> sections;

    // The banner has to be the first section, because the gap calculation near the end counts on
    // it being at index 0 for this role.
    if (role == "farm_employee") sections.push_back(make<farmer_team::EmployerContextBanner>(false));

    // These three rows are shown for every role. Email and phone read "Not set" in three cases: no
    // user, no value, or an empty value.
    std::vector<Node> account = {
        tile(context, {.icon = "person",
                       .title = "Edit Profile",
                       .subtitle = "Update your personal information",
                       .trailing = chevron(),
                       .onTap = [this] { push("/profile/edit"); }}),
        tile(context, {.icon = "email",
                       .title = "Email",
                       .subtitle = user && user->email && !user->email->empty() ? *user->email : "Not set"}),
        tile(context,
             {.icon = "phone",
              .title = "Phone",
              .subtitle = user && user->phoneNumber && !user->phoneNumber->empty() ? *user->phoneNumber : "Not set"}),
    };
    // The unverified case comes first, for two reasons: it catches a null user, and it outranks
    // the role, so an admin whose isVerified is false sees "Not verified" and not the staff text.
    if (!user || !user->isVerified)
      account.push_back(
          tile(context, {.icon = "shield_outlined", .title = "Verification", .subtitle = "Not verified"}));
    else if (role == "admin" || role == "super_admin" || role == "moderator")
      account.push_back(tile(context, {.icon = "verified",
                                       .iconColor = Color(0xFFFFC107),
                                       .title = "Verification",
                                       .subtitle = "Staff account – premium verification"}));
    else
      account.push_back(tile(context, {.icon = "verified",
                                       .iconColor = Color(0xFF43A047),
                                       .title = "Verification",
                                       .subtitle = "Account verified"}));
    // A role of "farmer" can only come from an existing user, so user may be dereferenced in this
    // block without another null test.
    if (role == "farmer") {
      account.push_back(tile(context, {.icon = "medical_services",
                                       .title = "Veterinarian credentials",
                                       .subtitle = user->isCertifiedVet ? "Certified vet — contribute to AI model"
                                                                        : "Apply as a certified veterinarian",
                                       .trailing = chevron(),
                                       .onTap = [this] { push("/profile/vet-credential"); }}));
      // The opt-in switch exists only for certified vets; other farmers see just the row for
      // applying. The team and export rows after it are for both.
      if (user->isCertifiedVet) {
        const bool on = user->vetContributionOptIn;
        account.push_back(tile(context, {.icon = "model_training",
                                         .title = "AI contribution opt-in",
                                         .subtitle = on ? "Enabled — you can submit training images"
                                                        : "Disabled — enable to contribute images",
                                         .trailing = Switch({.value = on,
                                                             .onChanged = [this](bool v) { detach(setOptIn(v)); },
                                                             .label = "AI contribution opt-in"})}));
      }
      account.push_back(tile(context, {.icon = "groups",
                                       .title = "Farm team",
                                       .subtitle = "Add employees and assign permissions",
                                       .trailing = chevron(),
                                       .onTap = [this] { push("/farmer-team"); }}));
      account.push_back(tile(context, {.icon = "import_export",
                                       .title = "Export & import data",
                                       .subtitle = "Download or restore a .quorvel account package",
                                       .trailing = chevron(),
                                       .onTap = [this] { push("/settings/account-data"); }}));
    }
    sections.push_back(section(context, "Account", card(context, std::move(account))));

    // Two rows for everyone, then at most one more, since a role cannot equal both "customer" and
    // "farmer". A farmer therefore gets three rows and a moderator two.
    std::vector<Node> engagement = {
        tile(context, {.icon = "notifications",
                       .title = "Notification preferences",
                       .subtitle = "Log reminders, cart, price alerts",
                       .trailing = chevron(),
                       .onTap = [this] { push("/engagement/notification-preferences"); }}),
        tile(context, {.icon = "emoji_events",
                       .title = "Achievements",
                       .trailing = chevron(),
                       .onTap = [this] { push("/engagement/achievements"); }}),
    };
    if (role == "customer")
      engagement.push_back(
          tile(context, {.icon = "favorite", .title = "Favorites", .trailing = chevron(), .onTap = [this] {
                           push("/engagement/favorites");
                         }}));
    if (role == "farmer")
      engagement.push_back(
          tile(context, {.icon = "alarm", .title = "Daily log reminders", .trailing = chevron(), .onTap = [this] {
                           push("/engagement/log-reminders");
                         }}));
    sections.push_back(section(context, "Engagement", card(context, std::move(engagement))));

    sections.push_back(
        section(context, "Offline & sync",
                card(context,
                     {tile(context, {.icon = "history",
                                     .title = "Sync history",
                                     .subtitle = "Recent sync activity and errors",
                                     .trailing = chevron(),
                                     .onTap = [this] { push("/settings/sync-logs"); }}),
                      tile(context, {.icon = "sync_problem",
                                     .title = "Sync conflicts",
                                     .subtitle = "Resolve offline edit conflicts",
                                     .trailing = chevron(),
                                     .onTap = [this] { push("/conflicts/resolve?entity_type=farms&entity_id="); }})})));

    sections.push_back(section(context, "Security", passwordCard(context)));

    // Any mode other than dark is shown as light, and the switch writes only one of these two
    // modes.
    const bool dark = mode == theme::ThemeMode::dark;
    // The notifier's address is captured in place of ref, which is a parameter of this build,
    // whereas the switch calls back later.
    auto* themeNotifier = &ref.container().notifier(theme::themeModeProvider);
    sections.push_back(
        section(context, "Appearance",
                card(context, {tile(context, {.icon = dark ? "dark_mode" : "light_mode",
                                              .title = "Theme",
                                              .subtitle = dark ? "Dark theme active" : "Light theme active",
                                              .trailing = Switch({.value = dark,
                                                                  .onChanged =
                                                                      [themeNotifier](bool on) {
                                                                        // a failed write keeps the mode for this run
                                                                        detach(themeNotifier->setThemeMode(
                                                                            on ? theme::ThemeMode::dark
                                                                               : theme::ThemeMode::light));
                                                                      },
                                                                  .label = "Theme"})})})));

    // The help, privacy and terms pages are built here through pushPage, the last two from a title
    // and an asset path. The version is a plain literal in its row, so it changes only when edited
    // here.
    sections.push_back(section(
        context, "About",
        card(context,
             {tile(context, {.icon = "help_outline",
                             .title = "Help & User Guide",
                             .subtitle = "Learn how to use the app",
                             .trailing = chevron(),
                             .onTap = [this] { pushPage([] { return make<help::HelpIndexPage>(); }); }}),
              tile(context, {.icon = "info_outline", .title = "App Version", .subtitle = "1.0.1"}),
              tile(context, {.icon = "privacy_tip",
                             .title = "Privacy Policy",
                             .trailing = chevron(),
                             .onTap =
                                 [this] {
                                   pushPage([] {
                                     return make<help::HelpDetailPage>("Privacy Policy",
                                                                       "assets/help/privacy_policy.md");
                                   });
                                 }}),
              tile(context,
                   {.icon = "description", .title = "Terms of Service", .trailing = chevron(), .onTap = [this] {
                      pushPage([] {
                        return make<help::HelpDetailPage>("Terms of Service", "assets/help/terms_of_service.md");
                      });
                    }})})));

    // The row sets action instead of onTap, because requestDeletion returns a task that the row
    // receives. The confirmation is asked inside that task, not here.
    sections.push_back(
        section(context, "Danger Zone",
                card(context, {tile(context, {.icon = "delete_forever",
                                              .iconColor = kSignOutRed,
                                              .title = "Request account deletion",
                                              .titleColor = kSignOutRed,
                                              .subtitle = "A super admin must approve before your account is deleted.",
                                              .action = [this] { return requestDeletion(); }})}),
                kSignOutRed));

    std::vector<Node> column;
    for (size_t i = 0; i < sections.size(); ++i) {
      // Places a gap before each section but the first. For a farm employee, index 1 is Account
      // right under the banner and gets 20; all other gaps are 24. The role is tested too because
      // for other roles index 1 is Engagement, which keeps 24.
      if (i > 0) column.push_back(SizedBox(std::nullopt, role == "farm_employee" && i == 1 ? 20 : 24));
      column.push_back(std::move(sections[i]));
    }
    column.push_back(SizedBox(std::nullopt, 8));
    // Logout is added after the loop, as a card without a heading. Its distance from the Danger
    // Zone is therefore the 8 set just above and not the section gap.
    column.push_back(card(context, {tile(context, {.icon = "logout",
                                                   .iconColor = kSignOutRed,
                                                   .title = "Logout",
                                                   .titleColor = kSignOutRed,
                                                   .action = [this] { return logout(); }})}));
    column.push_back(SizedBox(std::nullopt, 32));

    // The page itself takes the keyboard focus first: a window shown on this
    // page would otherwise focus the first text field, the current password,
    // and scroll down to it.
    return Scaffold(
        {.appBar = AppBar({.titleText = "Settings"}),
         .body = Focus(
             {}, ScrollView(
                     {}, make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{
                             .child = make<widgets::ResponsiveContainer>(widgets::ResponsiveContainerProps{
                                 .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min},
                                                 std::move(column)),
                                 .maxWidth = 680,
                                 .padding = EdgeInsets::all(16)}),
                             .padding = EdgeInsets{}})))});
  }
};

}  // namespace

// Defined in this source file because the state class sits in the unnamed namespace and cannot be
// named elsewhere.
std::unique_ptr<StateBase> SettingsPage::createState() const { return std::make_unique<SettingsPageState>(); }

}  // namespace hub::profile
