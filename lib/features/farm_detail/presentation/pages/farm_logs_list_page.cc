/*
 * Lists a farm's general logs from farmLogsListProvider, which holds the rows while this page
 * holds only a subscription. initState subscribes and then opens the list; build watches it and
 * hands the state to body, which picks the loading, error or list view. Adding or opening a log
 * pushes another page and reloads when that page is done, so changes made there show up on return.
 * Retry and pull to refresh use the same reload.
 */
#include "features/farm_detail/presentation/pages/farm_logs_list_page.h"

#include "core/theme/app_theme_scope.h"
#include "engine/async/uncaught.h"
#include "features/farm_detail/data/farm_log_values.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/farm_detail/presentation/providers/farm_logs_list_provider.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/circle_icon.h"
#include "shared/widgets/list_state_view.h"

namespace hub::farm_detail {

using namespace engine;

namespace {

// Used at full strength for the row's icon and at 20% opacity for the circle behind it.
constexpr Color kLogOrange{0xFFFF7A00};

class FarmLogsListPageState final : public platform::ConsumerState<FarmLogsListPage> {
 public:
  void initState() override {
    // Subscribed before open(), so the provider has a listener from the start; the callback is
    // empty because build does its own watching.
    keepLogs_ = ref().listenManual(farmLogsListProvider(widget().farmId), [](const auto&, const auto&) {});
    logs().open();
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const platform::ListState<FarmLog> shown = ref.watch(farmLogsListProvider(widget().farmId));
    // One callback for both the app bar button and the floating button, so the two cannot drift
    // apart.
    auto add = [this] { detach(openNewLog()); };
    return Scaffold(
        {.appBar = AppBar({.titleText = "Farm Logs",
                           .actions = {IconButton({.onPressed = add, .icon = "add", .tooltip = "Add Log"})}}),
         .body = body(context, shown),
         .floatingButton = ExtendedFloatingButton({.onPressed = add, .label = "Add Log", .icon = "add"})});
  }

 private:
  // Looked up at each call by the widget's farm id, the same key that build watches and keepLogs_
  // holds.
  FarmLogList& logs() { return ref().notifier(farmLogsListProvider(widget().farmId)); }

  // Returns a task so that it fits both uses: the retry button detaches it, and Refresh receives
  // it as the pull's own work.
  Task<void> load() {
    auto reloading = logs().reload();
    co_await reloading;
  }

  // A failed reload keeps the logs shown, without a word.
  Node body(BuildContext& context, const platform::ListState<FarmLog>& shown) {
    return widgets::listStateView(
        shown,
        {.loadingMessage = "Loading logs...",
         .onRetry = [this] { detach(load()); },
         .errorText = [](std::exception_ptr) { return std::string("Failed to load logs"); },
         .errorIcon = "error"},
        [&](const platform::ListState<FarmLog>& s) { return logList(context, s.rows()); },
        widgets::ReloadFailure::quiet);
  }

  Node logList(BuildContext& context, const std::vector<FarmLog>& logs) {
    const auto& t = theme::themeOf(context);
    // The empty view sits inside Refresh and a ListView too, so a farm without logs can still be
    // pulled to look for new ones.
    if (logs.empty())
      return Refresh(
          {.onRefresh = [this] { return load(); }},
          ListView({Center(Column({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 12},
                                  {Icon("assignment", {.size = 64, .color = t.colorScheme.onSurfaceVariant}),
                                   Text("No logs yet", {.style = t.textTheme.titleLarge}),
                                   Text("Start logging your daily farm activities"),
                                   ElevatedButton({.onPressed = [this] { detach(openNewLog()); },
                                                   .label = "Add First Log",
                                                   .icon = "add"})}))},
                   EdgeInsets::ltrb(0, 48, 0, 0)));
    std::vector<Node> rows;
    for (const FarmLog& log : logs) {
      std::vector<Node> lines;
      // The subtitle has up to two lines: a log with weather "Sunny" and no activities shows just
      // "Weather: Sunny".
      if (log.weatherConditions) lines.push_back(Text("Weather: " + *log.weatherConditions));
      if (log.activities) lines.push_back(Text(*log.activities, {.maxLines = 2, .overflow = TextOverflow::Ellipsis}));
      // Copied out of the row, so the tap callback below holds a plain number and not a reference
      // into the list.
      const auto id = log.id;
      // With neither weather nor activities the subtitle is an empty Node instead of a column
      // without children. A log without an id has no page to open, so its tap callback stays
      // empty.
      rows.push_back(ListTile(
          {.leading = widgets::circleIcon("assignment", kLogOrange.withOpacity(0.2), kLogOrange),
           .title = Text(log.dateTitle()),
           .subtitle = lines.empty() ? Node()
                                     : Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min},
                                              std::move(lines)),
           .trailing = Icon("chevron_right"),
           .onTap = id ? Callback([this, logId = *id] { detach(openLog(logId)); }) : Callback()}));
    }
    return Refresh({.onRefresh = [this] { return load(); }}, ListView(std::move(rows)));
  }

  // Reloads after every return, also when the form was left without saving, as the push's result
  // is not examined.
  Task<void> openNewLog() {
    auto pushing = platform::Router::of(context()).pushAny(farmLocation(widget().farmId, "logs/new"));
    co_await pushing;
    auto reloading = load();
    co_await reloading;
  }

  // The opened log can be edited from its own page, so the row may be out of date on return; hence
  // the reload.
  Task<void> openLog(std::int64_t logId) {
    auto pushing = platform::Router::of(context()).pushAny(farmLogLocation(widget().farmId, logId));
    co_await pushing;
    auto reloading = load();
    co_await reloading;
  }

  // Keeps the provider listened to for as long as this state lives.
  platform::ProviderSubscription keepLogs_;
};

}  // namespace

std::unique_ptr<StateBase> FarmLogsListPage::createState() const { return std::make_unique<FarmLogsListPageState>(); }

}  // namespace hub::farm_detail
