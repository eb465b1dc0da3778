/*
 * Lets the user settle a row that was changed both locally and on the server. load fills view_
 * with either the list of conflicts or one row's two versions, open goes from the list to one row,
 * and resolve writes the chosen version and leaves the page. table_ and id_ are set in the same
 * setState as view_, so resolve acts on the row whose versions are on screen. A missing row or a
 * failed read becomes an error held in view_.
 */
#include "features/sync/presentation/pages/conflict_resolution_page.h"

#include <stdexcept>

#include "core/offline/conflict_resolution.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "features/sync/data/conflict_service.h"
#include "platform/json/json_values.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/async_value_view.h"

namespace hub::sync {

using namespace engine;
using namespace hub::offline;
using nlohmann::json;

namespace {

constexpr const char* kNotFound = "Conflict data not found";

std::string valueText(const json& v) {
  if (v.is_null()) return "N/A";
  return platform::textAsReceived(v);
}

// What the page shows once loaded: the conflicts to choose from, or one
// row's two versions.
struct ConflictView {
  // Decides what is drawn: when it is not empty the list is shown and the two versions are not
  // looked at.
  std::vector<ConflictRow> conflicts;
  // Either may be absent, and card then prints a line saying so.
  std::optional<json> local, server;
};
using Shown = platform::AsyncValue<ConflictView>;

// AsyncValue carries errors as exception pointers, so a plain text is wrapped in an exception to
// be shown by the same error view.
Shown failed(const std::string& why) { return Shown::error(std::make_exception_ptr(std::runtime_error(why))); }

class ConflictResolutionPageState final : public platform::ConsumerState<ConflictResolutionPage> {
 public:
  void initState() override { detach(load(this)); }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    // The page's loading view is the bare spinner.
    Node body = view_.isLoading() ? Center(CircularProgress())
                                  : widgets::asyncValueView(
                                        view_, {.errorText = [this](std::exception_ptr) { return view_.errorText(); }},
                                        [&](const ConflictView& view) {
                                          // An empty list here means a row was found, because load
                                          // and open store an error when there is neither a list
                                          // nor a row.
                                          return view.conflicts.empty() ? versions(view) : list(view.conflicts);
                                        });
    return Scaffold({.appBar = AppBar({.titleText = "Resolve Conflict"}), .body = std::move(body)});
  }

 private:
  Node list(const std::vector<ConflictRow>& conflicts) {
    std::vector<Node> tiles;
    // Each tile captures its own copy of the conflict, since open replaces the view that owns this
    // list. A conflict without a title shows its id instead.
    for (const auto& c : conflicts)
      tiles.push_back(ListTile({.leading = Icon("warning_amber"),
                                .title = Text(c.title.empty() ? c.id : c.title),
                                .subtitle = Text(c.table),
                                .onTap = [this, c] { detach(open(this, c.table, c.id)); }}));
    return ListView(std::move(tiles));
  }

  Node versions(const ConflictView& view) {
    return ScrollView(
        {.padding = EdgeInsets::all(16)},
        Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12},
               {Box({.padding = EdgeInsets::all(12),
                     .color = Color(0xFFFF7A00).withOpacity(0.12),
                     .radius = BorderRadius::all(12)},
                    Row({.spacing = 12}, {Icon("warning_amber", {.color = Color(0xFFFF7A00)}),
                                          Expanded(Text("This record was modified both locally and on the server. "
                                                        "Choose which version to keep."))})),
                Text("Local Version", {.style = heading()}), card(view.local),
                Text("Server Version", {.style = heading()}), card(view.server),
                Row({.spacing = 12}, {Expanded(OutlinedButton({.action = [this] { return resolve(this, true); },
                                                               .label = "Keep Local",
                                                               .icon = "phone_android",
                                                               .actionKey = kResolveKey})),
                                      Expanded(FilledButton({.action = [this] { return resolve(this, false); },
                                                             .label = "Use Server",
                                                             .icon = "cloud",
                                                             .actionKey = kResolveKey,
                                                             .style = {.background = Color(0xFFFF7A00)}}))})}));
  }

  static TextStyle heading() {
    TextStyle s;
    s.fontSize = 16;
    s.fontWeight = 600;
    return s;
  }

  // Prints one version as rows of key and value, leaving out the keys isHiddenConflictKey names.
  // The fixed width of 120 for the key lines the values up in a column.
  static Node card(const std::optional<json>& version) {
    std::vector<Node> lines;
    if (!version) {
      lines.push_back(Text("No data available"));
    } else {
      for (const auto& [key, value] : version->items()) {
        if (isHiddenConflictKey(key)) continue;
        lines.push_back(
            Row({}, {SizedBox(120, std::nullopt, Text(formatConflictKey(key))), Expanded(Text(valueText(value)))}));
      }
    }
    return Box({.padding = EdgeInsets::all(12),
                .border = BorderSide{.color = Color(0x33888888), .width = 1},
                .radius = BorderRadius::all(12)},
               Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 6}, std::move(lines)));
  }

  // Keep Local and Use Server are one choice: both wait while either runs.
  static constexpr const char* kResolveKey = "conflict/resolve";

  // Collects the outcome in locals and applies it in one setState at the end, so the page goes
  // from the spinner straight to a list, a row or an error.
  static Task<void> load(ConflictResolutionPageState* self) {
    const auto& w = self->widget();
    std::optional<std::string> error;
    std::optional<json> row;
    std::vector<ConflictRow> conflicts;
    try {
      auto service = self->ref().read(conflictServiceProvider);
      if (w.entityId.empty()) {
        // From the settings page, which has no row at hand: list them.
        auto listing = service->conflicts();
        conflicts = co_await listing;
      }
      // Also true when the page was opened without an id and nothing is in conflict. The lookup
      // then runs with the empty id, and finding no row gives the "not found" text, not an empty
      // list.
      if (conflicts.empty()) {
        auto reading = service->conflictRow(w.entityType, w.entityId);
        row = co_await reading;
        if (!row) error = kNotFound;
      }
    } catch (const std::exception& e) {
      error = e.what();
    }
    self->setState([&] {
      self->table_ = w.entityType;
      self->id_ = w.entityId;
      if (error) {
        self->view_ = failed(*error);
        return;
      }
      ConflictView view{.conflicts = std::move(conflicts)};
      if (row) {
        view.local = *row;
        // value falls back to a null json when the row has no "conflict_data" key, so
        // serverVersionOf gets a json in either case.
        view.server = serverVersionOf(row->value("conflict_data", json()));
      }
      self->view_ = Shown::data(std::move(view));
    });
  }

  // Takes table and id by value, so the coroutine keeps its own copies across the await. A read
  // that throws leaves row empty and ends in the same "not found" error as a missing row.
  static Task<void> open(ConflictResolutionPageState* self, std::string table, std::string id) {
    std::optional<json> row;
    try {
      auto service = self->ref().read(conflictServiceProvider);
      auto reading = service->conflictRow(table, id);
      row = co_await reading;
    } catch (...) {
    }
    self->setState([&] {
      self->table_ = table;
      self->id_ = id;
      // The conflicts member is left empty on purpose: that is what makes build draw the versions
      // and no longer the list.
      self->view_ = row ? Shown::data({.local = *row, .server = serverVersionOf(row->value("conflict_data", json()))})
                        : failed(kNotFound);
    });
  }

  // Writes the choice for table_ and id_. A failure shows its text and keeps the page open, so the
  // user can choose again; success shows a message and pops the page.
  static Task<void> resolve(ConflictResolutionPageState* self, bool keepLocal) {
    std::optional<std::string> failure;
    try {
      auto service = self->ref().read(conflictServiceProvider);
      if (keepLocal) {
        auto write = service->keepLocal(self->table_, self->id_);
        co_await write;
      } else {
        // Hands over the server version held in view_, which is the one the user saw, without
        // reading the row again.
        auto write = service->useServer(self->table_, self->id_, self->serverVersion());
        co_await write;
      }
    } catch (const std::exception& e) {
      failure = e.what();
    }
    auto& context = self->context();
    if (failure) {
      theme::AppTheme::showErrorSnackBar(context, "Error resolving conflict: " + *failure);
      co_return;
    }
    theme::AppTheme::showSuccessSnackBar(
        context, keepLocal ? "Using local version. Will sync when online." : "Using server version.");
    Navigator::of(context).pop();
  }

  // Gives nothing while the view is loading or holds an error, and also when the row came without
  // a server version.
  std::optional<json> serverVersion() const { return view_.hasValue() ? view_.value()->server : std::nullopt; }

  Shown view_ = Shown::loading();
  // The row that resolve writes. While the list is shown id_ is empty, but the resolve buttons
  // appear only after open has set both.
  std::string table_, id_;
};

}  // namespace

std::unique_ptr<StateBase> ConflictResolutionPage::createState() const {
  return std::make_unique<ConflictResolutionPageState>();
}

}  // namespace hub::sync
