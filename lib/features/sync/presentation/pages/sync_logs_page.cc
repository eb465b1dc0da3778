/*
 * Shows recent sync log entries and lets the user start a full sync. The first display, a pull to
 * refresh and the "Sync now" button all end in load, which is the only place that changes logs_.
 * Drawing goes through shownLogs, which gives an empty list when there is no value, so a failure
 * on the first read looks the same as having no entries.
 */
#include "features/sync/presentation/pages/sync_logs_page.h"

#include "core/offline/sync_providers.h"
#include "core/theme/app_theme_scope.h"
#include "platform/intl/date_format.h"
#include "platform/intl/date_time.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/empty_state_widget.h"

namespace hub::sync {

using namespace engine;
using namespace hub::offline;
using Logs = std::vector<SyncLogEntry>;

namespace {

// Upper bound for one read; the page has no way to ask for more.
constexpr int kShownLogs = 200;

// An entry without a time gives an empty text, so no made-up date is shown for it.
std::string whenText(std::optional<std::int64_t> createdAtMillis) {
  if (!createdAtMillis) return "";
  auto at = platform::DateTime::fromMillisecondsSinceEpoch(*createdAtMillis);
  return platform::formatDate(at, "yMMMd") + " " + platform::formatDate(at, "jm");
}

class SyncLogsPageState final : public platform::ConsumerState<SyncLogsPage> {
 public:
  void initState() override { detach(load(this)); }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto& scheme = theme::themeOf(context).colorScheme;
    Node body;
    // Every read, a refresh too, shows the spinner alone.
    if (logs_.isLoading()) {
      body = Center(CircularProgress());
    } else if (shownLogs().empty()) {
      // Only the filled list can be pulled to refresh; from here, "Sync now" in the app bar is the
      // way to read again.
      body = make<widgets::EmptyStateWidget>(
          widgets::EmptyStateWidgetProps{.icon = "cloud_done",
                                         .title = "No sync issues",
                                         .message = "Recent sync activity and errors will appear here."});
    } else {
      body = Refresh(
          {.onRefresh = [this] { return load(this); }},
          ListBuilder({.itemCount = static_cast<int>(shownLogs().size()),
                       .itemBuilder =
                           [this, scheme](BuildContext&, int i) {
                             // Read from logs_ when the item is built. The index fits because
                             // itemCount comes from the same list, and load swaps the list inside
                             // setState, which rebuilds both.
                             const auto& r = shownLogs()[static_cast<size_t>(i)];
                             const bool error = r.isError();
                             std::string subtitle = whenText(r.createdAtMillis);
                             const std::string& message = r.errorMessage;
                             // The message goes on a second line, and maxLines below is raised
                             // from 1 to 2 to make room for it.
                             if (!message.empty()) subtitle += "\n" + message;
                             return ListTile({.leading = Icon(error ? "error" : "check_circle",
                                                              {.color = error ? scheme.error : scheme.primary}),
                                              .title = Text(r.entityType + " · " + r.action),
                                              .subtitle = Text(subtitle, {.maxLines = message.empty() ? 1 : 2})});
                           },
                       .separatorBuilder = [](BuildContext&, int) { return Divider({.thickness = 0.5}); }}));
    }
    return Scaffold(
        {.appBar = AppBar({.titleText = "Sync history",
                           .actions = {IconButton(
                               {.action = [this] { return syncNow(this); }, .icon = "sync", .tooltip = "Sync now"})}}),
         .body = std::move(body)});
  }

 private:
  static Task<void> load(SyncLogsPageState* self) {
    self->setState([&] { self->logs_ = self->logs_.asReloading(); });
    // Stays empty when the read throws, which tells a failure from a successful read of zero
    // entries; the latter does replace the old list.
    std::optional<Logs> rows;
    try {
      auto read = self->ref().read(syncServiceProvider)->recentSyncLogs(kShownLogs);
      rows = co_await read;
    } catch (...) {
    }
    // A failed read keeps the last list (or the empty state).
    self->setState(
        [&] { self->logs_ = platform::AsyncValue<Logs>::data(rows ? std::move(*rows) : self->shownLogs()); });
  }

  // Runs a full pass and reads the log again only if it succeeded.
  static Task<void> syncNow(SyncLogsPageState* self) {
    auto service = self->ref().read(syncServiceProvider);
    try {
      auto pass = service->syncAll(SyncScope::full);
      co_await pass;
    } catch (...) {
      co_return;  // a failed pass leaves the list as it is
    }
    // Awaited, so the button's action lasts until the new entries are in place.
    auto reload = load(self);
    co_await reload;
  }

  // The page has no error view: a failed read shows what was there.
  const Logs& shownLogs() const {
    // Static, so that the returned reference stays valid when there is no value.
    static const Logs none;
    return logs_.hasValue() ? *logs_.value() : none;
  }

  // Starts as loading, so the first build shows the spinner and not "No sync issues".
  platform::AsyncValue<Logs> logs_ = platform::AsyncValue<Logs>::loading();
};

}  // namespace

std::unique_ptr<StateBase> SyncLogsPage::createState() const { return std::make_unique<SyncLogsPageState>(); }

}  // namespace hub::sync
