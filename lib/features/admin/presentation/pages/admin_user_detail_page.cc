/*
 * Shows one account fetched by id and lets a permitted viewer change it. Two copies of the account
 * live side by side: record_ holds the server's last answer, and the form fields hold what the
 * viewer is typing, taken over from the record by fill() inside load(). build() draws from both
 * and picks the edit or view buttons by editing_. A change takes the record with shown(), checks
 * the rights for what changes, sends and reports with message(). After that a save or an
 * activation loads again, a verification sets a flag, and a deletion leaves the page.
 */
#include "features/admin/presentation/pages/admin_user_detail_page.h"

#include "core/network/format_api_error.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "core/theme/quorvel_layout.h"
#include "engine/ui/ui.h"
#include "features/admin/data/admin_users_service.h"
#include "features/admin/domain/account_roles.h"
#include "features/admin/domain/console_permissions.h"
#include "features/admin/domain/console_times.h"
#include "features/admin/presentation/providers/admin_analytics_provider.h"
#include "features/admin/presentation/widgets/admin_avatar.h"
#include "features/admin/presentation/widgets/admin_pill.h"
#include "features/admin/presentation/widgets/console_colors.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::admin {
namespace {

using namespace engine;

using Loaded = std::optional<AdminUserDetail>;

class AdminUserDetailPageState final : public platform::ConsumerState<AdminUserDetailPage> {
 public:
  void initState() override { detach(load(false)); }

  void dispose() override {
    for (auto* c : {&fullName_, &email_, &phone_, &bio_}) c->setText("");
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    ref.watch(authProvider);  // the viewer is the session's: read afresh for another user
    const ConsoleViewer viewer = ref.watch(consoleViewerProvider);
    // A reload keeps the record (and the form being edited) on screen.
    Node body =
        widgets::asyncValueView(record_,
                                {.loadingMessage = "Loading user...",
                                 .onRetry = [this] { detach(load(false)); },
                                 .errorText = [](std::exception_ptr) { return std::string("Failed to load user"); }},
                                [&](const Loaded& user) -> Node {
                                  // A fetch can succeed and still bring no user. That is data
                                  // holding an empty optional, not an error, so it gets this text
                                  // instead of the error view with its retry.
                                  if (!user) return Center(Text("User not found"));
                                  return content(context, *user, viewer);
                                });
    std::vector<Node> actions{
        IconButton({.onPressed = [this] { platform::Router::of(this->context()).go("/admin/home"); },
                    .icon = "home",
                    .tooltip = "Admin Home"})};
    if (!editing_)
      actions.push_back(IconButton(
          {.onPressed = [this] { setState([this] { editing_ = true; }); }, .icon = "edit", .tooltip = "Edit"}));
    else
      actions.push_back(IconButton({.onPressed = [this] { setState([this] { editing_ = false; }); },
                                    .icon = "close",
                                    .tooltip = "Stop editing"}));
    return Scaffold({.appBar = AppBar({.titleText = "User Details",
                                       .leading = widgets::appBarBackButton(context, "/admin/users"),
                                       .actions = std::move(actions)}),
                     .body = std::move(body)});
  }

 private:
  std::int64_t id() const { return widget().userId; }
  ConsoleTarget target(const AdminUserDetail& user) const { return {.role = user.role.value_or(""), .userId = id()}; }
  bool allows(ConsoleAction action, const ConsoleViewer& viewer, const AdminUserDetail& user) const {
    return ConsolePermissions::allows(action, viewer, target(user));
  }
  // Asked again at the moment of sending, with the user signed in now.
  bool stillAllows(ConsoleAction action, const AdminUserDetail& user) {
    // read() takes the viewer once without subscribing, as fits a handler that runs outside
    // build(). A button drawn earlier can still be on screen after the viewer's rights have
    // changed, so a refusal is told here and the caller returns before sending.
    const bool yes = allows(action, ref().read(consoleViewerProvider), user);
    if (!yes) message("Error: Not enough permissions");
    return yes;
  }
  void message(const std::string& text) { showFloatingMessage(context(), {.text = text}); }
  // Null while nothing has been loaded, after a failed load, and when the fetch found no user. The
  // pointer leads into record_ itself, so it must not be used once record_ is assigned again:
  // callers read through it before their first co_await, or call shown() after it.
  const AdminUserDetail* shown() const { return record_.hasValue() && *record_.value() ? &**record_.value() : nullptr; }

  // Overwrites the whole form, typed text included. Missing texts become empty strings, whereas
  // role_ stays an optional, so having no role remains distinct from an empty one. It does not
  // call setState() itself: load() runs it from inside one.
  void fill(const AdminUserDetail& user) {
    fullName_.setText(user.fullName.value_or(""));
    email_.setText(user.email.value_or(""));
    phone_.setText(user.phoneNumber.value_or(""));
    bio_.setText(user.bio.value_or(""));
    role_ = user.role;
    active_ = user.isActive;
    verified_ = user.isVerified;
    filled_ = true;
  }

  // `refill`: the form takes the record even when it was filled (after an
  // activation); otherwise only a form neither edited nor filled does.
  Task<void> load(bool refill) {
    setState(
        [this] { record_ = record_.hasValue() ? record_.asReloading() : platform::AsyncValue<Loaded>::loading(); });
    try {
      auto fetching = ref().read(adminUsersServiceProvider)->getUser(id());
      Loaded user = co_await fetching;
      setState([&] {
        // On opening, both flags are false and the form fills. After a save, saveUser() has
        // cleared both, so it fills again with what the server stored. After an activation refill
        // is true and the flags do not matter. fill() has to run before the move below, which
        // leaves nothing dependable in user.
        if (user && (refill || (!editing_ && !filled_))) fill(*user);
        record_ = platform::AsyncValue<Loaded>::data(std::move(user));
      });
    } catch (const Cancelled&) {
      // Cancellation is passed on before the general handler can take it, so it is not shown as a
      // failed load.
      throw;
    } catch (...) {
      const auto error = std::current_exception();
      // At a refill the activation has already gone through, so a failed reload puts the previous
      // record back as plain data and tells the error in a message. Opening, a retry and the
      // reload after a save take the other branch, where the page turns into the error view with
      // its retry.
      if (refill && shown()) {
        setState([&] { record_ = platform::AsyncValue<Loaded>::data(*record_.value()); });
        message("Error loading user: " + formatApiError(error));
      } else {
        setState([&] { record_ = platform::AsyncValue<Loaded>::error(error); });
      }
    }
  }

  Node header(BuildContext& context, const AdminUserDetail& user) {
    const auto& th = theme::themeOf(context);
    TextStyle name = th.textTheme.titleLarge;
    name.fontWeight = 700;
    TextStyle muted = th.textTheme.bodySmall;
    muted.color = th.colorScheme.onSurfaceVariant;
    // setVerified() changes verified_ and leaves the record as it was. With a record saying false
    // and a reply of true, the pill turns to Verified at once because the filled form's flag wins.
    // The role and active pills read the record, so unsaved choices in the form do not show in
    // them.
    const bool verified = filled_ ? verified_ : user.isVerified;
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child =
            Row({.spacing = 16},
                {adminAvatar(context, user.profileImageUrl, user.fullName, 40),
                 Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 6},
                                 {Text(user.fullName.value_or("Unknown"),
                                       {.style = name, .maxLines = 2, .overflow = TextOverflow::Ellipsis}),
                                  Text("ID: " + std::to_string(user.id), {.style = muted}),
                                  Wrap({.spacing = 8, .runSpacing = 8},
                                       {make<AdminPill>(AdminPillProps{.label = user.role.value_or("unknown"),
                                                                       .color = th.colorScheme.primary}),
                                        verified ? make<AdminPill>(AdminPillProps{
                                                       .label = "Verified", .color = kConsoleGreen, .icon = "verified"})
                                                 : make<AdminPill>(AdminPillProps{.label = "Unverified",
                                                                                  .color = kConsoleOrange,
                                                                                  .icon = "verified_user_outlined"}),
                                        make<AdminPill>(AdminPillProps{
                                            .label = user.isActive ? "Active" : "Inactive",
                                            .color = user.isActive ? kConsoleGreen : kConsoleRed})})}))}),
        .padding = EdgeInsets::all(16)});
  }

  Node roleField(const AdminUserDetail& user, const ConsoleViewer& viewer) {
    // A super admin looking at their own account gets fixed text in place of the dropdown, so
    // their own role cannot be picked away here, in edit mode or not.
    const bool ownSuper = viewer.role == "super_admin" && viewer.userId == id();
    if (ownSuper) return TextField({.initialText = "super_admin", .label = "Role", .readOnly = true});
    const bool changeable = editing_ && allows(ConsoleAction::ChangeUserRole, viewer, user);
    DropdownProps props;
    // Items are added in the order of accountRoleChoices(), so an index means the same role here
    // and in onChanged. A role outside the choices matches nothing and leaves selected at its
    // default.
    for (std::size_t i = 0; i < accountRoleChoices().size(); ++i) {
      props.items.push_back({.label = accountRoleChoices()[i].second});
      if (role_ == accountRoleChoices()[i].first) props.selected = int(i);
    }
    props.label = "Role";
    if (changeable)
      props.onChanged = [this](int i) { setState([&] { role_ = accountRoleChoices()[std::size_t(i)].first; }); };
    return Dropdown(std::move(props));
  }

  Node form(const AdminUserDetail& user, const ConsoleViewer& viewer) {
    const bool contact = editing_ && allows(ConsoleAction::EditUserContact, viewer, user);
    std::vector<Node> fields{
        TextField({.controller = &fullName_,
                   .label = "Full Name",
                   .errorText = nameMissing_ ? std::optional<std::string>("Full name is required") : std::nullopt,
                   .onChanged =
                       [this](const std::string&) {
                         if (nameMissing_) setState([this] { nameMissing_ = false; });
                       },
                   .enabled = editing_}),
        TextField({.controller = &email_, .label = "Email", .keyboard = KeyboardType::Email, .enabled = contact}),
        TextField(
            {.controller = &phone_, .label = "Phone Number", .keyboard = KeyboardType::Phone, .enabled = contact}),
        TextField({.controller = &bio_,
                   .label = "Bio",
                   .multiline = true,
                   .minLines = 3,
                   .maxLines = 3,
                   .enabled = editing_}),
        roleField(user, viewer)};
    // Moving this switch sends nothing, unlike the Activate and Deactivate buttons of the view
    // mode: active_ waits for Save Changes.
    if (editing_ && switchAllowed(viewer, user))
      fields.push_back(ListTile({.title = Text("Active"),
                                 .subtitle = Text("User can login and use the platform"),
                                 .trailing = Switch({.value = active_,
                                                     .onChanged = [this](bool on) { setState([&] { active_ = on; }); },
                                                     .label = "Active"})}));
    return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                  std::move(fields));
  }

  bool switchAllowed(const ConsoleViewer& viewer, const AdminUserDetail& user) const {
    // A switch can be flipped either way before saving, so the viewer must hold both rights; with
    // one of them missing it is left out of the form.
    return allows(ConsoleAction::ActivateUser, viewer, user) && allows(ConsoleAction::DeactivateUser, viewer, user);
  }

  Node editButtons(const AdminUserDetail& user, const ConsoleViewer& viewer) {
    std::vector<Node> buttons{FilledButton({.action = [this] { return saveUser(); },
                                            .label = "Save Changes",
                                            .actionKey = consoleActionKey(ConsoleAction::EditUserProfile, id()),
                                            .fullWidth = true})};
    if (allows(ConsoleAction::VerifyUser, viewer, user))
      buttons.push_back(OutlinedButton({.action = [this] { return setVerified(true); },
                                        .label = "Mark as verified",
                                        .icon = "verified",
                                        .actionKey = consoleActionKey(ConsoleAction::VerifyUser, id()),
                                        .fullWidth = true}));
    // Tests verified_ rather than the record, so the button comes with the rebuild after a
    // successful verification and goes again after the opposite, with no reload between.
    if (verified_ && allows(ConsoleAction::UnverifyUser, viewer, user))
      buttons.push_back(OutlinedButton({.action = [this] { return setVerified(false); },
                                        .label = "Mark as unverified",
                                        .icon = "remove_moderator",
                                        .actionKey = consoleActionKey(ConsoleAction::UnverifyUser, id()),
                                        .fullWidth = true}));
    return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
                  std::move(buttons));
  }

  Node viewButtons(BuildContext& context, const AdminUserDetail& user, const ConsoleViewer& viewer) {
    const auto& scheme = theme::themeOf(context).colorScheme;
    std::vector<Node> buttons;
    // At most one of these two buttons is drawn, chosen by the record and not by active_: a switch
    // flipped in edit mode and left unsaved does not change which one appears.
    if (!user.isActive && allows(ConsoleAction::ActivateUser, viewer, user))
      buttons.push_back(FilledButton({.action = [this] { return setActive(true); },
                                      .label = "Activate",
                                      .icon = "check_circle",
                                      .actionKey = consoleActionKey(ConsoleAction::ActivateUser, id())}));
    if (user.isActive && allows(ConsoleAction::DeactivateUser, viewer, user))
      buttons.push_back(FilledButton({.action = [this] { return setActive(false); },
                                      .label = "Deactivate",
                                      .icon = "block",
                                      .actionKey = consoleActionKey(ConsoleAction::DeactivateUser, id()),
                                      .style = {.background = scheme.tertiary, .foreground = scheme.onTertiary}}));
    buttons.push_back(OutlinedButton(
        {.onPressed = [this] { detach(platform::Router::of(this->context()).pushAny("/admin/verifications")); },
         .label = "Review verifications",
         .icon = "verified_user"}));
    if (allows(ConsoleAction::DeleteUser, viewer, user))
      buttons.push_back(FilledButton({.action = [this] { return confirmDeleteUser(); },
                                      .label = "Delete user",
                                      .icon = "delete",
                                      .actionKey = consoleActionKey(ConsoleAction::DeleteUser, id()),
                                      .style = {.background = kConsoleRed, .foreground = Color(0xFFFFFFFF)}}));
    return Wrap({.spacing = 8, .runSpacing = 8}, std::move(buttons));
  }

  Node accountInformation(BuildContext& context, const AdminUserDetail& user) {
    const auto& th = theme::themeOf(context);
    TextStyle bold = th.textTheme.bodyMedium;
    bold.fontWeight = 700;
    TextStyle title = th.textTheme.titleMedium;
    title.fontWeight = 700;
    auto row = [&](const std::string& label, const std::optional<std::string>& value) {
      return Row({Text(label, {.style = bold}), Spacer(), Text(accountTimeText(value))});
    };
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
                        {Text("Account Information", {.style = title}), row("Created", user.createdAt),
                         row("Updated", user.updatedAt)}),
        .padding = EdgeInsets::all(16)});
  }

  Node content(BuildContext& context, const AdminUserDetail& user, const ConsoleViewer& viewer) {
    std::vector<Node> children{header(context, user), form(user, viewer)};
    children.push_back(editing_ ? editButtons(user, viewer) : viewButtons(context, user, viewer));
    children.push_back(accountInformation(context, user));
    return ScrollView(
        Padding(theme::QuorvelLayout::pageGutters(context),
                Align(Alignment::topCenter(),
                      Box({.maxWidth = 800},
                          Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                                 std::move(children))))));
  }

  Task<void> saveUser() {
    const AdminUserDetail* user = shown();
    if (!user) co_return;
    if (fullName_.text().empty()) {
      setState([this] { nameMissing_ = true; });
      co_return;
    }
    // Snapshot of the form, taken whole before any waiting: all six values are sent, changed or
    // not, and the checks below compare this same snapshot with the record, so what is checked is
    // what goes out.
    AdminUserUpdate update{.fullName = fullName_.text(),
                           .email = email_.text(),
                           .phoneNumber = phone_.text(),
                           .bio = bio_.text(),
                           .role = role_,
                           .isActive = active_};
    // Rights are asked for the values that differ from the record. A viewer who may not change
    // roles can therefore still save a new bio, since an unchanged role skips the check.
    if (update.role != user->role && !stillAllows(ConsoleAction::ChangeUserRole, *user)) co_return;
    // A missing value in the record counts as an empty string, the same way fill() put it in the
    // field. With no phone in the record and an untouched field, both sides are empty and no
    // contact right is asked.
    if ((update.email != user->email.value_or("") || update.phoneNumber != user->phoneNumber.value_or("")) &&
        !stillAllows(ConsoleAction::EditUserContact, *user))
      co_return;
    // The new value chooses the right to ask for: a record that is active with the switch turned
    // off gives isActive false, so DeactivateUser is checked.
    if (update.isActive != user->isActive &&
        !stillAllows(update.isActive ? ConsoleAction::ActivateUser : ConsoleAction::DeactivateUser, *user))
      co_return;
    try {
      auto saving = ref().read(adminUsersServiceProvider)->updateUser(id(), std::move(update));
      co_await saving;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      message("Error updating user: " + formatApiError(std::current_exception()));
      co_return;
    }
    message("User updated successfully");
    // filled_ has to be cleared before load(false), which would otherwise skip fill() and leave
    // the sent text in the form instead of what the server stored. Clearing editing_ also brings
    // the view buttons back.
    setState([this] {
      editing_ = false;
      filled_ = false;
    });
    auto loading = load(false);
    co_await loading;
  }

  Task<void> setVerified(bool on) {
    const AdminUserDetail* user = shown();
    if (!user || !stillAllows(on ? ConsoleAction::VerifyUser : ConsoleAction::UnverifyUser, *user)) co_return;
    bool verified = false;
    try {
      auto service = ref().read(adminUsersServiceProvider);
      auto sending = on ? service->verifyUser(id()) : service->unverifyUser(id());
      verified = co_await sending;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      message("Error: " + formatApiError(std::current_exception()));
      co_return;
    }
    // The state in the server's reply is kept, not the one asked for. No reload follows, so
    // unsaved edits in the open form survive.
    setState([&] { verified_ = verified; });
    message(on ? "User marked as verified" : "User marked as unverified");
  }

  Task<void> setActive(bool on) {
    const AdminUserDetail* user = shown();
    if (!user || !stillAllows(on ? ConsoleAction::ActivateUser : ConsoleAction::DeactivateUser, *user)) co_return;
    try {
      auto service = ref().read(adminUsersServiceProvider);
      auto sending = on ? service->activateUser(id()) : service->deactivateUser(id());
      co_await sending;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      message("Error: " + formatApiError(std::current_exception()));
      co_return;
    }
    message(on ? "User activated" : "User deactivated");
    // The refill matters here, since the form is already filled. After a deactivation the record
    // comes back with isActive false; with load(false) active_ would stay true, and the next save
    // would send isActive true and switch the account on again.
    auto loading = load(true);
    co_await loading;
  }

  Task<void> confirmDeleteUser() {
    auto asking = showDialog<bool>(context(), [](BuildContext& c) {
      return AlertDialog("Delete user permanently", "Only super admin can delete users. This action cannot be undone.",
                         {TextButton({.onPressed = [&c] { Navigator::of(c).pop(false); }, .label = "Cancel"}),
                          FilledButton({.onPressed = [&c] { Navigator::of(c).pop(true); },
                                        .label = "Delete",
                                        .style = {.background = kConsoleRed, .foreground = Color(0xFFFFFFFF)}})});
    });
    const std::optional<bool> yes = co_await asking;
    // Looked up after the dialog, not before: the record may have been replaced while the question
    // stood open, and an older pointer would then lead nowhere. The conditions run left to right,
    // so the permission message can come up just after a clear yes with a record at hand.
    const AdminUserDetail* user = shown();
    if (!yes.value_or(false) || !user || !stillAllows(ConsoleAction::DeleteUser, *user)) co_return;
    try {
      auto sending = ref().read(adminUsersServiceProvider)->deleteUser(id());
      co_await sending;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      message("Error: " + formatApiError(std::current_exception()));
      co_return;
    }
    message("User deleted");
    platform::Router::of(context()).replace("/admin/users");
  }

  platform::AsyncValue<Loaded> record_ = platform::AsyncValue<Loaded>::loading();
  bool editing_ = false;
  // True once the form holds a record. It keeps a later load(false) from writing over the form,
  // and tells header() that verified_ carries a real value rather than its initial false.
  bool filled_ = false;
  bool nameMissing_ = false;
  TextEditingController fullName_, email_, phone_, bio_;
  std::optional<std::string> role_;
  bool active_ = true;
  // May run ahead of the record's isVerified after setVerified(), until the next fill() brings
  // them together.
  bool verified_ = false;
};

}  // namespace

std::unique_ptr<StateBase> AdminUserDetailPage::createState() const {
  return std::make_unique<AdminUserDetailPageState>();
}

}  // namespace hub::admin
