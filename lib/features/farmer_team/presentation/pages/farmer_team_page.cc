/*
 * Shows a farmer the team list and runs the add, edit and remove flows on it. The page watches the
 * members and the permission catalogue and hands both down through teamBody and teamList. Adding
 * and editing share one form sheet, which does not call the service itself: the page gives it a
 * submit action, the sheet awaits it and closes with true once it has succeeded, and runSheet then
 * reloads the list. Removal asks in a dialog instead. The flows are coroutines started from plain
 * callbacks, so they work on copies of the values they need.
 */
#include "features/farmer_team/presentation/pages/farmer_team_page.h"

#include <glib.h>
#include <algorithm>

#include "core/session/auth_provider.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "engine/ui/ui.h"
#include "features/farmer_team/data/farmer_team_service.h"
#include "features/farmer_team/presentation/providers/farmer_team_provider.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/loading_widget.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::farmer_team {
namespace {

using namespace engine;

constexpr Color kGreen = 0xFF2E7D32;

// Joins the upper-cased first characters of the first two words: "field hand two" gives "FH",
// "field" gives "F", and a name without any word gives "?".
std::string initials(const std::string& name) {
  std::vector<std::string> pieces;
  std::string piece;
  // The appended space closes the last word, so no second push is needed after the loop. Runs of
  // spaces add nothing, because an empty piece is skipped.
  for (char c : trim(name) + " ") {
    if (g_ascii_isspace(c)) {
      if (!piece.empty()) pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  auto first = [](const std::string& p) {
    // A character may take several bytes, so it is decoded instead of taken as p[0]. The results
    // -1 and -2 mark invalid and incomplete UTF-8, for which the first byte is used as it is.
    // Pieces are never empty, so p[0] exists.
    gunichar ch = g_utf8_get_char_validated(p.c_str(), static_cast<gssize>(p.size()));
    if (ch == static_cast<gunichar>(-1) || ch == static_cast<gunichar>(-2)) return std::string(1, p[0]);
    char buf[8] = {};
    // g_unichar_to_utf8 returns the number of bytes written and adds no terminator, so the string
    // is built from that length. It writes at most six bytes, which fit into the eight.
    return std::string(buf, g_unichar_to_utf8(g_unichar_toupper(ch), buf));
  };
  if (pieces.empty()) return "?";
  if (pieces.size() == 1) return first(pieces[0]);
  return first(pieces[0]) + first(pieces[1]);
}

// ---- the form sheet ----------------------------------------------------------

using SubmitAction = std::function<Task<void>(TeamMemberDraft)>;

// One sheet serves both adding and editing. Without isEdit it also asks for name, email and
// password and puts an account into the draft; with isEdit it shows and sends just the job title
// and the permissions.
class EmployeeFormSheet final : public StatefulComponent {
 public:
  TeamPermissionCatalog catalog;
  std::string title;
  std::string submitLabel;
  std::optional<std::string> initialJobTitle;
  std::vector<std::string> initialPermissions;
  bool isEdit = false;
  // Returning normally means saved and closes the sheet; an exception means not saved, and its
  // message is shown while the sheet stays open.
  SubmitAction submit;
  std::unique_ptr<StateBase> createState() const override;
};

// Holds the entries while the sheet is open. The ticks live in selected_ alone: each build derives
// the checkbox values from it, and toggle is what changes it afterwards.
class EmployeeFormSheetState final : public State<EmployeeFormSheet> {
  FormController form_;
  TextEditingController fullName_, email_, password_, jobTitle_;
  std::vector<std::string> selected_;  // in the order ticked, no duplicates
  void initState() override {
    jobTitle_.setText(widget().initialJobTitle.value_or(""));
    // An empty list, as for a new employee, starts from the default keys. Keys the catalogue does
    // not list get no checkbox, but they stay in selected_ and are sent back on save.
    selected_ = widget().initialPermissions.empty() ? defaultEmployeePermissions() : widget().initialPermissions;
  }

  bool isSelected(const std::string& key) const {
    return std::find(selected_.begin(), selected_.end(), key) != selected_.end();
  }

  // Sets a key to the given state instead of flipping it, so a repeated call with the same value
  // changes nothing. A key that is unticked and ticked again moves to the end.
  void toggle(const std::string& key, bool on) {
    setState([&] {
      auto it = std::find(selected_.begin(), selected_.end(), key);
      if (on && it == selected_.end()) selected_.push_back(key);
      if (!on && it != selected_.end()) selected_.erase(it);
    });
  }

  // Checks the text fields, then the permissions, and only then calls submit, so an incomplete
  // entry sends no request. After a failure the entries are still there and the button can be
  // pressed again.
  Task<void> save() {
    if (!form_.validate()) co_return;
    if (selected_.empty()) {
      showFloatingMessage(context(), {.text = "Select at least one permission"});
      co_return;
    }
    // The texts are trimmed, so a job title of nothing but spaces becomes empty and is sent as
    // null. The password goes out exactly as typed, since spaces may belong to it.
    TeamMemberDraft body{.jobTitle = trim(jobTitle_.text()), .permissions = selected_};
    if (!widget().isEdit)
      body.account = TeamMemberDraft::Account{
          .fullName = trim(fullName_.text()), .email = trim(email_.text()), .password = password_.text()};
    // The catch block just records the message; it is shown afterwards, and the sheet closes only
    // when nothing was recorded.
    std::optional<std::string> failure;
    try {
      auto submitting = widget().submit(std::move(body));
      co_await submitting;
    } catch (...) {
      failure = apiErrorMessage(std::current_exception());
    }
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    // This true is what runSheet looks for before it reloads the list and reports success.
    Navigator::of(context()).pop(true);
  }

  Node build(BuildContext& context) override {
    const auto& t = theme::themeOf(context);
    const auto& w = widget();
    std::vector<Node> fields;
    if (!w.isEdit) {
      fields.push_back(TextField({.controller = &fullName_,
                                  .label = "Full name",
                                  .capitalization = TextCapitalization::Words,
                                  .validator = [](const std::string& v) -> std::optional<std::string> {
                                    if (trim(v).empty()) return "Name is required";
                                    return std::nullopt;
                                  }}));
      fields.push_back(TextField({.controller = &email_,
                                  .label = "Email (login)",
                                  .keyboard = KeyboardType::Email,
                                  .validator = [](const std::string& v) -> std::optional<std::string> {
                                    // Tests the trimmed text, the same form that save sends, so
                                    // spaces around an address do no harm.
                                    const std::string s = trim(v);
                                    if (s.empty()) return "Email is required";
                                    if (s.find('@') == std::string::npos) return "Enter a valid email";
                                    return std::nullopt;
                                  }}));
      fields.push_back(TextField({.controller = &password_,
                                  .label = "Password (min 6 characters)",
                                  .obscure = true,
                                  .validator = [](const std::string& v) -> std::optional<std::string> {
                                    // Counts characters, not bytes: six letters of two bytes each
                                    // pass, while three such letters, also six bytes, do not.
                                    if (g_utf8_strlen(v.c_str(), -1) < 6) return "At least 6 characters";
                                    return std::nullopt;
                                  }}));
    }
    fields.push_back(TextField({.controller = &jobTitle_, .label = "Job title (optional)"}));
    TextStyle heading = t.textTheme.titleSmall;
    heading.fontWeight = 600;
    fields.push_back(Padding(EdgeInsets::ltrb(0, 8, 0, 0), Text("Permissions", {.style = heading})));
    // The rows follow the catalogue's order, while the draft keeps the order of selected_.
    for (const auto& permission : w.catalog.permissions) {
      const std::string& key = permission.key;
      const std::string& label = permission.label;
      // The change callback outlives this loop, so it captures a copy of the key, not the
      // reference into the catalogue.
      fields.push_back(
          Checkbox({.value = isSelected(key), .onChanged = [this, key](bool on) { toggle(key, on); }, .label = label})
              .withKey("perm:" + key));
    }
    TextStyle titleStyle = t.textTheme.titleLarge;
    titleStyle.fontWeight = 700;
    // A scroll area has no height of its own to offer the sheet, so the sheet
    // is as tall as its rows need (a field with its label and error line, a
    // checkbox row), at most 88 % of the window; beyond that the form scrolls.
    const double maxHeight = WindowMetrics::sizeOf(context).height * 0.88;
    // An edit has only the job title field, an add has four. With ten permissions an add wants 160
    // + 4 * 96 + 40 + 10 * 52 = 1104 and an edit 816. In a window 1000 high the limit is 880, so
    // the add form scrolls and the edit form fits.
    const double textFields = w.isEdit ? 1 : 4;
    const double wanted = 160 + textFields * 96 + 40 + static_cast<double>(w.catalog.permissions.size()) * 52;
    return Box(
        {.padding = EdgeInsets::ltrb(20, 12, 20, 20), .height = std::min(maxHeight, wanted)},
        Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12},
               {Center(Box(
                    {.width = 40, .height = 4, .color = t.colorScheme.outlineVariant, .radius = BorderRadius::all(2)})),
                Text(w.title, {.style = titleStyle}),
                Expanded(ScrollView(
                    {}, Form({.controller = &form_,
                              .child = Column(
                                  {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                                  std::move(fields))}))),
                FilledButton({.action = [this] { return save(); }, .label = w.submitLabel, .fullWidth = true})}));
  }
};

std::unique_ptr<StateBase> EmployeeFormSheet::createState() const { return std::make_unique<EmployeeFormSheetState>(); }

// ---- the page ------------------------------------------------------------------

class FarmerTeamPageState final : public platform::ConsumerState<FarmerTeamPage> {
  platform::ProviderContainer* container() { return &ref().container(); }

  // A catalogue that failed on an earlier visit is asked for again.
  void initState() override { retryFailedTeamPermissionsCatalog(*container()); }

  // Serves the pull gesture, the toolbar button, Retry and the flows below. A failed reload does
  // not throw here, because refreshFarmTeamMembers swallows it; the error reaches the page through
  // the watched provider.
  Task<void> refresh() {
    auto refreshing = refreshFarmTeamMembers(container());
    co_await refreshing;
  }

  // Opens the employee sheet; once it has saved, the team reloads and `doneMessage` shows.
  Task<void> runSheet(EmployeeFormSheet sheet, std::string doneMessage) {
    // The sheet becomes a node once, and the builder returns that same node however often it runs.
    auto node = Node(std::move(sheet));
    auto shown = showModalBottomSheet<bool>(
        context(), [node](BuildContext&) { return node; },
        SheetOptions{.showDragHandle = false, .scrollControlled = true});
    auto result = co_await shown;
    // A sheet closed without a result counts as not saved, so there is neither a reload nor a
    // message.
    if (!result.value_or(false)) co_return;
    // The list is reloaded before the message appears. If the reload fails the message still
    // comes, which is right because the save itself has succeeded.
    auto refreshing = refresh();
    co_await refreshing;
    theme::AppTheme::showSuccessSnackBar(context(), doneMessage);
  }

  // Both add buttons exist only when a catalogue is there and pass a copy of it, so the open form
  // keeps its rows even if the provider changes meanwhile.
  Task<void> showAddSheet(TeamPermissionCatalog catalog) {
    EmployeeFormSheet sheet;
    sheet.catalog = std::move(catalog);
    sheet.title = "Add employee";
    sheet.submitLabel = "Create account";
    auto service = ref().read(farmerTeamServiceProvider);
    // This lambda is itself a coroutine, so its captures live in the closure and not in the
    // coroutine's frame. The closure stored in submit must therefore outlive the running call.
    sheet.submit = [service](TeamMemberDraft body) -> Task<void> {
      auto posting = service->addMember(std::move(body));
      co_await posting;
    };
    auto running = runSheet(std::move(sheet), "Employee added to your team");
    co_await running;
  }

  // The catalogue is read at the moment of the tap, because cards are shown with or without it;
  // while there is none, the tap does nothing. The id is passed separately, already taken out of
  // its optional.
  Task<void> showEditSheet(std::int64_t id, TeamMember member) {
    const auto catalog = ref().read(teamPermissionsCatalogProvider);
    if (!catalog.hasValue()) co_return;
    EmployeeFormSheet sheet;
    sheet.catalog = *catalog.value();
    sheet.title = "Edit employee";
    sheet.submitLabel = "Save changes";
    sheet.initialJobTitle = member.jobTitle;
    sheet.initialPermissions = member.permissions;
    sheet.isEdit = true;
    auto service = ref().read(farmerTeamServiceProvider);
    // The draft carries no id, so the closure supplies that of the member the sheet was opened
    // for.
    sheet.submit = [service, id](TeamMemberDraft body) -> Task<void> {
      auto patching = service->updateMember(id, std::move(body));
      co_await patching;
    };
    auto running = runSheet(std::move(sheet), "Employee updated");
    co_await running;
  }

  // Asks, removes and then reloads. The name is settled once, so the question and the success
  // message agree; a member without one is "this employee" in both.
  Task<void> confirmRemove(std::int64_t id, TeamMember member) {
    const std::string name = member.fullName.value_or("this employee");
    auto asking = showDialog<bool>(context(), [name](BuildContext& dialog) {
      const auto& s = theme::themeOf(dialog).colorScheme;
      return Dialog(
          {.icon = Icon("person_remove", {.color = s.error}),
           .title = Text("Remove employee?"),
           .content = Text(name + " will lose access to your farm account immediately."),
           .actions = {TextButton({.onPressed = [&dialog] { Navigator::of(dialog).pop(false); }, .label = "Cancel"}),
                       FilledButton({.onPressed = [&dialog] { Navigator::of(dialog).pop(true); },
                                     .label = "Remove",
                                     .style = {.background = s.error, .foreground = s.onError}})}});
    });
    auto answer = co_await asking;
    // A dialog closed without a choice gives no answer and counts as Cancel.
    if (!answer.value_or(false)) co_return;
    auto service = ref().read(farmerTeamServiceProvider);
    std::optional<std::string> failure;
    try {
      auto removing = service->removeMember(id);
      co_await removing;
    } catch (...) {
      failure = apiErrorMessage(std::current_exception());
    }
    // After a failed removal the list is not reloaded, and the member's card stays where it was.
    if (failure) {
      showFloatingMessage(context(), {.text = "Could not remove: " + *failure});
      co_return;
    }
    // The removal is complete at this point, so the message does not wait for the reload, unlike
    // after a save.
    theme::AppTheme::showSuccessSnackBar(context(), name + " removed from your team");
    auto refreshing = refresh();
    co_await refreshing;
  }

  // Turns a function that returns a task into a plain callback. Each call starts a new task and
  // detaches it, so no caller sees how it ends: a flow has to handle its own failures, as
  // confirmRemove does.
  template <typename Fn>
  Callback launch(Fn fn) {
    return [fn] { detach(fn()); };
  }

  // The text comes from permissionLabel and not from the catalogue's descriptions, so chips can be
  // drawn before the catalogue has loaded.
  Node permissionChip(BuildContext& context, const std::string& key) {
    const auto& t = theme::themeOf(context);
    TextStyle style = t.textTheme.labelSmall;
    style.color = kGreen;
    return Box(
        {.padding = EdgeInsets::symmetric(8, 3), .color = kGreen.withOpacity(0.12), .radius = BorderRadius::all(12)},
        Text(permissionLabel(key), {.style = style}));
  }

  // Email, job title and permissions each add a line only when they are not empty. The name falls
  // back to "Employee" when it is missing, and the initials are then taken from that word, giving
  // "E".
  Node employeeCard(BuildContext& context, const TeamMember& member) {
    const auto& t = theme::themeOf(context);
    const auto& s = t.colorScheme;
    const std::string name = member.fullName.value_or("Employee");
    const auto& email = member.email;
    const auto& job = member.jobTitle;
    const auto& permissions = member.permissions;
    TextStyle nameStyle = t.textTheme.titleMedium;
    nameStyle.fontWeight = 600;
    TextStyle small = t.textTheme.bodySmall;
    small.color = s.onSurfaceVariant;
    std::vector<Node> info = {Text(name, {.style = nameStyle})};
    if (email && !email->empty()) info.push_back(Text(*email, {.style = small}));
    if (job && !job->empty())
      info.push_back(Row({.spacing = 4}, {Icon("work_outline", {.size = 14, .color = s.onSurfaceVariant}),
                                          Text(*job, {.style = small})}));
    if (!permissions.empty()) {
      std::vector<Node> chips;
      for (const auto& k : permissions) chips.push_back(permissionChip(context, k));
      info.push_back(Wrap({.spacing = 6, .runSpacing = 6}, std::move(chips)));
    }
    std::vector<Node> row = {
        Box({.width = 44,
             .height = 44,
             .alignment = Alignment::center(),
             .color = s.primaryContainer,
             .shape = BoxShape::Circle},
            Text(initials(name), {.style = t.textTheme.titleMedium})),
        Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 4},
                        std::move(info)))};
    Callback onTap;
    if (const auto id = member.id) {
      // The callbacks run after this build, when the list behind the reference may have been
      // replaced, so they keep a copy of the member.
      TeamMember copy = member;
      row.push_back(MenuButton({.items = {{.label = "Edit permissions", .icon = "edit"},
                                          {.label = "Remove", .icon = "person_remove", .destructive = true}},
                                .onSelected =
                                    [this, id = *id, copy](int i) {
                                      // The index follows the order of the items above. The
                                      // callback from launch is destroyed at the end of this
                                      // statement while its task goes on; that works because
                                      // showEditSheet and confirmRemove take their arguments by
                                      // value, so the task owns them.
                                      if (i == 0) launch([this, id, copy] { return showEditSheet(id, copy); })();
                                      if (i == 1) launch([this, id, copy] { return confirmRemove(id, copy); })();
                                    },
                                .tooltip = "Member actions"}));
      // Tapping the card does the same as the first menu entry.
      onTap = launch([this, id = *id, copy] { return showEditSheet(id, copy); });
    }
    return make<widgets::QuorvelCard>(
        widgets::QuorvelCardProps{.child = Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 12}, std::move(row)),
                                  .padding = EdgeInsets::all(16),
                                  .onTap = std::move(onTap)});
  }

  Node headerCard(BuildContext& context, size_t count) {
    const auto& t = theme::themeOf(context);
    TextStyle title = t.textTheme.titleMedium;
    title.fontWeight = 700;
    // A count of 0 gives the invitation, 1 gives "1 active member" and 3 gives "3 active members".
    // The count is simply the length of the list.
    const std::string line = count == 0 ? "Invite employees and assign permissions"
                                        : std::to_string(count) + " active " + (count == 1 ? "member" : "members");
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Row({.spacing = 12},
                     {Box({.width = 44,
                           .height = 44,
                           .alignment = Alignment::center(),
                           .color = theme::AppTheme::accentTint(t, theme::kBrandSeed),
                           .shape = BoxShape::Circle},
                          Icon("badge", {.color = theme::kBrandSeed})),
                      Expanded(Column(
                          {.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 2},
                          {Text("Your farm team", {.style = title}), Text(line, {.style = t.textTheme.bodySmall})}))}),
        .padding = EdgeInsets::all(16)});
  }

  // The list with its header; `viewport` is the height the scroll area has,
  // so that the empty state fills what the header leaves.
  Node teamList(BuildContext& context, const std::vector<TeamMember>& list,
                const std::optional<TeamPermissionCatalog>& catalog, double viewport) {
    // These mirror the layout: kPadding and kSpacing are also used for it below, and kHeaderHeight
    // matches the header's circle of 44 plus its padding of 16 above and below. A change to
    // headerCard's size has to be carried over here.
    constexpr double kPadding = 16, kSpacing = 12, kHeaderHeight = 76;
    std::vector<Node> rows = {headerCard(context, list.size())};
    if (list.empty()) {
      Node action;
      // Without a catalogue the form would have no permissions to offer, so the button is left out
      // and action stays an empty node.
      if (catalog)
        action = FilledButton({.onPressed = launch([this, c = *catalog] { return showAddSheet(c); }),
                               .label = "Add first employee",
                               .icon = "person_add"});
      // A viewport of 700 leaves 700 - 32 - 12 - 76 = 580 for the empty state. One of 400 would
      // leave 280, so the minimum of 320 applies and the page scrolls.
      const double rest = std::max(320.0, viewport - 2 * kPadding - kSpacing - kHeaderHeight);
      rows.push_back(SizedBox(std::nullopt, rest,
                              make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
                                  .icon = "groups",
                                  .title = "No employees yet",
                                  .message = "Add staff who can log in with their own account. You choose what "
                                             "each person can view or manage.",
                                  .action = action})));
    } else {
      // Keyed by id where there is one, so that a card keeps its state when
      // the list reloads; members without one by their place.
      for (size_t i = 0; i < list.size(); ++i) {
        const auto id = list[i].id;
        rows.push_back(employeeCard(context, list[i])
                           .withKey(id ? "member:" + std::to_string(*id) : "member#" + std::to_string(i)));
      }
      // Free space after the last card lets it scroll clear of the floating button.
      rows.push_back(SizedBox(std::nullopt, 88));
    }
    // The width limit goes inside the scroll area: a scroll view laid out
    // inside it would shrink to nothing.
    return Refresh(
        {.onRefresh = [this] { return refresh(); }},
        ScrollView({.padding = EdgeInsets::all(kPadding)},
                   make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{
                       .child = Column(
                           {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = kSpacing},
                           std::move(rows)),
                       .padding = EdgeInsets{}})));
  }

  // Chooses between list, loading sign and error by the state of the members alone. A missing
  // catalogue does not hold the list back; it just takes away the buttons for adding.
  Node teamBody(BuildContext& context, const platform::AsyncValue<std::vector<TeamMember>>& members,
                const std::optional<TeamPermissionCatalog>& catalog) {
    return members.when<Node>(
        [&](const std::vector<TeamMember>& list) -> Node {
          // The function runs later, during layout, so it captures the list and the catalogue by
          // value. It is used here to learn the height that teamList needs.
          return LayoutBuilder([this, list, catalog](BuildContext& inner, BoxConstraints constraints) -> Node {
            // An unbounded height is passed as 0, which makes teamList use its minimum for the
            // empty state.
            return teamList(inner, list, catalog, constraints.hasBoundedHeight() ? constraints.maxHeight : 0);
          });
        },
        [] { return Node(make<widgets::LoadingWidget>()); },
        [&](std::exception_ptr) -> Node {
          const auto& t = theme::themeOf(context);
          std::string text = members.errorText();
          // Removes the first "Exception: ", 11 characters with its space, so "Exception: Not
          // allowed" reads "Not allowed". A text without it stays unchanged.
          if (auto at = text.find("Exception: "); at != std::string::npos) text.erase(at, 11);
          return Center(Padding(
              EdgeInsets::all(24),
              Column({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 12},
                     {Icon("error_outline", {.size = 48, .color = t.colorScheme.error}),
                      Text(text, {.align = TextAlign::Center}),
                      FilledButton(
                          {.onPressed = launch([this] { return refresh(); }), .label = "Retry", .icon = "refresh"})})));
        });
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const AuthState& auth = ref.watch(authProvider);
    const std::string role = auth.user ? auth.user->role : "";
    // A signed-out user has the empty role and is turned away like any other non-farmer. The
    // return comes before the watches below, so this build does not subscribe to the team data for
    // them.
    if (role != "farmer") {
      return Scaffold(
          {.appBar = AppBar({.titleText = "Farm team"}),
           .body = make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
               .icon = "badge", .title = "Farmers only", .message = "Only farmer accounts can manage employees."})});
    }
    // Watching rebuilds the page on each change of either provider. It also keeps the member list
    // alive while the page is open, since that provider disposes itself when unused.
    const auto members = ref.watch(teamMembersProvider);
    const auto catalogValue = ref.watch(teamPermissionsCatalogProvider);
    // Stays empty both while the catalogue loads and after it failed; either way the add buttons
    // are absent until a later build has a value.
    std::optional<TeamPermissionCatalog> catalog;
    if (catalogValue.hasValue()) catalog = *catalogValue.value();
    Node fab;
    if (catalog)
      fab = ExtendedFloatingButton({.onPressed = launch([this, c = *catalog] { return showAddSheet(c); }),
                                    .label = "Add employee",
                                    .icon = "person_add"});
    return Scaffold({.appBar = AppBar({.titleText = "Farm team",
                                       .actions = {IconButton({.onPressed = launch([this] { return refresh(); }),
                                                               .icon = "refresh",
                                                               .tooltip = "Refresh"})}}),
                     .body = teamBody(context, members, catalog),
                     .floatingButton = fab});
  }
};

}  // namespace

std::unique_ptr<StateBase> FarmerTeamPage::createState() const { return std::make_unique<FarmerTeamPageState>(); }

}  // namespace hub::farmer_team
