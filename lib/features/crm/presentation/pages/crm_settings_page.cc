/*
 * Shows the CRM settings from a local copy that is loaded once when the page opens and changed by
 * the page's own handlers. Stage edits stay in a draft until they are saved as a whole, while the
 * reminder switch and the tag changes are sent at once. A successful save also invalidates the
 * provider that other pages read, for the stages and the tags alike. Failures of these requests
 * end in a floating message, except that a failed first load replaces the page body with a retry
 * view.
 */
#include "features/crm/presentation/pages/crm_settings_page.h"

#include <cstdint>
#include <vector>

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "engine/async/clock.h"
#include "engine/ui/action_key_builder.h"
#include "features/crm/data/crm_service.h"
#include "features/crm/data/crm_settings.h"
#include "features/crm/presentation/utils/crm_text_dialog.h"
#include "features/engagement/data/engagement_service.h"
#include "platform/routing/route_location.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/brand_progress_indicator.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"

namespace hub::crm {
namespace {

// The follow-up reminders switch's save: the stages' save waits for it and
// a spinner shows under the settings.
constexpr const char* kReminderKey = "crm/settings-reminders";

using namespace engine;

// The page shows its own copy of what loaded, which its edits change.
struct SettingsLoaded {};

// The build watches no provider: the fields below are a snapshot, so a change made elsewhere shows
// after the next load() or, for tags and the conflict count, after reloadTags().
class CrmSettingsPageState final : public platform::ConsumerState<CrmSettingsPage> {
 public:
  // initState cannot await, so the load runs detached and reports its result through loaded_.
  void initState() override { detach(load()); }

 private:
  // Reads all settings in one go and overwrites the whole local copy, the stage draft included. It
  // suits the first load and a retry; calling it after an edit would throw away unsaved stage
  // changes.
  Task<void> load() {
    setState([&] { loaded_ = platform::AsyncValue<SettingsLoaded>::loading(); });
    auto engagement = ref().read(engagement::engagementServiceProvider);
    auto crm = ref().read(crmServiceProvider);
    try {
      auto reading = readCrmSettings(engagement, crm);
      CrmSettings loaded = co_await reading;
      // The fields and loaded_ change in one setState, so the body is not built as loaded while it
      // still holds the default values.
      setState([&] {
        followUpReminders_ = loaded.followUpReminders;
        stages_ = std::move(loaded.stages);
        tags_ = std::move(loaded.tags);
        conflictCount_ = loaded.conflictCount;
        loaded_ = platform::AsyncValue<SettingsLoaded>::data({});
      });
    } catch (...) {
      auto error = std::current_exception();
      // The fields keep what they had; the error state alone makes the body show the retry view,
      // whose button runs load() again.
      setState([&] { loaded_ = platform::AsyncValue<SettingsLoaded>::error(error); });
    }
  }

  // After a tag change only the tags and the conflict count are read again,
  // so stage edits not yet saved stay on screen.
  Task<void> reloadTags() {
    auto crm = ref().read(crmServiceProvider);
    try {
      auto tagging = crm->tagRecords();
      auto tags = co_await tagging;
      auto counting = crm->countLeadConflicts();
      const auto conflicts = co_await counting;
      // Both reads finish before either field changes. If the count fails after the tags were
      // read, the new tags are dropped too and the old list stays on screen.
      setState([&] {
        tags_ = std::move(tags);
        conflictCount_ = conflicts;
      });
    } catch (...) {
      message("Error: " + formatApiError(std::current_exception()));
    }
  }

  void message(const std::string& text) { showFloatingMessage(context(), {.text = text}); }

  // The stage rows and "Add stage" change the draft through here, so the list is redrawn after
  // each change. Nothing is sent to the server until saveStages().
  void edit(const std::function<void(CrmStageEditor&)>& change) {
    setState([&] { change(stages_.editor); });
  }

  Task<void> saveReminder(bool on) {
    // Kept before the switch flips, because by the time a failure is known the field already holds
    // the new value.
    const bool before = followUpReminders_;
    // The switch moves at once instead of waiting for the answer; a failure puts it back below.
    setState([&] { followUpReminders_ = on; });
    auto engagement = ref().read(engagement::engagementServiceProvider);
    std::optional<std::string> failure;
    try {
      auto saving = saveFollowUpReminders(engagement, on);
      co_await saving;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    // A refused change must not look saved: the switch goes back.
    if (failure) setState([&] { followUpReminders_ = before; });
    message(failure ? "Error: " + *failure : "Settings saved");
  }

  // Renames in the draft alone. The stage is copied first, so the dialog's initial text does not
  // depend on the draft staying put; a stage without a label starts with an empty field.
  Task<void> renameStage(std::size_t index) {
    const CrmStage stage = stages_.editor.stageAt(index);
    auto asking = showCrmTextDialog(
        context(), {.title = "Rename stage", .fieldLabel = "Label", .initialText = stage.label.value_or("")});
    const auto label = co_await asking;
    // A cancelled dialog gives no value and an emptied field gives an empty label; both leave the
    // stage as it was.
    if (!label || label->empty()) co_return;
    edit([&](CrmStageEditor& e) { e.rename(index, *label); });
  }

  Task<void> saveStages() {
    // Before a load has succeeded the draft is default-constructed, and saving it would send that
    // in place of the farmer's stages.
    if (!loaded_.hasValue()) co_return;
    auto crm = ref().read(crmServiceProvider);
    // A copy is sent, so edits made while the request runs do not mix with what was sent.
    CrmStagesDraft sent = stages_;
    std::optional<std::string> failure;
    try {
      auto saving = saveCrmStages(crm, sent);
      // A returned value is the name of a removed stage that still holds leads. The save then
      // stops with the draft untouched, so the farmer can move the leads and save again.
      if (const auto holding = co_await saving) {
        message("Error: Move the leads out of \"" + *holding + "\" before removing it");
        co_return;
      }
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      message("Error: " + *failure);
      co_return;
    }
    // Only the saved part is taken back from the sent copy; the editor is left alone. If a stage
    // is renamed while the save runs, the new label stays on screen and still differs from the
    // saved state, so the next save can pick it up.
    sent.markSaved();
    stages_.saved = std::move(sent.saved);
    // Makes the pages that use the stage provider read the new stages instead of the ones they
    // hold.
    ref().invalidate(crmPipelineStagesProvider);
    message("Pipeline stages saved");
  }

  // Runs one tag request; on success the other CRM pages read the tags again
  // and so does this one.
  Task<bool> changeTags(std::function<Task<void>()> request) {
    std::optional<std::string> failure;
    try {
      auto sending = request();
      co_await sending;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      message("Error: " + *failure);
      co_return false;
    }
    ref().invalidate(crmTagsProvider);
    co_await reloadTags();
    // Means that the request itself succeeded. reloadTags() reports its own failure and does not
    // throw it, so a failed reread still gives true here.
    co_return true;
  }

  Task<void> addTag() {
    const std::string name = trim(newTag_.text());
    // A name of nothing but blanks is ignored without a message.
    if (name.empty()) co_return;
    auto crm = ref().read(crmServiceProvider);
    auto changing = changeTags([crm, name]() -> Task<void> { co_await crm->createTag(name); });
    // The field is cleared after a success; after a failure the typed name stays, ready for
    // another try.
    if (co_await changing) newTag_.clear();
  }

  // The current name is a by-value parameter because the coroutine still compares it after the
  // dialog has closed, when the caller's string may be gone.
  Task<void> renameTag(std::int64_t id, std::string current) {
    auto asking =
        showCrmTextDialog(context(), {.title = "Rename tag", .fieldLabel = "Tag name", .initialText = current});
    const auto name = co_await asking;
    // Cancelled, empty and unchanged names send no request, which also spares the reread of the
    // tags.
    if (!name || name->empty() || *name == current) co_return;
    auto crm = ref().read(crmServiceProvider);
    auto changing = changeTags([crm, id, name = *name]() -> Task<void> { co_await crm->renameTag(id, name); });
    co_await changing;
  }

  Task<void> deleteTag(std::int64_t id) {
    auto crm = ref().read(crmServiceProvider);
    auto changing = changeTags([crm, id]() -> Task<void> { co_await crm->deleteTag(id); });
    co_await changing;
  }

  Task<void> openConflicts() {
    auto crm = ref().read(crmServiceProvider);
    std::string id;
    try {
      auto finding = crm->firstLeadConflictLocalId();
      // With no conflict, or when the lookup fails, the id stays empty and the conflicts page is
      // opened all the same, with an empty entity_id.
      id = (co_await finding).value_or("");
    } catch (...) {
    }
    // The id goes into a query string, so it is percent-encoded to keep characters such as & or =
    // from splitting it.
    push("/conflicts/resolve?entity_type=crm_leads&entity_id=" + platform::percentEncode(id));
  }

  // Nothing here uses the result of the pushed page, so the navigation is detached instead of
  // awaited.
  void push(std::string location) { detach(platform::Router::of(context()).pushAny(std::move(location))); }

  static Node card(std::vector<Node> rows) {
    return make<widgets::QuorvelCard>(
        widgets::QuorvelCardProps{.child = Column({.crossAxis = CrossAxisAlignment::Stretch}, std::move(rows)),
                                  .padding = EdgeInsets::symmetric(0, 4),
                                  .margin = EdgeInsets{0, 0, 0, 12}});
  }

  static Node header(std::string title, std::string icon) {
    return make<widgets::SectionHeader>(
        widgets::SectionHeaderProps{.title = std::move(title), .icon = std::move(icon)});
  }

  // One row of the stage editor. A terminal stage shows its type and gets no tap, move or remove,
  // so it can't be changed from this page; the other stages can be renamed by a tap, moved and
  // removed.
  Node stageRow(BuildContext& context, std::size_t index) {
    const CrmStage stage = stages_.editor.stageAt(index);
    const std::string label = stage.label.value_or("");
    const CrmStageEditor& editor = stages_.editor;
    Node trailing;
    Callback onTap;
    if (stage.terminal) {
      const auto& t = theme::themeOf(context);
      trailing = Text(stage.terminalType.value_or("terminal"), {.style = t.textTheme.bodySmall});
    } else {
      onTap = [this, index] { detach(renameStage(index)); };
      // Makes the callback for a move by one place: -1 is up and 1 is down. It captures the index
      // by value because it runs long after this build has returned.
      const auto step = [this, index](int by) {
        return [this, index, by] { edit([&](auto& e) { e.move(index, by); }); };
      };
      trailing = Row({.size = MainAxisSize::Min},
                     {
                         IconButton({.onPressed = editor.canMove(index, -1) ? Callback(step(-1)) : Callback(),
                                     .icon = "arrow_upward",
                                     .tooltip = "Move " + label + " up"}),
                         IconButton({.onPressed = editor.canMove(index, 1) ? Callback(step(1)) : Callback(),
                                     .icon = "arrow_downward",
                                     .tooltip = "Move " + label + " down"}),
                         IconButton({.onPressed = [this, index] { edit([&](auto& e) { e.remove(index); }); },
                                     .icon = "delete_outline",
                                     .tooltip = "Remove " + label}),
                     });
    }
    return ListTile({.title = Text(label),
                     .subtitle = Text(stage.key),
                     .trailing = std::move(trailing),
                     .onTap = std::move(onTap)});
  }

  // A tag without an id can't be named in a rename or delete request, so its actions stay empty
  // and it gets no long press.
  Node tagRow(const CrmTag& tag) {
    const std::string name = tag.name;
    const auto id = tag.id;
    Action rename, remove;
    if (id) {
      rename = [this, id = *id, name] { return renameTag(id, name); };
      remove = [this, id = *id] { return deleteTag(id); };
    }
    // Rename and delete of one tag share a key: the tag with id 7 gives "crm/tag/7" for both, and
    // no other tag uses it.
    const std::string key = id ? "crm/tag/" + std::to_string(*id) : std::string();
    // A long press renames, as on a touch screen; the pencil does the same
    // for the mouse and the keyboard.
    return ListTile(
        {.leading = Icon("label_outline"),
         .title = Text(name),
         .trailing = Row(
             {.size = MainAxisSize::Min},
             {IconButton({.action = rename, .icon = "edit", .actionKey = key, .tooltip = "Rename tag " + name}),
              IconButton(
                  {.action = remove, .icon = "delete_outline", .actionKey = key, .tooltip = "Delete tag " + name})}),
         .onLongPress = rename ? Callback([this, rename] { detach(rename()); }) : Callback()});
  }

  // Builds the loaded page from top to bottom: reminders, stages, data quality, tags, and last the
  // spinner for a reminder save. It reads the local fields, so a setState in the handlers above is
  // enough to refresh it.
  Node settings(BuildContext& context) {
    std::vector<Node> children;
    children.push_back(card({ListTile({.title = Text("Follow-up reminders"),
                                       .subtitle = Text("In-app notification when a lead follow-up is due or overdue."),
                                       .trailing = Switch({.value = followUpReminders_,
                                                           .action = [this](bool on) { return saveReminder(on); },
                                                           .actionKey = kReminderKey,
                                                           .semantics = {.label = "Follow-up reminders"}})})}));

    children.push_back(header("Pipeline stages", "view_kanban"));
    std::vector<Node> stages;
    // The index is the stage's place in the draft, and the row's callbacks keep it. A move or a
    // removal goes through setState, which rebuilds the rows with fresh indexes.
    for (std::size_t i = 0; i < stages_.editor.size(); ++i) stages.push_back(stageRow(context, i));
    stages.push_back(
        Padding(EdgeInsets::symmetric(8, 4),
                Row({.spacing = 8},
                    {TextButton({.onPressed = [this] { edit([](auto& e) { e.add(Clock::current().nowMillis()); }); },
                                 .label = "Add stage",
                                 .icon = "add"}),
                     make<ActionKeyBuilder>(kReminderKey, [this](BuildContext&, bool savingReminder) {
                       return TextButton({.action = savingReminder ? Action() : Action([this] { return saveStages(); }),
                                          .label = "Save pipeline stages"});
                     })})));
    children.push_back(card(std::move(stages)));

    children.push_back(header("Data quality", "merge"));
    children.push_back(card({ListTile({.leading = Icon("content_copy"),
                                       .title = Text("Duplicate contacts"),
                                       .subtitle = Text("Find leads and clients with matching phone or email"),
                                       .trailing = Icon("chevron_right"),
                                       .onTap = [this] { push("/crm/duplicates"); }})}));
    children.push_back(card(
        {ListTile({.leading = Icon("sync_problem"),
                   .title = Text("Sync conflicts"),
                   .subtitle = Text(conflictCount_ == 0
                                        ? "If offline CRM edits conflict with the server, resolve them here."
                                        : std::to_string(conflictCount_) + " CRM lead conflict(s) need resolution"),
                   .trailing = Icon("chevron_right"),
                   .onTap = [this] { detach(openConflicts()); }})}));

    children.push_back(header("Tags", "label"));
    std::vector<Node> tags;
    for (const auto& tag : tags_) tags.push_back(tagRow(tag));
    tags.push_back(
        Padding(EdgeInsets::ltrb(16, 4, 8, 8),
                Row({.spacing = 8},
                    {Expanded(TextField({.controller = &newTag_,
                                         .label = "New tag",
                                         .action = KeyboardAction::Done,
                                         .onSubmitted = [this](const std::string&) { detach(addTag()); },
                                         .filled = false})),
                     IconButton({.action = [this] { return addTag(); }, .icon = "add", .tooltip = "Add tag"})})));
    children.push_back(card(std::move(tags)));
    children.push_back(make<ActionKeyBuilder>(kReminderKey, [](BuildContext&, bool saving) {
      return saving ? Center(make<widgets::BrandProgressIndicator>(20)) : Node();
    }));
    return ListView(std::move(children), EdgeInsets::ltrb(16, 12, 16, 24));
  }

  // loaded_ picks the body: progress, error with retry, or the settings. The app bar is outside
  // that choice, so the way back stays available in all three.
  Node build(BuildContext& context, platform::WidgetRef&) override {
    Node body = widgets::asyncValueView(loaded_,
                                        {.loadingMessage = "Loading…",
                                         .onRetry = [this] { detach(load()); },
                                         .errorText = [](std::exception_ptr) { return std::string("Failed to load"); }},
                                        [&](const SettingsLoaded&) { return settings(context); });
    return Scaffold(
        {.appBar = AppBar({.titleText = "CRM settings", .leading = widgets::appBarBackButton(context, "/crm")}),
         .body = std::move(body)});
  }

  // Tells whether the fields below hold loaded values. Its payload is empty because the values
  // themselves are in those fields, where edits can change them.
  platform::AsyncValue<SettingsLoaded> loaded_ = platform::AsyncValue<SettingsLoaded>::loading();
  bool followUpReminders_ = true;
  // Holds the editor with the stages as shown on screen, and beside it the state last saved.
  CrmStagesDraft stages_;
  std::vector<CrmTag> tags_;
  std::int64_t conflictCount_ = 0;
  TextEditingController newTag_;
};

}  // namespace

std::unique_ptr<StateBase> CrmSettingsPage::createState() const { return std::make_unique<CrmSettingsPageState>(); }

}  // namespace hub::crm
