/*
 * Lists accounts a page at a time, filtered by role and search text, with a menu of actions on
 * each account. query_ is the page's own copy of the filter, while the rows live in
 * usersListProvider; refresh() hands the one to the other, and build() watches the provider for
 * the result. The filter bar edits query_ and refreshes. Activation and deletion check the
 * viewer's rights again, send, report and refresh, so the shown rows come from the server and are
 * not patched here. initState() subscribes and opens the list before any of this.
 */
#include "features/admin/presentation/pages/admin_users_page.h"

#include "core/network/format_api_error.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "core/theme/quorvel_layout.h"
#include "engine/ui/ui.h"
#include "features/admin/domain/console_permissions.h"
#include "features/admin/locations/admin_locations.h"
#include "features/admin/presentation/providers/admin_analytics_provider.h"
#include "features/admin/presentation/providers/admin_console_lists.h"
#include "features/admin/presentation/widgets/admin_avatar.h"
#include "features/admin/presentation/widgets/admin_paginated_footer.h"
#include "features/admin/presentation/widgets/admin_pill.h"
#include "features/admin/presentation/widgets/console_colors.h"
#include "features/admin/presentation/widgets/create_user_dialog.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/list_state_view.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::admin {
namespace {

using namespace engine;

// The selector's choices; none: "All Roles".
const std::vector<std::pair<std::optional<std::string>, std::string>> kRoleChoices{{std::nullopt, "All Roles"},
                                                                                   {"farmer", "Farmer"},
                                                                                   {"customer", "Customer"},
                                                                                   {"admin", "Admin"},
                                                                                   {"moderator", "Moderator"}};

ConsoleTarget targetOf(const UserModel& user) { return {.role = user.role, .userId = user.id}; }

// Email wins over phone, and an empty string counts as missing: an email of "" with a phone of 555
// gives 555.
std::string contactOf(const UserModel& user) {
  if (user.email && !user.email->empty()) return *user.email;
  if (user.phoneNumber && !user.phoneNumber->empty()) return *user.phoneNumber;
  return "No contact";
}

Node verifiedPill(bool verified) {
  return verified
             ? make<AdminPill>(
                   AdminPillProps{.label = "Verified", .color = kConsoleGreen, .icon = "verified", .compact = true})
             : make<AdminPill>(AdminPillProps{
                   .label = "Unverified", .color = kConsoleOrange, .icon = "verified_user_outlined", .compact = true});
}

class AdminUsersPageState final : public platform::ConsumerState<AdminUsersPage> {
 public:
  void initState() override {
    // The role has to be in query_ before open() takes it, or the first list would come without
    // that filter.
    query_.role = widget().initialRole;
    // The listener does nothing; the subscription is what counts. It exists before open() and is
    // held as a member, so the list is in use from before the first build.
    keepList_ = ref().listenManual(usersListProvider, [](const auto&, const auto&) {});
    list().open(query_);
    // Another user signing in resets the list: it loads again for them.
    keepSession_ = ref().listenManual(authProvider, [this](const auto&, const AuthState&) { list().open(query_); });
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    ref.watch(authProvider);  // the viewer and the list are the session's: built afresh for another user
    const auto& shown = ref.watch(usersListProvider);
    const ConsoleViewer viewer = ref.watch(consoleViewerProvider);
    Node body =
        widgets::listStateView(shown,
                               {.loadingMessage = "Loading users...",
                                .onRetry = [this] { refresh(); },
                                .errorText = [](std::exception_ptr) { return std::string("Failed to load users"); }},
                               [&](const platform::ListState<UserRow>& s) { return rows(context, s, viewer); });
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "User Management",
              .leading = widgets::appBarBackButton(context, "/admin"),
              .actions = {IconButton(
                              {.action = [this] { return create(); }, .icon = "person_add", .tooltip = "Create user"}),
                          IconButton({.onPressed = [this] { platform::Router::of(this->context()).go("/admin"); },
                                      .icon = "home",
                                      .tooltip = "Admin Home"})}}),
         .body = Column({.crossAxis = CrossAxisAlignment::Stretch}, {filterBar(), Expanded(std::move(body))})});
  }

 private:
  UsersList& list() { return ref().notifier(usersListProvider); }
  void refresh() { detach(list().setQuery(query_)); }
  void message(const std::string& text) { showFloatingMessage(context(), {.text = text}); }
  // Must be called while a catch block is running, because std::current_exception() is null
  // outside one.
  void failed() { message("Error: " + formatApiError(std::current_exception())); }

  Node filterBar() {
    // -1 stays when the role is not among the choices, as can happen with an initialRole from
    // outside. An empty role gives 0, All Roles, and "customer" gives 2.
    int selected = -1;
    for (std::size_t i = 0; i < kRoleChoices.size(); ++i)
      if (kRoleChoices[i].first == query_.role) selected = int(i);
    std::vector<DropdownItem> roles;
    for (const auto& choice : kRoleChoices) roles.push_back({.label = choice.second});
    // The button depends on the text box, not on query_, and keeps up because onChanged calls
    // setState() as the text changes. Typing sends nothing: the text enters query_.search when it
    // is submitted.
    Node clear = search_.text().empty() ? Node{}
                                        : IconButton({.onPressed =
                                                          [this] {
                                                            setState([this] {
                                                              search_.setText("");
                                                              query_.search.reset();
                                                            });
                                                            refresh();
                                                          },
                                                      .icon = "close",
                                                      .tooltip = "Clear search"});
    return Padding(EdgeInsets::all(12),
                   Wrap({.spacing = 12, .runSpacing = 12},
                        {SizedBox(360, std::nullopt,
                                  TextField({.controller = &search_,
                                             .hint = "Search users...",
                                             .prefixIcon = "search",
                                             .suffix = std::move(clear),
                                             .action = KeyboardAction::Search,
                                             .onChanged = [this](const std::string&) { setState(); },
                                             .onSubmitted =
                                                 [this](const std::string& text) {
                                                   // Sent as typed: blanks are a search too.
                                                   query_.search = text.empty() ? std::nullopt : std::optional(text);
                                                   refresh();
                                                 }})),
                         SizedBox(200, std::nullopt,
                                  Dropdown({.items = std::move(roles),
                                            .selected = selected,
                                            .onChanged =
                                                [this](int i) {
                                                  // The index leads back into kRoleChoices, where 0
                                                  // holds no role and so lifts the filter. The request
                                                  // goes out at once with the last submitted search,
                                                  // so text typed but not submitted is not part of it.
                                                  setState([&] { query_.role = kRoleChoices[std::size_t(i)].first; });
                                                  refresh();
                                                },
                                            .hint = "Role"}))}));
  }

  Node rows(BuildContext& context, const platform::ListState<UserRow>& s, const ConsoleViewer& viewer) {
    int unreadable = 0;
    std::vector<Node> cards;
    for (const UserRow& row : s.rows()) {
      // An empty row stands for an account that could not be read. It is counted for the note
      // below the cards, so one such entry does not hide the others.
      if (!row) {
        ++unreadable;
        continue;
      }
      // The key ties a card to its account id rather than to its position, so cards keep their
      // identity when a deletion or another page shifts the rows.
      cards.push_back(card(context, *row, viewer).withKey("user/" + std::to_string(row->id)));
    }
    std::vector<Node> below;
    if (unreadable > 0)
      below.push_back(Padding(
          EdgeInsets::all(12),
          Text(std::to_string(unreadable) + (unreadable == 1 ? " account" : " accounts") + " could not be shown",
               {.style = theme::themeOf(context).textTheme.bodySmall})));
    // Nothing at all came back, so there is no footer either. A page holding nothing but
    // unreadable rows goes on to get the note and the footer.
    if (cards.empty() && unreadable == 0) return Center(Text("No users found"));
    // A page number below 1 is shown as 1. The handlers copy this value, so from page 3 they ask
    // for 2 and 4; an unknown total is given to the footer as 0.
    const int page = std::max(1, s.page);
    below.push_back(make<AdminPaginatedFooter>(
        AdminPaginatedFooterProps{.page = page,
                                  .total = s.total.value_or(0),
                                  .pageSize = kConsolePageSize,
                                  .onPrevious = [this, page] { detach(list().goToPage(page - 1)); },
                                  .onNext = [this, page] { detach(list().goToPage(page + 1)); }}));
    cards.insert(cards.end(), below.begin(), below.end());
    return ListView(std::move(cards), EdgeInsets::symmetric(12, 0));
  }

  Node card(BuildContext& context, const UserModel& user, const ConsoleViewer& viewer) {
    const auto& th = theme::themeOf(context);
    TextStyle muted = th.textTheme.bodySmall;
    muted.color = th.colorScheme.onSurfaceVariant;
    // The tap handler runs after this call has returned, so it copies the id instead of holding on
    // to the user reference.
    const std::int64_t id = user.id;
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = ListTile(
            {.leading = adminAvatar(context, user.profileImageUrl, user.fullName),
             .title = Text(user.fullName, {.maxLines = 1, .overflow = TextOverflow::Ellipsis}),
             .subtitle =
                 Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 2},
                        {Text(contactOf(user), {.style = muted, .maxLines = 1, .overflow = TextOverflow::Ellipsis}),
                         Text("Role: " + user.role, {.style = muted}), verifiedPill(user.isVerified)}),
             .trailing = menu(user, viewer),
             .onTap = [this, id] { detach(platform::Router::of(this->context()).pushAny(adminUserLocation(id))); }}),
        .margin = EdgeInsets::symmetric(0, 4)});
  }

  Node menu(const UserModel& user, const ConsoleViewer& viewer) {
    const ConsoleTarget target = targetOf(user);
    const ConsoleAction toggle = user.isActive ? ConsoleAction::DeactivateUser : ConsoleAction::ActivateUser;
    // items and run are parallel: entry i of one belongs to entry i of the other, so both must
    // grow together and in the same order. With toggling and deletion allowed, Delete is index 2;
    // where toggling is refused for a farmer but deletion is allowed, Delete is index 1.
    std::vector<MenuEntry> items{{.label = "Edit", .icon = "edit"}};
    // This lambda is itself a coroutine, and its captures live in the closure, not in the
    // coroutine frame, so the closure in run has to last until the task ends.
    std::vector<std::function<Task<void>()>> run{[this, id = user.id]() -> Task<void> {
      auto opening = platform::Router::of(context()).pushAny(adminUserLocation(id));
      co_await opening;
    }};
    if (ConsolePermissions::allows(toggle, viewer, target)) {
      items.push_back({.label = "Toggle Active", .icon = user.isActive ? "block" : "check_circle"});
      run.push_back([this, user, toggle] { return toggleUserActive(user, toggle); });
    } else if (user.role == "admin") {
      // Said, and nothing sent: only a super admin switches an admin.
      items.push_back({.label = "Cannot deactivate admin", .icon = "lock"});
      // The entry needs a run of its own though it does nothing: without it the two lists would be
      // out of step, and picking this entry would start the deletion where that is allowed.
      run.push_back([]() -> Task<void> { co_return; });
    }
    if (ConsolePermissions::allows(ConsoleAction::DeleteUser, viewer, target)) {
      items.push_back({.label = "Delete", .icon = "delete", .destructive = true});
      run.push_back([this, user] { return deleteUser(user); });
    }
    return MenuButton({.items = std::move(items),
                       .action = [run](int index) -> Task<void> {
                         if (index < 0 || std::size_t(index) >= run.size()) co_return;
                         auto running = run[std::size_t(index)]();
                         co_await running;
                       },
                       .tooltip = "Actions for " + user.fullName});
  }

  bool stillAllowed(ConsoleAction action, const UserModel& user) {
    // The viewer is the one signed in now, while the target is the row as it was when the menu was
    // built. A refusal is not reported: the callers just return.
    return ConsolePermissions::allows(action, ref().read(consoleViewerProvider), targetOf(user));
  }

  // user is taken by value: it then lives in the coroutine frame and outlasts the list row it came
  // from, which a refresh may replace during the wait.
  Task<void> toggleUserActive(UserModel user, ConsoleAction action) {
    if (!stillAllowed(action, user)) co_return;
    const bool activate = action == ConsoleAction::ActivateUser;
    try {
      auto service = ref().read(adminUsersServiceProvider);
      auto sending = activate ? service->activateUser(user.id) : service->deactivateUser(user.id);
      co_await sending;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failed();
      co_return;
    }
    message(activate ? "User activated" : "User deactivated");
    // The reload brings the new isActive, from which menu() picks the opposite action: after a
    // deactivation the row offers ActivateUser, if the viewer may use it.
    refresh();
  }

  Task<void> deleteUser(UserModel user) {
    auto asking = showDialog<bool>(context(), [](BuildContext& c) {
      const auto& scheme = theme::themeOf(c).colorScheme;
      return AlertDialog("Delete User", "Are you sure you want to delete this user? This action cannot be undone.",
                         {TextButton({.onPressed = [&c] { Navigator::of(c).pop(false); }, .label = "Cancel"}),
                          FilledButton({.onPressed = [&c] { Navigator::of(c).pop(true); },
                                        .label = "Delete",
                                        .style = {.background = scheme.error, .foreground = Color(0xFFFFFFFF)}})});
    });
    const std::optional<bool> yes = co_await asking;
    // A dialog closed with no answer counts as no. The right is asked after the answer, because
    // the viewer can change while the question stands open.
    if (!yes.value_or(false) || !stillAllowed(ConsoleAction::DeleteUser, user)) co_return;
    try {
      auto sending = ref().read(adminUsersServiceProvider)->deleteUser(user.id);
      co_await sending;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failed();
      co_return;
    }
    message("User deleted successfully");
    refresh();
  }

  Task<void> create() {
    auto asking = showCreateUserDialog(context());
    const bool created = co_await asking;
    // No request is sent from here: the dialog reports whether a user was created, and on false
    // the list is left as it is, without a message.
    if (!created) co_return;
    message("User created");
    refresh();
  }

  UserListQuery query_;
  TextEditingController search_;
  platform::ProviderSubscription keepList_, keepSession_;
};

}  // namespace

std::unique_ptr<StateBase> AdminUsersPage::createState() const { return std::make_unique<AdminUsersPageState>(); }

}  // namespace hub::admin
