/*
 * Draws a farm's daily records as days that open and close, with filter chips above and page
 * buttons below. The state class at the end does the work: its build watches the list provider,
 * groups the rows of the shown page by day and hands plain data and callbacks to the small
 * stateless widgets before it, which keep no state of their own. Taps come back through those
 * callbacks to the list notifier, the router or the offline service. A change of page or filter
 * must blank the list before it asks for new rows. The recording groups load on their own, so the
 * records don't wait for them.
 */
#include "features/daily_logs/presentation/pages/daily_logs_list_page.h"

#include <glib.h>

#include <set>

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"
#include "features/daily_logs/data/daily_farm_log_offline_service.h"
#include "features/daily_logs/data/daily_log_day.h"
#include "features/daily_logs/data/daily_log_totals.h"
#include "features/daily_logs/locations/daily_log_locations.h"
#include "features/daily_logs/presentation/providers/daily_logs_list_provider.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/farm_records/data/recording_groups_service.h"
#include "platform/intl/number_format.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/list_state_view.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::daily_logs {

namespace {

using namespace engine;

// One decimal for feed wherever it is shown, so 12.34 kg reads 12.3 in the header, the chips and
// the cards alike.
std::string feedText(double kg) { return platform::formatFixed(kg, 1); }

// The style is taken by value: the caller's theme style stays as it is and just the copy gets the
// new color.
TextStyle withColor(TextStyle style, Color color) {
  style.color = color;
  return style;
}

// ---- pieces of the day list ---------------------------------------------------

class FilterChip final : public StatelessComponent {
 public:
  FilterChip(std::string label, bool selected, Callback onTap)
      : label(std::move(label)), selected(selected), onTap(std::move(onTap)) {}
  std::string label;
  bool selected;
  Callback onTap;
  Node build(BuildContext&) const override {
    // The copy lets the handler own its callback instead of pointing back at this widget. The bool
    // the chip reports is dropped, because the selected look comes from the list's query and not
    // from the chip itself.
    auto tap = onTap;
    return Chip(
        {.variant = ChipVariant::Filter, .label = label, .selected = selected, .onSelected = [tap](bool) { tap(); }});
  }
};

// The clickable line of a day, which stays visible when the day is closed. It is handed finished
// totals and the open flag; the tap just calls back, and the page's state decides what is open.
class DateSectionHeader final : public StatelessComponent {
 public:
  DateSectionHeader(std::string title, DailyLogTotals totals, bool expanded, Callback onTap)
      : title(std::move(title)), totals(totals), expanded(expanded), onTap(std::move(onTap)) {}
  std::string title;
  DailyLogTotals totals;
  bool expanded;
  Callback onTap;
  Node build(BuildContext& context) const override {
    const auto& t = theme::themeOf(context);
    TextStyle titleStyle = t.textTheme.titleMedium;
    titleStyle.fontWeight = 700;
    const TextStyle small = withColor(t.textTheme.bodySmall, t.colorScheme.onSurfaceVariant);
    // Eggs are shown even at 0, so the line is never blank; feed and mortality join it just when
    // above zero.
    std::vector<Node> line = {Text(std::to_string(totals.eggs) + " eggs", {.style = small})};
    if (totals.feed > 0) line.push_back(Text(feedText(totals.feed) + " kg feed", {.style = small}));
    if (totals.mortality > 0)
      line.push_back(Text(std::to_string(totals.mortality) + " mortality",
                          {.style = withColor(t.textTheme.bodySmall, t.colorScheme.error)}));
    return Gesture(
        {.onTap = onTap},
        Padding(EdgeInsets::symmetric(4, 10),
                Row({.spacing = 8}, {Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 2},
                                                     {Text(title, {.style = titleStyle}), Row({.spacing = 12}, line)})),
                                     Icon(expanded ? "keyboard_arrow_up" : "keyboard_arrow_down",
                                          {.color = t.colorScheme.onSurfaceVariant})})));
  }
};

class TotalChip final : public StatelessComponent {
 public:
  TotalChip(std::string icon, std::string text, std::optional<Color> color)
      : icon(std::move(icon)), text(std::move(text)), color(color) {}
  std::string icon, text;
  std::optional<Color> color;
  Node build(BuildContext& context) const override {
    const auto& t = theme::themeOf(context);
    // One color drives the whole chip: icon and text take it in full and the background at 8%
    // opacity. Without a color the theme's onSurface is used, so a chip with none given still
    // follows the theme.
    const Color fg = color.value_or(t.colorScheme.onSurface);
    return Box(
        {.padding = EdgeInsets::symmetric(10, 6), .color = fg.withOpacity(0.08), .radius = BorderRadius::all(16)},
        Row({.size = MainAxisSize::Min, .spacing = 6},
            {Icon(icon, {.size = 16, .color = fg}), Text(text, {.style = withColor(t.textTheme.labelMedium, fg)})}));
  }
};

// Sums up an open day from its records, so its figures match the header's, which come from the
// same records. The edit button acts on the whole day; single records are edited from their own
// cards.
class DayTotalsCard final : public StatelessComponent {
 public:
  DayTotalsCard(std::vector<DailyLogEntry> records, Callback onEditDay)
      : records(std::move(records)), onEditDay(std::move(onEditDay)) {}
  std::vector<DailyLogEntry> records;
  Callback onEditDay;
  Node build(BuildContext& context) const override {
    const auto& t = theme::themeOf(context);
    const Color error = t.colorScheme.error;
    const auto totals = dailyLogTotals(records);
    TextStyle titleStyle = t.textTheme.titleSmall;
    titleStyle.fontWeight = 700;
    std::vector<Node> chips = {make<TotalChip>("egg", std::to_string(totals.eggs) + " eggs", std::nullopt)};
    if (totals.feed > 0) chips.push_back(make<TotalChip>("grass", feedText(totals.feed) + " kg feed", std::nullopt));
    if (totals.mortality > 0)
      chips.push_back(make<TotalChip>("warning_amber", std::to_string(totals.mortality) + " mortality", error));
    std::vector<Node> rows = {
        Row({.spacing = 8}, {Expanded(Text("Day total", {.style = titleStyle})),
                             Tooltip("Edit this day (same form as adding eggs by group)",
                                     TextButton({.onPressed = onEditDay,
                                                 .label = "Edit day",
                                                 .icon = "edit_calendar",
                                                 .tooltip = "Edit this day (same form as adding eggs by group)"}))}),
        Wrap({.spacing = 8, .runSpacing = 8}, std::move(chips))};
    const auto byGroup = dailyLogTotalsByGroup(records);
    // With a single group its row would repeat the day total, so the split starts at two. For
    // example, 120 eggs in one group and 80 in another give a "200 eggs" chip and two rows, while
    // 200 eggs in one group give the chip alone.
    if (byGroup.size() >= 2) {
      const TextStyle small = t.textTheme.bodySmall;
      rows.push_back(Text("By group", {.style = withColor(t.textTheme.labelLarge, t.colorScheme.onSurfaceVariant)}));
      for (const auto& [label, sums] : byGroup) {
        std::vector<Node> line = {
            Expanded(Text(label, {.style = small, .maxLines = 1, .overflow = TextOverflow::Ellipsis})),
            Text(std::to_string(sums.eggs) + " eggs", {.style = small})};
        if (sums.feed > 0) line.push_back(Text(feedText(sums.feed) + " kg", {.style = small}));
        if (sums.mortality > 0)
          line.push_back(Text(std::to_string(sums.mortality) + " mort.", {.style = withColor(small, error)}));
        rows.push_back(Row({.spacing = 12}, std::move(line)));
      }
    }
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 10},
                        std::move(rows)),
        .padding = EdgeInsets::all(14),
        .margin = EdgeInsets::symmetric(4, 4)});
  }
};

// One record within an open day. A tap on the card and the menu's "Edit entry" run the same
// callback; deletion is reachable through the menu alone, and the callback given by the page asks
// before it removes anything.
class LogCard final : public StatelessComponent {
 public:
  LogCard(DailyLogEntry record, Callback onOpen, Callback onDelete)
      : record(std::move(record)), onOpen(std::move(onOpen)), onDelete(std::move(onDelete)) {}
  DailyLogEntry record;
  Callback onOpen, onDelete;
  Node build(BuildContext& context) const override {
    const auto& t = theme::themeOf(context);
    const auto& s = t.colorScheme;
    const auto totals = dailyLogTotals(record);
    TextStyle big = t.textTheme.headlineSmall;
    big.fontWeight = 700;
    std::vector<Node> figures = {Text(std::to_string(totals.eggs), {.style = big}),
                                 Text("eggs", {.style = withColor(t.textTheme.bodyMedium, s.onSurfaceVariant)})};
    if (totals.feed > 0) figures.push_back(Text(feedText(totals.feed) + " kg", {.style = t.textTheme.bodyMedium}));
    if (totals.mortality > 0)
      figures.push_back(
          Text(std::to_string(totals.mortality) + " mortality", {.style = withColor(t.textTheme.bodyMedium, s.error)}));
    // Copies for the menu handler, so that it doesn't depend on this widget object. The handler
    // goes by position in the items list: 0 opens and whatever else comes removes, so an entry
    // added or moved there needs the handler changed with it.
    auto open = onOpen;
    auto remove = onDelete;
    std::vector<Node> rows = {
        Row({.spacing = 8},
            {Box({.padding = EdgeInsets::symmetric(8, 3),
                  .color = s.primary.withOpacity(0.12),
                  .radius = BorderRadius::all(10)},
                 Text(record.groupLabel, {.style = withColor(t.textTheme.labelSmall, s.primary)})),
             Text(record.time, {.style = withColor(t.textTheme.bodySmall, s.onSurfaceVariant)}), Spacer(),
             MenuButton({.items = {{.label = "Edit entry", .icon = "edit"},
                                   {.label = "Delete entry", .icon = "delete", .destructive = true}},
                         .onSelected = [open, remove](int i) { i == 0 ? open() : remove(); },
                         .tooltip = "Entry actions"})}),
        Row({.crossAxis = CrossAxisAlignment::Baseline, .spacing = 8}, std::move(figures))};
    // Notes may be absent or present but empty; both are skipped, since an empty Text would still
    // take up a row and its spacing.
    if (const auto& notes = record.notes; notes && !notes->empty()) {
      TextStyle italic = withColor(t.textTheme.bodySmall, s.onSurfaceVariant);
      italic.italic = true;
      rows.push_back(Text(*notes, {.style = italic, .maxLines = 2, .overflow = TextOverflow::Ellipsis}));
    }
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
                        std::move(rows)),
        .padding = EdgeInsets::all(14),
        .margin = EdgeInsets::symmetric(4, 4),
        .onTap = onOpen});
  }
};

class EmptyState final : public StatelessComponent {
 public:
  explicit EmptyState(Callback onAdd) : onAdd(std::move(onAdd)) {}
  Callback onAdd;
  Node build(BuildContext& context) const override {
    const auto& t = theme::themeOf(context);
    TextStyle title = t.textTheme.titleLarge;
    title.fontWeight = 700;
    return Center(
        Padding(EdgeInsets::all(32),
                Column({.mainAxis = MainAxisAlignment::Center,
                        .crossAxis = CrossAxisAlignment::Center,
                        .size = MainAxisSize::Min,
                        .spacing = 12},
                       {Icon("event_note", {.size = 56, .color = t.colorScheme.primary}),
                        Text("No daily records yet", {.style = title, .align = TextAlign::Center}),
                        Text("Start logging eggs, feed, and observations to see them here—by date and by group.",
                             {.style = withColor(t.textTheme.bodyMedium, t.colorScheme.onSurfaceVariant),
                              .align = TextAlign::Center}),
                        FilledButton({.onPressed = onAdd, .label = "Add your first record", .icon = "add"})})));
  }
};

// ---- the page -----------------------------------------------------------------

class DailyLogsListPageState final : public platform::ConsumerState<DailyLogsListPage> {
  using Shown = platform::ListState<DailyLogEntry>;

  // The farm's groups for the filter chips; a failed reload keeps those known.
  platform::AsyncValue<std::vector<farm_records::RecordingGroup>> groups_ =
      platform::AsyncValue<std::vector<farm_records::RecordingGroup>>::loading();
  // Days ("yyyy-MM-dd") shown open; kept across pages, reloads and filters.
  std::set<std::string> expanded_;
  // Held from initState on, so the list provider has a listener before the first build watches it.
  // The callback is empty because redrawing is left to the watch in build.
  platform::ProviderSubscription keepLogs_;

  std::string farmLocation() const { return farm_detail::farmLocation(widget().farmId); }

  // Returns a reference, so the case without a value needs a vector that outlives the call: the
  // static empty one. Callers may loop over the result straight away but shouldn't keep it across
  // a reload, which replaces groups_.
  const std::vector<farm_records::RecordingGroup>& knownGroups() const {
    static const std::vector<farm_records::RecordingGroup> none;
    return groups_.hasValue() ? *groups_.value() : none;
  }

  DailyLogList& logs() { return ref().notifier(dailyLogListProvider(widget().farmId)); }
  // Read from the notifier's query and not stored here, so the chips, the list key and the
  // requests can't disagree. No value means every record, 0 the whole-farm records, and another
  // number the group with that id.
  std::optional<std::int64_t> groupFilter() { return logs().query().group; }

  void initState() override {
    // Comes before the first use of logs() below, so the notifier is already listened to when it
    // is opened. Loading the groups is detached and runs beside the opening of the list.
    keepLogs_ = ref().listenManual(dailyLogListProvider(widget().farmId), [](const auto&, const auto&) {});
    detach(loadGroups());
    logs().open();
  }

  // Fetches the groups for the chips. A failure is logged and stored in groups_ but not thrown on,
  // so refresh can await this after the records and still finish when only the groups fail.
  Task<void> loadGroups() {
    auto service = ref().read(farm_records::recordingGroupsServiceProvider);
    try {
      auto fetching = service->list(widget().farmId);
      auto groups = co_await fetching;
      setState([&] { groups_ = decltype(groups_)::data(std::move(groups)); });
    } catch (const std::exception& e) {
      g_debug("Error loading recording groups: %s", e.what());
      const auto failure = std::current_exception();
      setState([&] { groups_ = groups_.withError(failure); });
    }
  }

  // The first page again, and the groups: the days shown stay until it comes.
  Task<void> refresh() {
    // Records first, then groups, one after the other. The task ends when both are through, so
    // whoever awaits it, the pull gesture or a deletion, goes on with both settled.
    auto records = logs().load();
    co_await records;
    auto groups = loadGroups();
    co_await groups;
  }

  // Another page or filter opens on its own loading view, never under the
  // days of the last one.
  void showNothingWhileLoading(int page) {
    logs().amend([page](Shown& s) {
      // A new empty vector is put in place instead of clearing the old one: the rows are const and
      // may be shared with copies of the state, such as the one a build captured for its retry
      // button.
      s.shared = std::make_shared<const std::vector<DailyLogEntry>>();
      // Set ahead of the answer, so the list key already names the page asked for. The old error
      // goes too, or the view could show the last failure instead of loading.
      s.page = page;
      s.loading = true;
      s.error = nullptr;
    });
  }

  // Starts over at page 1, since a page number under one filter means nothing under another.
  // Blanking must come before setQuery: done afterwards, it would overwrite whatever state the
  // request had already set. The query is replaced whole, so the farm id has to be given again;
  // left out, it would fall back to 0.
  void setFilter(std::optional<std::int64_t> filter) {
    showNothingWhileLoading(1);
    detach(logs().setQuery({.farmId = widget().farmId, .group = filter}));
  }

  // Same order as in setFilter: blank first, then ask. The caller keeps the number in range, as
  // the page buttons do by going dead at both ends.
  void goToPage(int page) {
    showNothingWhileLoading(page);
    detach(logs().goToPage(page));
  }

  // The page that failed, asked again.
  void retry(const Shown& shown) {
    // The page comes from the state that was on screen when the button was built. A page above 0
    // is asked for by number; 0 means no numbered page is known, so the list is loaded from its
    // start.
    if (shown.page > 0)
      detach(logs().goToPage(shown.page));
    else
      detach(logs().load());
  }

  // The push is detached: the caller returns at once and doesn't wait for the opened page to close
  // or use a result from it.
  void open(const std::string& location) {
    auto pushing = platform::Router::of(context()).pushAny(location);
    detach(std::move(pushing));
  }

  // Runs on request from the app bar. A count of 3 shows "You have 3 missed log(s) in the last 30
  // days"; a count of 0 shows nothing, and a failure goes to the debug log.
  Task<void> checkMissed() {
    auto service = ref().read(dailyFarmLogOfflineServiceProvider);
    std::int64_t count = 0;
    try {
      auto fetching = service->missedLogCount(widget().farmId, 30);
      count = co_await fetching;
    } catch (const std::exception& e) {
      g_debug("Error checking missed logs: %s", e.what());
      co_return;
    }
    if (count > 0)
      showFloatingMessage(context(),
                          {.text = "You have " + std::to_string(count) + " missed log(s) in the last 30 days"});
  }

  // The record is taken by value because the coroutine is suspended while the dialog is open. A
  // reference could point at a row that a rebuild or reload has since thrown away.
  Task<void> confirmDelete(DailyLogEntry record) {
    auto asking = showDialog<bool>(context(), [](BuildContext& dialog) {
      const auto& s = theme::themeOf(dialog).colorScheme;
      return AlertDialog("Delete entry?", "This will permanently delete this daily record. This cannot be undone.",
                         {TextButton({.onPressed = [&dialog] { Navigator::of(dialog).pop(false); }, .label = "Cancel"}),
                          TextButton({.onPressed = [&dialog] { Navigator::of(dialog).pop(true); },
                                      .label = "Delete",
                                      .style = {.foreground = s.error}})});
    });
    auto answer = co_await asking;
    // A dialog closed without an answer yields no value and counts as Cancel, so just an explicit
    // Delete goes on.
    if (!answer.value_or(false)) co_return;
    auto service = ref().read(dailyFarmLogOfflineServiceProvider);
    const auto id = record.id;
    std::optional<std::string> failure;
    try {
      // Thrown inside the try on purpose: a record without an id then takes the same path to the
      // error message as a failed call, and *id below is never read empty.
      if (!id) throw std::runtime_error("the record has no id");
      auto removing = service->deleteLog(widget().farmId, *id);
      co_await removing;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    // The optional serves as the flag: its holding a text, even an empty one, means the deletion
    // failed. The list is then left as it is and no reload starts.
    if (failure) {
      showFloatingMessage(context(), {.text = "Error: " + *failure});
      co_return;
    }
    // Awaited before the message, so "Entry deleted" appears once the reload has run and not over
    // the old rows.
    auto refreshing = refresh();
    co_await refreshing;
    showFloatingMessage(context(), {.text = "Entry deleted"});
  }

  void toggle(const std::string& day) {
    setState([&] {
      // erase returns how many keys it removed: 1 means the day was open and is now closed, 0 that
      // it was closed, so it is added.
      if (!expanded_.erase(day)) expanded_.insert(day);
    });
  }

  Node filterRow() {
    const auto chosen = groupFilter();
    // "All" is lit when no filter is set and "Whole farm" when the filter is 0. An empty optional
    // doesn't equal 0, so the two are never lit together.
    std::vector<Node> chips = {make<FilterChip>("All", !chosen, [this] { setFilter(std::nullopt); }),
                               make<FilterChip>("Whole farm", chosen == 0, [this] { setFilter(0); })};
    for (const auto& group : knownGroups()) {
      const auto id = group.id;
      // The id is tested before the comparison so that a group without one never shows as chosen,
      // not even when chosen is empty as well.
      chips.push_back(make<FilterChip>(group.nameOr("Group"), id && chosen == id, [this, id] { setFilter(id); }));
    }
    return ScrollView({.axes = ScrollAxes::Horizontal, .padding = EdgeInsets::symmetric(12, 8), .showScrollbar = false},
                      Row({.spacing = 8}, std::move(chips)));
  }

  // One day of the list: its header, and the totals card and record cards if it is open. Cards of
  // closed days aren't built at all. The sums cover the records handed in, which are those of the
  // shown page under the current filter.
  Node dayItem(const DailyLogEntryDay& day, const platform::DateTime& now) {
    const std::string key = day.key();
    const bool expanded = expanded_.count(key) > 0;
    // The tap handler captures the key by value, since it runs long after this method and its
    // locals are gone.
    std::vector<Node> parts = {make<DateSectionHeader>(dailyLogDayTitle(day.date(), now), dailyLogTotals(day.records),
                                                       expanded, [this, key] { toggle(key); })};
    if (expanded) {
      const std::string edit = editDayLocation(widget().farmId, day);
      parts.push_back(make<DayTotalsCard>(day.records, [this, edit] { open(edit); }));
      for (const auto& record : day.records) {
        const auto id = record.id;
        // A record without an id has no page of its own to open, so its card leads to the farm's
        // "daily-logs/" path instead.
        const std::string location =
            id ? dailyLogLocation(widget().farmId, *id) : farm_detail::farmLocation(widget().farmId, "daily-logs/");
        Node card = make<LogCard>(
            record, [this, location] { open(location); }, [this, record] { detach(confirmDelete(record)); });
        // Keyed by record id, so a card stays tied to its record when others are added or removed
        // around it. Without an id there is nothing to key by, and the card is matched by
        // position.
        parts.push_back(id ? card.withKey(*id) : card);
      }
    }
    return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(parts)).withKey(key);
  }

  // A page holds at most 24 records, so every day is built at once: a plain
  // list scrolls without the relayout that lazily built items cost. Keyed by
  // filter and page, so that every page opens at its top: when an answer
  // comes before the loading view is drawn, an unkeyed list would keep the
  // last offset.
  Node dayList(const Shown& shown) {
    // Taken once for the whole list, so all day titles are worded against the same moment even if
    // midnight passes during the build.
    const auto now = platform::DateTime::now();
    std::vector<Node> items;
    for (const auto& day : groupDailyLogsByDay(shown.rows())) items.push_back(dayItem(day, now));
    return Refresh({.onRefresh = [this] { return refresh(); }},
                   ListView(std::move(items), EdgeInsets::ltrb(12, 4, 12, 88)).withKey(listKey(shown)));
  }

  std::string listKey(const Shown& shown) {
    // Builds keys such as "all/1", "0/1" or "7/3". The word "all" keeps the unfiltered list apart
    // from the whole-farm one, whose filter is 0.
    const auto group = groupFilter();
    return (group ? std::to_string(*group) : std::string("all")) + "/" + std::to_string(shown.page);
  }

  // Both arrows stay in place; at the first or last page the one that leads nowhere gets an empty
  // Callback. Each handler captures the page shown, so a step counts from what the user sees.
  Node paginationBar(int page, std::int64_t total) {
    const auto pages = dailyLogPageCount(total, kDailyLogsPageSize);
    return Padding(
        EdgeInsets::symmetric(12, 6),
        Row({.mainAxis = MainAxisAlignment::Center, .spacing = 12},
            {IconButton({.onPressed = page > 1 ? Callback([this, page] { goToPage(page - 1); }) : Callback(),
                         .icon = "chevron_left",
                         .tooltip = "Previous"}),
             Text("Page " + std::to_string(page) + " of " + std::to_string(pages)),
             IconButton({.onPressed = page < pages ? Callback([this, page] { goToPage(page + 1); }) : Callback(),
                         .icon = "chevron_right",
                         .tooltip = "Next"})}));
  }

  // Runs again whenever the watched list state changes. The state is copied into shown, so the
  // body, the retry handler and the page bar of one build all work from the same snapshot.
  Node build(BuildContext&, platform::WidgetRef& ref) override {
    const Shown shown = ref.watch(dailyLogListProvider(widget().farmId));
    auto addRecord = [this] { open(farm_detail::farmLocation(widget().farmId, "records/new")); };
    Node body =
        widgets::listStateView(shown,
                               {.loadingMessage = "Loading records...",
                                .onRetry = [this, shown] { retry(shown); },
                                .errorText = [](std::exception_ptr) { return std::string("Failed to load records"); }},
                               [&](const Shown& s) { return s.empty() ? make<EmptyState>(addRecord) : dayList(s); });
    std::vector<Node> column;
    // Waits for the first answer about groups, then shows the chips if there are groups or a
    // filter is set. The second case matters when the groups are empty or failed to load: without
    // the row there would be no way back to "All".
    if (!groups_.isLoading() && (!knownGroups().empty() || groupFilter())) column.push_back(filterRow());
    column.push_back(Expanded(body));
    // Needs rows as well as a total above one page, so 24 records show no bar and 25 do. Blanking
    // leaves the old total standing, and it is the test for rows that hides the bar until the new
    // page is in. A missing total counts as 0, which keeps *shown.total from being read empty.
    if (!shown.empty() && shown.total.value_or(0) > kDailyLogsPageSize)
      column.push_back(paginationBar(shown.page, *shown.total));
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "Daily Records",
              .actions = {IconButton({.onPressed =
                                          [this] {
                                            open(farm_detail::farmLocation(widget().farmId, "analytics/daily-records"));
                                          },
                                      .icon = "insights",
                                      .tooltip = "Charts & insights"}),
                          IconButton(
                              {.onPressed =
                                   [this] { open(farm_detail::farmLocation(widget().farmId, "recording-groups")); },
                               .icon = "folder",
                               .tooltip = "Recording groups"}),
                          IconButton({.action = [this] { return checkMissed(); },
                                      .icon = "event_busy",
                                      .tooltip = "Check missed logs"})}}),
         .body = Column({.crossAxis = CrossAxisAlignment::Stretch}, std::move(column)),
         .floatingButton = ExtendedFloatingButton({.onPressed = addRecord, .label = "Add Record", .icon = "add"})});
  }
};

}  // namespace

std::unique_ptr<StateBase> DailyLogsListPage::createState() const { return std::make_unique<DailyLogsListPageState>(); }

}  // namespace hub::daily_logs
