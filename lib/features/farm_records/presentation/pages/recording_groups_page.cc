/*
 * Lists a farm's recording groups and lets the user add, edit and remove them. The page state
 * loads the groups through the service when it opens and draws them as numbered cards, a spinner,
 * an error with retry, or an invitation to add the first one. Adding and editing share one dialog,
 * which hands back a checked draft; the page then sends it. After each successful change the whole
 * list is loaded again instead of being patched locally, so the cards show what the service
 * returns.
 */
#include "features/farm_records/presentation/pages/recording_groups_page.h"

#include "core/theme/app_theme_scope.h"
#include "engine/async/uncaught.h"
#include "features/farm_records/data/record_field_values.h"
#include "features/farm_records/data/recording_groups_service.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::farm_records {

using namespace engine;

namespace {

constexpr const char* kAboutText =
    "Use groups to record daily data per unit (e.g. per cage or shed). Optional baseline units (birds, plants, "
    "tanks, etc.) power per-unit rates on the Daily records insights screen. Egg and other forms can enter one row "
    "per group; totals roll up by day.";
constexpr const char* kEmptyText =
    "Add groups (e.g. Cage 1, Cage 2) to record egg production per group. The same day's entries will be totalled "
    "automatically.";

// The add/edit dialog. It checks its inputs itself and closes only with a
// draft that can be sent, so nothing typed is lost to a refused baseline.
class GroupDialog final : public StatefulComponent {
 public:
  explicit GroupDialog(std::optional<RecordingGroup> existing) : existing(std::move(existing)) {}
  // Empty when a group is being added; otherwise the group whose values fill the fields at the
  // start.
  std::optional<RecordingGroup> existing;
  std::unique_ptr<StateBase> createState() const override;
};

class GroupDialogState final : public State<GroupDialog> {
  // The controllers live in the state and hold the typed text, so a rebuild that shows errors
  // leaves the input as it was.
  TextEditingController name_, type_, baseline_;
  // Filled by a refused confirm and replaced at the next one; typing alone does not clear a
  // message.
  RecordingGroupDraftErrors errors_;

  // Runs once, before the first build. Filling the fields in build instead would overwrite the
  // user's typing at every rebuild.
  void initState() override {
    if (const auto& group = widget().existing) {
      name_.setText(group->name);
      type_.setText(group->groupType.value_or(""));
      baseline_.setText(group->baselineText());
    }
  }

  // Checks the name and the baseline, the two inputs that can be refused; the type is passed on
  // unchecked. With an error the dialog stays open and only the messages change.
  void confirm() {
    auto errors = recordingGroupDraftErrors(name_.text(), baseline_.text());
    if (errors.any()) {
      setState([&] { errors_ = std::move(errors); });
      return;
    }
    // The popped draft becomes the result that addOrEdit awaits. Cancel pops without a value,
    // which addOrEdit takes as no change.
    Navigator::of(context()).pop(readRecordingGroupDraft(name_.text(), type_.text(), baseline_.text()));
  }

 public:
  Node build(BuildContext& context) override {
    // Only the wording depends on this; both modes run the same confirm, and the page decides
    // between an update and an add.
    const bool editing = widget().existing.has_value();
    return Dialog(
        {.title = Text(editing ? "Edit group" : "Add group"),
         .content = ScrollView(
             Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                    {TextField({.controller = &name_,
                                .label = "Name *",
                                .hint = "e.g. Cage 1, Shed A",
                                .errorText = errors_.name,
                                .capitalization = TextCapitalization::Words,
                                .autofocus = true}),
                     TextField({.controller = &type_,
                                .label = "Type (optional)",
                                .hint = "e.g. Cage, Shed, Pen",
                                .capitalization = TextCapitalization::Words}),
                     TextField({.controller = &baseline_,
                                .label = "Baseline units (optional)",
                                .hint = "e.g. 120 quails, 50 trees",
                                .helper = "How many units this group represents (birds, plants, tanks, etc.). Used for "
                                          "per-unit rates in analytics.",
                                .errorText = errors_.baseline,
                                .keyboard = KeyboardType::Number})})),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"}),
                     FilledButton({.onPressed = [this] { confirm(); }, .label = editing ? "Update" : "Add"})}});
  }
};

std::unique_ptr<StateBase> GroupDialog::createState() const { return std::make_unique<GroupDialogState>(); }

// Joins the parts that are present: type Cage with baseline 120 gives "Cage · 120 baseline units",
// and without a type just "120 baseline units". A missing baseline or one below 1 is left out.
// With neither part the result is empty, and the card then shows no subtitle.
std::string groupSubtitle(const RecordingGroup& group) {
  std::string subtitle;
  if (group.groupType && !group.groupType->empty()) subtitle = *group.groupType;
  if (group.baselineQuantity && *group.baselineQuantity >= 1) {
    if (!subtitle.empty()) subtitle += " · ";
    subtitle += std::to_string(*group.baselineQuantity) + " baseline units";
  }
  return subtitle;
}

class RecordingGroupsPageState final : public platform::ConsumerState<RecordingGroupsPage> {
  // A reload keeps the groups known so far (the about action, the next
  // group's position), also when it fails.
  platform::AsyncValue<std::vector<RecordingGroup>> groups_ =
      platform::AsyncValue<std::vector<RecordingGroup>>::loading();

  // Returns a reference, hence the static empty list for the time when nothing has been loaded.
  // Otherwise it points into groups_, so it must not be kept across a load, which replaces that
  // value.
  const std::vector<RecordingGroup>& knownGroups() const {
    static const std::vector<RecordingGroup> none;
    return groups_.hasValue() ? *groups_.value() : none;
  }

  void initState() override { reload(); }

  void reload() { detach(load()); }

  // Read when needed and not watched, so a change of the provider does not rebuild the page by
  // itself.
  std::shared_ptr<RecordingGroupsService> service() { return ref().read(recordingGroupsServiceProvider); }

  // Moves groups_ from reloading to either data or an error. Both asReloading and withError start
  // from the present value and not from a fresh one, which is how the known groups survive. The
  // failure ends up in groups_ and is not thrown further, so callers can detach the task.
  Task<void> load() {
    setState([this] { groups_ = groups_.asReloading(); });
    try {
      auto listing = service()->list(widget().farmId);
      auto groups = co_await listing;
      setState([&] { groups_ = platform::AsyncValue<std::vector<RecordingGroup>>::data(std::move(groups)); });
    } catch (...) {
      const auto failure = std::current_exception();
      setState([&] { groups_ = groups_.withError(failure); });
    }
  }

  // Takes the group by value, so the coroutine owns its copy while the dialog and the request are
  // pending, even if the list is replaced meanwhile. It asks for a draft, sends it, then reports
  // the outcome and reloads.
  Task<void> addOrEdit(std::optional<RecordingGroup> existing) {
    auto asking =
        showDialog<RecordingGroupDraft>(context(), [existing](BuildContext&) { return make<GroupDialog>(existing); });
    auto draft = co_await asking;
    if (!draft) co_return;
    std::optional<std::string> failure;
    try {
      // An update needs the id to address the group; without a group or without an id the draft is
      // sent as a new one.
      if (existing && existing->id) {
        auto updating = service()->update(widget().farmId, *existing->id, *draft);
        co_await updating;
      } else {
        // The count of known groups serves as the position of the new one: with three groups at 0,
        // 1 and 2 it is sent with 3.
        auto adding = service()->add(widget().farmId, *draft, static_cast<std::int64_t>(knownGroups().size()));
        co_await adding;
      }
    } catch (...) {
      failure = recordErrorMessage(std::current_exception());
    }
    // A failed request ends here with its message and no reload, so the cards stay as they were.
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    showFloatingMessage(context(), {.text = existing ? "Group updated" : "Group added"});
    reload();
  }

  // Asks first and sends the removal only after an explicit yes. Like addOrEdit it owns its copy
  // of the group, which the question and the request both use.
  Task<void> removeGroup(RecordingGroup group) {
    const std::string question = "Remove \"" + group.name +
                                 "\"? Existing records for this group will remain but will no longer be linked to "
                                 "a group name.";
    auto asking = showDialog<bool>(context(), [question](BuildContext& dialog) {
      return AlertDialog(
          "Remove group?", question,
          {TextButton({.onPressed = [&dialog] { Navigator::of(dialog).pop(false); }, .label = "Cancel"}),
           TextButton({.onPressed = [&dialog] { Navigator::of(dialog).pop(true); }, .label = "Remove"})});
    });
    auto confirmed = co_await asking;
    // Three cases stop here: the dialog closed without an answer, Cancel answered false, or the
    // group has no id to remove it by. The optional is tested before it is dereferenced, so the
    // order of the conditions matters.
    if (!confirmed || !*confirmed || !group.id) co_return;
    std::optional<std::string> failure;
    try {
      auto removing = service()->remove(widget().farmId, *group.id);
      co_await removing;
    } catch (...) {
      failure = recordErrorMessage(std::current_exception());
    }
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    showFloatingMessage(context(), {.text = "Group removed"});
    reload();
  }

  // The bool is only there to give the dialog a result type; OK pops without a value and nothing
  // reads the answer.
  Task<void> showAbout() {
    auto showing = showDialog<bool>(context(), [](BuildContext& dialog) {
      return AlertDialog("About recording groups", kAboutText,
                         {TextButton({.onPressed = [&dialog] { Navigator::of(dialog).pop(); }, .label = "OK"})});
    });
    co_await showing;
  }

  // The number in the circle is the place in the list, index plus one, and not the group's id: the
  // first card shows 1, and the cards after a removed group move up by one at the next load.
  Node groupCard(BuildContext& context, const RecordingGroup& group, size_t index) {
    const auto& scheme = theme::themeOf(context).colorScheme;
    const std::string subtitle = groupSubtitle(group);
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child =
            ListTile({.leading = Box({.width = 36,
                                      .height = 36,
                                      .alignment = Alignment::center(),
                                      .color = scheme.primaryContainer,
                                      .shape = BoxShape::Circle},
                                     Text(std::to_string(index + 1), {.style = {.color = scheme.onPrimaryContainer}})),
                      .title = Text(group.name),
                      .subtitle = subtitle.empty() ? Node{} : Text(subtitle),
                      .trailing =
                          MenuButton(
                              {.items = {{.label = "Edit", .icon = "edit"}, {.label = "Remove", .icon = "delete"}},
                               .onSelected =
                                   [this, group](int choice) {
                                     // The choice is the index into the menu's items, 0 for Edit
                                     // and 1 for Remove, so reordering the items means changing
                                     // these numbers too. The callback holds its own copy of the
                                     // group, because the list it came from can be replaced before
                                     // the tap.
                                     if (choice == 0) detach(addOrEdit(group));
                                     if (choice == 1) detach(removeGroup(group));
                                   },
                               .tooltip = "Group actions"})}),
        .margin = EdgeInsets::ltrb(0, 0, 0, 8)});
  }

  Node body(BuildContext& context) {
    // Every load, a reload too, shows the spinner alone.
    if (groups_.isLoading()) return Center(CircularProgress());
    // Only a finished load gets this far, so groups_ holds data or an error here. Retry runs the
    // same load as opening the page.
    return widgets::asyncValueView(
        groups_,
        {.onRetry = [this] { reload(); },
         .retryLabel = "Retry",
         .errorText = [](std::exception_ptr e) { return describeException(e); }},
        [&](const std::vector<RecordingGroup>& groups) { return groupList(context, groups); });
  }

  Node groupList(BuildContext& context, const std::vector<RecordingGroup>& groups) {
    // With no groups the page explains itself and offers the first add. That button is given the
    // task through action, so it can follow the add to its end, while the card menu detaches its
    // tasks.
    if (groups.empty()) {
      const auto& t = theme::themeOf(context);
      return Center(Padding(
          EdgeInsets::all(24),
          Column({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 12},
                 {Icon("folder_open", {.size = 64, .color = t.colorScheme.onSurfaceVariant}),
                  Text("No recording groups yet", {.style = t.textTheme.titleMedium, .align = TextAlign::Center}),
                  Text(kEmptyText, {.align = TextAlign::Center}),
                  FilledButton({.action = [this] { return addOrEdit(std::nullopt); }, .label = "Add first group"})})));
    }
    std::vector<Node> cards;
    for (size_t i = 0; i < groups.size(); ++i) cards.push_back(groupCard(context, groups[i], i));
    return ListView(std::move(cards), EdgeInsets::ltrb(16, 16, 16, 88));
  }

 public:
  Node build(BuildContext& context, platform::WidgetRef&) override {
    std::vector<Node> actions;
    // Depends on the known groups and not on the loading state, so the button stays during a
    // reload and after a failed one. Without groups it is left out.
    if (!knownGroups().empty())
      actions.push_back(IconButton(
          {.onPressed = [this] { detach(showAbout()); }, .icon = "info_outline", .tooltip = "About recording groups"}));
    // The add button is missing only while a load runs and no group is known yet; during a reload
    // with known groups it stays available beside the spinner.
    return Scaffold({.appBar = AppBar({.titleText = "Recording groups", .actions = std::move(actions)}),
                     .body = body(context),
                     .floatingButton = !groups_.isLoading() || !knownGroups().empty()
                                           ? FloatingButton({.action = [this] { return addOrEdit(std::nullopt); },
                                                             .icon = "add",
                                                             .tooltip = "Add group"})
                                           : Node{}});
  }
};

}  // namespace

std::unique_ptr<StateBase> RecordingGroupsPage::createState() const {
  return std::make_unique<RecordingGroupsPageState>();
}

}  // namespace hub::farm_records
