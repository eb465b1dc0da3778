/*
 * Draws the signed-in user as a gradient header above three sections: contact details, identity
 * verification and account actions. The build method watches the session and hands the same user
 * to the section builders, so a change there redraws the page. Each builder copes with a missing
 * user by falling back to neutral text or leaving rows out. Taps leave through the router, except
 * logout, which asks first, ends the session and then moves to the login location.
 */
#include "features/home/presentation/pages/profile_page.h"

#include <cctype>

#include "core/config/app_config.h"
#include "core/help/help_index.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "features/profile/presentation/pages/user_public_profile_page.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"

namespace hub::home {

using namespace engine;

// Changes the first character only and leaves underscores and the rest alone, so "farmer" becomes
// "Farmer".
std::string profileRoleText(const std::string& role) {
  // Past this point out[0] is a real character of the role.
  if (role.empty()) return role;
  std::string out = role;
  // The cast to unsigned char matters: std::toupper is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

namespace {

constexpr Color kVerifiedBlue = 0xFF1565C0, kGreen = 0xFF2E7D32, kOrange = 0xFFFF7A00, kRed = 0xFFC62828,
                kBlue = 0xFF1E88E5, kGrey = 0xFF78716C;

// The look of a role, used by the header for both the avatar's colours and the role pill, so the
// two match.
struct RoleStyle {
  const char* icon;
  Color color;
};

// Matches the role exactly. Any role other than the two named here, and no user at all, ends at
// the blue person icon.
RoleStyle roleStyle(const std::optional<std::string>& role) {
  if (role && *role == "farmer") return {"agriculture", 0xFF43A047};
  if (role && *role == "admin") return {"admin_panel_settings", kRed};
  return {"person", kBlue};
}

// The square tile that leads each row of the cards. The fill is passed separately from the icon's
// colour because callers tint it in different ways: contact rows through the theme, the others by
// lowering the alpha.
Node iconBox(Color fill, const char* icon, Color color) {
  BoxProps box;
  box.width = 38;
  box.height = 38;
  box.color = fill;
  box.radius = BorderRadius::all(8);
  box.alignment = Alignment::center();
  return Box(box, Icon(icon, {.size = 20, .color = color}));
}

// The background is derived from the same colour as the icon and text, so a caller picks one
// colour per pill.
Node pill(const theme::ThemeDescription& theme, const char* icon, const std::string& text, Color color) {
  BoxProps box;
  box.padding = EdgeInsets::symmetric(12, 6);
  box.color = theme::AppTheme::accentTint(theme, color);
  box.radius = BorderRadius::all(24);
  return Box(box, Row({.size = MainAxisSize::Min, .spacing = 6},
                      {Icon(icon, {.size = 14, .color = color}),
                       Text(text, {.style = {.fontSize = 12, .fontWeight = 600, .color = color}})}));
}

// Shared by the contact and account cards so that their separators line up.
Node indentedDivider() { return Divider({.indent = 68, .endIndent = 16}); }

// One row of the account card. The texts are plain pointers that the row does not own, so they
// must outlive it; string literals, as accountCard uses, do.
struct ProfileAction {
  const char* icon;
  Color color;
  const char* title;
  const char* subtitle;
  Callback onTap;
};

class ProfilePageState final : public platform::ConsumerState<ProfilePage> {
  // Asks for confirmation and signs out only on an explicit yes. It is a coroutine, so the tap
  // that starts it returns while the dialog is still open.
  Task<void> confirmLogout() {
    auto asked = showDialog<bool>(context(), [](BuildContext& dialog) {
      const auto& scheme = theme::themeOf(dialog).colorScheme;
      return AlertDialog("Logout", "Are you sure you want to logout?",
                         {TextButton({.onPressed = [&dialog] { Navigator::of(dialog).pop(false); }, .label = "Cancel"}),
                          FilledButton({.onPressed = [&dialog] { Navigator::of(dialog).pop(true); },
                                        .label = "Logout",
                                        .style = {.background = scheme.error, .foreground = scheme.onError}})});
    });
    std::optional<bool> answer = co_await asked;
    // An empty answer, which means no button gave a value, is treated like Cancel's false: the
    // user stays signed in.
    if (!answer || !*answer) co_return;
    auto signingOut = ref().notifier(authProvider).logout();
    // The session must have ended before the login location is shown, so the navigation waits for
    // the logout to finish.
    co_await signingOut;
    // Replaces the location instead of pushing, so the login page is not stacked on top of the
    // profile.
    platform::Router::of(context()).replace("/login");
  }

  // For tap handlers, which cannot wait: the pushed page's result is not used, so the task is
  // detached.
  void push(const char* location) { detach(platform::Router::of(context()).pushAny(location)); }

  // Builds the avatar, name, pills and optional biography from top to bottom. Without a user it
  // shows the name "User", a "User" pill and the default role style.
  Node header(BuildContext& context, const std::optional<UserModel>& user) {
    const auto& theme = theme::themeOf(context);
    const RoleStyle style = roleStyle(user ? std::optional(user->role) : std::nullopt);
    const std::string name = user ? user->fullName : "User";
    BoxProps avatar;
    avatar.width = 96;
    avatar.height = 96;
    avatar.shape = BoxShape::Circle;
    avatar.color = Color(style.color).withAlpha(40);
    avatar.clip = true;
    avatar.alignment = Alignment::center();
    // Yields no value without a user or when the stored picture does not resolve to an address;
    // both cases lead to the initials below.
    auto url = user ? AppConfig::resolveImageUrl(user->profileImageUrl) : std::nullopt;
    // The picture is given the same 96 by 96 as the circle and covers it. If it fails, the error
    // slot is an empty box, which leaves the tinted circle.
    if (url)
      avatar.child =
          Image(ImageSource::url(*url), {.width = 96, .height = 96, .fit = BoxFit::Cover, .error = SizedBox(0, 0)});
    else
      avatar.child =
          Text(profile::profileInitials(name), {.style = {.fontSize = 28, .fontWeight = 700, .color = style.color}});
    // The role pill comes first and is there even without a user; the verified pill is added only
    // for a verified user.
    std::vector<Node> pills{pill(theme, style.icon, user ? profileRoleText(user->role) : "User", style.color)};
    if (user && user->isVerified) pills.push_back(pill(theme, "verified", "Verified", kVerifiedBlue));
    std::vector<Node> column{Box(avatar),
                             Text(name, {.style = theme.textTheme.headlineMedium, .align = TextAlign::Center}),
                             Row({.mainAxis = MainAxisAlignment::Center, .spacing = 8}, std::move(pills))};
    // A biography can be absent or present but empty. Both are skipped, since an empty text would
    // still add the column's spacing of 12.
    if (user && user->bio && !user->bio->empty())
      column.push_back(Padding(EdgeInsets::ltrb(0, 4, 0, 0),
                               Text(*user->bio, {.style = theme.textTheme.bodyMedium, .align = TextAlign::Center})));
    BoxProps box;
    box.padding = EdgeInsets::all(24);
    box.gradient = Gradient{.colors = theme::AppTheme::welcomeHeaderGradient(theme.brightness),
                            .begin = Alignment::topLeft(),
                            .end = Alignment::bottomRight()};
    return Box(box, Column({.spacing = 12}, std::move(column)));
  }

  Node contactRow(const theme::ThemeDescription& theme, const char* icon, Color color, const char* title,
                  const std::string& value) {
    return ListTile({.leading = iconBox(theme::AppTheme::accentTint(theme, color), icon, color),
                     .title = Text(title, {.style = theme.textTheme.labelMedium}),
                     .subtitle = Text(value, {.style = theme.textTheme.bodyLarge})});
  }

  // Shows only the details the account has, so a user with just a phone number gets one row and no
  // divider.
  Node contactCard(BuildContext& context, const std::optional<UserModel>& user) {
    const auto& theme = theme::themeOf(context);
    std::vector<Node> rows;
    // The flags are worked out first because the divider depends on both; they also guard the
    // dereferences of the optional values below.
    const bool email = user && user->email && !user->email->empty();
    const bool phone = user && user->phoneNumber && !user->phoneNumber->empty();
    if (email) rows.push_back(contactRow(theme, "mail_outline", kVerifiedBlue, "Email", *user->email));
    // Added between the two pushes, so it separates the rows only when both exist.
    if (email && phone) rows.push_back(indentedDivider());
    if (phone) rows.push_back(contactRow(theme, "phone", kGreen, "Phone", *user->phoneNumber));
    // Zero card padding lets the rows, which bring their own insets, reach the card's edges.
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch}, std::move(rows)), .padding = EdgeInsets::all(0)});
  }

  // The flag changes the icon, colour and wording. The tap target stays the same, so a verified
  // user can still open the verification page.
  Node verificationCard(BuildContext& context, bool verified) {
    const auto& theme = theme::themeOf(context);
    Node box = verified ? iconBox(Color(kGreen).withAlpha(20), "verified", kGreen)
                        : iconBox(Color(kOrange).withAlpha(20), "verified_user", kOrange);
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child =
            ListTile({.leading = std::move(box),
                      .title = Text(verified ? "Verified" : "Verify Identity", {.style = theme.textTheme.titleSmall}),
                      .subtitle = Text(
                          verified ? "Your identity is verified" : "Upload Passport, Driving License or National ID",
                          {.style = theme.textTheme.bodySmall}),
                      .trailing = Icon("chevron_right", {.color = theme.colorScheme.onSurfaceVariant}),
                      .onTap = [this] { push("/profile/verification"); }}),
        .padding = EdgeInsets::all(0)});
  }

  Node actionRow(const theme::ThemeDescription& theme, const ProfileAction& action) {
    TextStyle title = theme.textTheme.titleSmall;
    if (action.color == kRed) title = title.merged({.color = kRed});
    return ListTile({.leading = iconBox(Color(action.color).withAlpha(20), action.icon, action.color),
                     .title = Text(action.title, {.style = title}),
                     .subtitle = Text(action.subtitle, {.style = theme.textTheme.bodySmall}),
                     .trailing = Icon("chevron_right", {.color = theme.colorScheme.onSurfaceVariant}),
                     .onTap = action.onTap});
  }

  // The table's order is the order on screen. It is rebuilt with each build because the logout
  // colour comes from the current theme and the handlers capture this state object.
  Node accountCard(BuildContext& context) {
    const auto& theme = theme::themeOf(context);
    const ProfileAction actions[] = {
        {"edit", kOrange, "Edit Profile", "Update your information", [this] { push("/profile/edit"); }},
        {"help_outline", kBlue, "Help & User Guide", "Learn how to use the app",
         [this] {
           // The help index is pushed as a built page and not by location, unlike the edit and
           // settings entries.
           detach(platform::pushBuiltPage(
               platform::Router::of(this->context()),
               [](BuildContext&, const platform::RouteState&) { return make<help::HelpIndexPage>(); }));
         }},
        {"settings", kGrey, "Settings", "Manage account settings", [this] { push("/settings"); }},
        {"logout", theme.colorScheme.error, "Logout", "Sign out of your account", [this] { detach(confirmLogout()); }},
    };
    std::vector<Node> rows;
    for (const auto& action : actions) {
      // Adding the divider before every row but the first gives four actions three dividers, with
      // none trailing at the end.
      if (!rows.empty()) rows.push_back(indentedDivider());
      rows.push_back(actionRow(theme, action));
    }
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch}, std::move(rows)), .padding = EdgeInsets::all(0)});
  }

  // Watching, and not just reading, the session is what redraws the header and cards after the
  // user changes. The extra boxes of height 12 widen the gap between sections beyond the column's
  // own spacing.
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& user = ref.watch(authProvider).user;
    using widgets::SectionHeader;
    using widgets::SectionHeaderProps;
    Node sections =
        Padding(EdgeInsets::all(16),
                Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12},
                       {make<SectionHeader>(SectionHeaderProps{.title = "Contact", .icon = "contact_mail"}),
                        contactCard(context, user), SizedBox(std::nullopt, 12),
                        make<SectionHeader>(SectionHeaderProps{.title = "Verification", .icon = "verified_user"}),
                        verificationCard(context, user && user->isVerified), SizedBox(std::nullopt, 12),
                        make<SectionHeader>(SectionHeaderProps{.title = "Account", .icon = "settings"}),
                        accountCard(context)}));
    return ScrollView(Column({.crossAxis = CrossAxisAlignment::Stretch}, {header(context, user), std::move(sections)}));
  }
};

}  // namespace

std::unique_ptr<StateBase> ProfilePage::createState() const { return std::make_unique<ProfilePageState>(); }

}  // namespace hub::home
