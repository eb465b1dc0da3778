/*
 * Shows a farm's tasks by filter and page, and lets the user add tasks and change their status.
 * The list provider holds the filter and the rows, while the page state holds page_, the page
 * asked for last, and the draft of a new task. Both dialogs only return an answer; the requests to
 * the service are made by the page after they close. A successful change is followed by a reload
 * rather than by editing rows in place. A failed change shows a message and leaves the list as it
 * was.
 */
#include "features/farm_detail/presentation/pages/farm_tasks_page.h"

#include <algorithm>

#include "core/utils/text.h"
#include "engine/async/uncaught.h"
#include "features/farm_detail/data/farm_tasks_service.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/farm_detail/presentation/providers/farm_tasks_list_provider.h"
#include "platform/intl/date_format.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_status_badge.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::farm_detail {

using namespace engine;

namespace {

// Indexed by segment position: the order must follow the Pending, Done and All segments in build,
// so choosing "Done" (1) asks for "completed".
const char* const kFilters[] = {"pending", "completed", "all"};
// Goes in step with kMarkLabels: position i in the menu or dialog sends kStatuses[i], so "Mark
// skipped" (2) sends "skipped". Reordering one list alone would send the wrong status.
const char* const kStatuses[] = {"pending", "completed", "skipped"};
const std::vector<std::string> kMarkLabels = {"Mark pending", "Mark completed", "Mark skipped"};

// The new task's input, kept by the page until a creation succeeds, so a
// failed one can be sent again without typing it anew.
struct TaskDraft {
  // Only the task type is filled in beforehand; title and description start empty.
  TextEditingController title, taskType{"general"}, description;
  // The moment the draft is made, not the moment it is sent: a draft kept after a failure keeps
  // its date.
  platform::DateTime date = platform::DateTime::now();
};

// Drops the time of day, as the date picker works with plain calendar days.
CalendarDate taskCalendarDay(const platform::DateTime& d) { return {d.year(), d.month(), d.day()}; }

class NewTaskDialog final : public StatefulComponent {
 public:
  explicit NewTaskDialog(TaskDraft* draft) : draft(draft) {}
  // Not owned: the page's draft_ owns it and must outlive the dialog. The text fields write
  // straight into it, so nothing has to be copied back on "Create".
  TaskDraft* draft;
  std::unique_ptr<StateBase> createState() const override;
};

// Has state only so that a newly picked date can redraw the dialog; the input itself lives in the
// draft.
class NewTaskDialogState final : public State<NewTaskDialog> {
 public:
  Node build(BuildContext& context) override {
    TaskDraft& d = *widget().draft;
    // The dialog closes with true for "Create" and false for "Cancel" and checks nothing itself;
    // createTask looks at the title afterwards. "Cancel" does not clear the draft, so the input is
    // there again next time.
    return Dialog(
        {.title = Text("New farm task"),
         .content = ScrollView(Column(
             {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
             {TextField({.controller = &d.title, .label = "Title"}),
              TextField(
                  {.controller = &d.taskType, .label = "Task type", .helper = "e.g. feeding, vaccination, cleaning"}),
              TextField({.controller = &d.description,
                         .label = "Description",
                         .multiline = true,
                         .minLines = 2,
                         .maxLines = 3,
                         .keyboard = KeyboardType::Multiline}),
              ListTile({.title = Text("Task date"),
                        .subtitle = Text(platform::formatDate(d.date, "yMMMd")),
                        .trailing = Icon("calendar_today"),
                        .onTap = [this] { detach(pickDate()); }})})),
         .actions = {
             TextButton({.onPressed = [&context] { Navigator::of(context).pop(false); }, .label = "Cancel"}),
             FilledButton({.onPressed = [&context] { Navigator::of(context).pop(true); }, .label = "Create"})}});
  }

 private:
  Task<void> pickDate() {
    TaskDraft& d = *widget().draft;
    // The selectable range is counted from today, 365 days back and 730 days ahead, and not from
    // the draft's date.
    const auto now = platform::DateTime::now();
    auto picking = showDatePicker(context(), {.initial = taskCalendarDay(d.date),
                                              .first = taskCalendarDay(now.addSeconds(-365LL * 24 * 3600)),
                                              .last = taskCalendarDay(now.addSeconds(730LL * 24 * 3600))});
    auto picked = co_await picking;
    // Dismissing the picker leaves the draft's date alone.
    if (!picked) co_return;
    // Set inside setState so the subtitle with the date is drawn again. The new value is made from
    // year, month and day only.
    setState([&] { widget().draft->date = platform::DateTime::local(picked->year, picked->month, picked->day); });
  }
};

std::unique_ptr<StateBase> NewTaskDialog::createState() const { return std::make_unique<NewTaskDialogState>(); }

class FarmTasksPageState final : public platform::ConsumerState<FarmTasksPage> {
 public:
  void initState() override {
    // Subscribed before open(), so the provider is already listened to when the first load starts.
    keepTasks_ = ref().listenManual(farmTasksListProvider(widget().farmId), [](const auto&, const auto&) {});
    tasks().open();
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& shown = ref.watch(farmTasksListProvider(widget().farmId));
    // The selected segment is worked out from the list's query, not stored in the page, so the bar
    // and the rows cannot disagree. A filter that matches none of the three shows as "Pending".
    int selected = 0;
    for (int i = 0; i < 3; ++i)
      if (tasks().query().filter == kFilters[i]) selected = i;
    Node filterBar = Segmented({.segments = {{.label = "Pending"}, {.label = "Done"}, {.label = "All"}},
                                .selected = {selected},
                                .onChanged = [this](std::vector<int> chosen) {
                                  // Guards front() below, which must not be called on an empty
                                  // vector.
                                  if (chosen.empty()) return;
                                  // A page number means nothing under another filter: page 4 of
                                  // "All" may not exist under "Pending". It is set back before the
                                  // new query, so the pager is right while the answer is awaited.
                                  page_ = 1;
                                  detach(tasks().setQuery({.filter = kFilters[chosen.front()]}));
                                }});
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "Farm tasks",
              .leading = widgets::appBarBackButton(context, farmLocation(widget().farmId)),
              .actions = {IconButton({.onPressed = [this] { reload(); }, .icon = "refresh", .tooltip = "Refresh"})}}),
         .body = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 8},
                        {make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{.child = filterBar}),
                         Expanded(listArea(shown))}),
         .floatingButton =
             ExtendedFloatingButton({.action = [this] { return createTask(); }, .label = "New task", .icon = "add"})});
  }

 private:
  // Found by the widget's farm id, the same key as in build and initState, so all of them work on
  // one list.
  FarmTaskList& tasks() { return ref().notifier(farmTasksListProvider(widget().farmId)); }

  // The list holder keeps the rows of a failed load; this page shows the
  // failure in their place, with its retry.
  Node listArea(const platform::ListState<FarmTask>& shown) {
    using Shown = platform::AsyncValue<bool>;
    // The error is tested first, so it wins even when rows are held. Page 0 means that no answer
    // has come yet. The bool is only a marker for "there is something to show"; the rows are taken
    // from `shown`.
    const Shown value = shown.error       ? Shown::error(shown.error)
                        : shown.page == 0 ? Shown::loading()
                                          : Shown::data(true);
    return widgets::asyncValueView(
        value,
        {.loadingMessage = "Loading tasks...",
         .onRetry = [this] { reload(); },
         .retryLabel = "Retry",
         .errorText = [](std::exception_ptr e) { return "Failed to load tasks: " + describeException(e); }},
        [this, &shown](bool) { return taskList(shown); });
  }

  Node taskList(const platform::ListState<FarmTask>& shown) {
    // Only an empty first page counts as "No tasks". If a later page comes back empty, the code
    // goes on to the pager, so the user can still step back.
    if (shown.empty() && page_ == 1)
      return make<widgets::EmptyStateWidget>(
          widgets::EmptyStateWidgetProps{.icon = "task_alt",
                                         .title = "No tasks",
                                         .message = "Create tasks for farm work, reminders, and follow-ups."});
    std::vector<Node> cards;
    for (const FarmTask& task : shown.rows()) cards.push_back(taskCard(task));
    // More tasks than one answer holds: say so and page through them,
    // rather than silently listing the first 100.
    // An answer without "total" that fills the page may have more behind it.
    const bool totalKnown = shown.total.has_value();
    // Rounds up: with a page size of 100, a total of 201 gives (201 + 99) / 100 = 3 pages, and a
    // total of 0 gives 0, raised to 1. Without a total, the current page is the highest one known.
    const int pages =
        totalKnown ? std::max(1, static_cast<int>((*shown.total + kFarmTaskPageSize - 1) / kFarmTaskPageSize)) : page_;
    // With a known total the page numbers decide; otherwise the list's own hasMore does.
    const bool more = totalKnown ? page_ < pages : shown.hasMore;
    // The pager is left out when a single page holds everything. On page 2 without a total and
    // with hasMore false, it reads "Page 2", with "Previous" active and "Next" disabled.
    if (pages > 1 || more || page_ > 1)
      cards.push_back(Row(
          {.mainAxis = MainAxisAlignment::Center, .spacing = 12},
          {TextButton({.onPressed = page_ > 1 ? Callback([this] { turnPage(-1); }) : Callback(), .label = "Previous"}),
           Text(totalKnown ? "Page " + std::to_string(page_) + " of " + std::to_string(pages)
                           : "Page " + std::to_string(page_)),
           TextButton({.onPressed = more ? Callback([this] { turnPage(1); }) : Callback(), .label = "Next"})}));
    std::vector<Node> spaced;
    // The spacing is added here, so the pager row gets the same gap as the cards.
    for (auto& c : cards) spaced.push_back(Padding(EdgeInsets::ltrb(0, 0, 0, 10), std::move(c)));
    return ListView(std::move(spaced), EdgeInsets::ltrb(16, 8, 16, 88));
  }

  Node taskCard(const FarmTask& task) {
    const std::string& status = task.status;
    // Taken from the status once and used for both card and badge, so they match.
    const Color colour = widgets::CommerceStatusBadge::colorFor(status);
    const auto id = task.id;
    // The tap callback keeps its own copy of the task, because the rows may be replaced by a
    // reload before it runs. Without an id there is nothing to update, so the status menu gets no
    // action.
    return make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
        .title = task.heading(),
        .icon = "task_alt",
        .color = colour,
        .subtitle = task.subtitle(),
        .action = [this, task] { return showTask(task); },
        .trailing = MenuButton(
            {.items = {{.label = kMarkLabels[0]}, {.label = kMarkLabels[1]}, {.label = kMarkLabels[2]}},
             .action = id ? std::function<Task<void>(int)>([this, taskId = *id](int i) { return markTask(taskId, i); })
                          : nullptr,
             .tooltip = "Change status"}),
        .badge =
            make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{.label = status, .color = colour})});
  }

  // Does not check the range itself: "Previous" is active only when page_ > 1 and "Next" only when
  // there is more. page_ moves before the request, so if the request fails, Retry asks for the new
  // page.
  void turnPage(int step) {
    page_ += step;
    reload();
  }

  // The page asked last, again: after a failure too (a failed "Next" is
  // retried as that page), and after a change to a task.
  void reload() { detach(tasks().setQuery(tasks().query(), page_)); }

  // The status menu's choice `i` (a dismissed menu chooses none).
  Task<void> markTask(std::int64_t taskId, int i) {
    // Keeps the index inside kStatuses, which has three entries; a negative or too large choice
    // sends nothing.
    if (i < 0 || i >= 3) co_return;
    auto updating = updateStatus(taskId, kStatuses[i]);
    co_await updating;
  }

  Task<void> updateStatus(std::int64_t taskId, std::string status) {
    // The failure is carried out of the handler as text, so the message is shown after the try
    // block and the reload is skipped.
    std::optional<std::string> failure;
    try {
      auto putting = ref().read(farmTasksServiceProvider)->updateTaskStatus(widget().farmId, taskId, status);
      co_await putting;
    } catch (...) {
      failure = describeException(std::current_exception());
    }
    if (failure) {
      showFloatingMessage(context(), {.text = "Error: " + *failure});
      co_return;
    }
    // The new status is not written into the row; asking for the same page again lets the filter
    // apply, so a task marked completed can drop out of "Pending".
    reload();
  }

  // Takes the task by value, since the coroutine waits for the dialog while the list behind it may
  // be rebuilt.
  Task<void> showTask(FarmTask task) {
    const std::string status = task.status;
    const std::string heading = task.heading();
    const std::optional<std::string> about = task.description;
    // The builder captures copies of the strings, so it needs nothing from this frame or from the
    // page each time it runs.
    auto choosing = showDialog<std::string>(context(), [heading, about, status](BuildContext& dialog) {
      std::vector<Node> options;
      if (about) options.push_back(Padding(EdgeInsets::ltrb(24, 0, 24, 12), Text(*about)));
      for (int i = 0; i < 3; ++i)
        options.push_back(ListTile({.title = Text(kMarkLabels[static_cast<size_t>(i)]),
                                    .onTap = [&dialog, i] { Navigator::of(dialog).pop(std::string(kStatuses[i])); }}));
      // Pops without a value, so showTask sees an empty answer and ends; the label also tells the
      // current status.
      options.push_back(
          ListTile({.title = Text("Close (" + status + ")"), .onTap = [&dialog] { Navigator::of(dialog).pop(); }}));
      return Dialog({.title = Text(heading),
                     .content = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min},
                                       std::move(options))});
    });
    auto answer = co_await choosing;
    // No request is sent for a closed dialog, for the status the task already has, or for a task
    // without an id.
    if (!answer || *answer == status || !task.id) co_return;
    auto updating = updateStatus(*task.id, *answer);
    co_await updating;
  }

  Task<void> createTask() {
    // An earlier draft that was cancelled, refused or failed is taken up again; a new one is made
    // only when none is left.
    if (!draft_) draft_ = std::make_unique<TaskDraft>();
    TaskDraft* draft = draft_.get();
    auto asking = showDialog<bool>(context(), [draft](BuildContext&) { return make<NewTaskDialog>(draft); });
    auto confirmed = co_await asking;
    // Two cases end here: the dialog was dismissed without an answer, or "Cancel" returned false.
    if (!confirmed || !*confirmed) co_return;
    // A title of blanks counts as missing. The draft is kept, so the next opening still has the
    // other fields.
    if (trim(draft->title.text()).empty()) {
      showFloatingMessage(context(), {.text = "Task title is required"});
      co_return;
    }
    std::optional<std::string> failure;
    try {
      auto posting = ref()
                         .read(farmTasksServiceProvider)
                         ->createTask(widget().farmId, draft->title.text(), draft->taskType.text(),
                                      draft->description.text(), draft->date);
      co_await posting;
    } catch (...) {
      failure = describeException(std::current_exception());
    }
    // Returning here, before the reset below, is what keeps the input after a failed request.
    if (failure) {
      showFloatingMessage(context(), {.text = "Error: " + *failure});
      co_return;
    }
    // Dropped only after the service has accepted the task, so the next dialog starts with empty
    // fields, type "general" and a current date.
    draft_.reset();
    reload();
  }

  int page_ = 1;                              // the page asked last, shown in the pager before its answer comes
  platform::ProviderSubscription keepTasks_;  // the list lives as long as the page
  // Null until the first "New task" and again after each success; the dialog borrows a raw pointer
  // to it.
  std::unique_ptr<TaskDraft> draft_;
};

}  // namespace

std::unique_ptr<StateBase> FarmTasksPage::createState() const { return std::make_unique<FarmTasksPageState>(); }

}  // namespace hub::farm_detail
