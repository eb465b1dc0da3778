#include "features/sync/presentation/pages/conflict_resolution_page.h"

#include "core/offline/conflict_resolution.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "features/sync/data/conflict_service.h"
#include "platform/json/json_values.h"
#include "platform/state/ui/consumer.h"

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

class ConflictResolutionPageState final : public platform::ConsumerState<ConflictResolutionPage> {
 public:
  void initState() override { detach(load(this)); }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto& scheme = theme::themeOf(context).colorScheme;
    Node body;
    if (loading_) {
      body = Center(CircularProgress());
    } else if (!conflicts_.empty()) {
      std::vector<Node> tiles;
      for (const auto& c : conflicts_)
        tiles.push_back(ListTile({.leading = Icon("warning_amber"),
                                  .title = Text(c.title.empty() ? c.id : c.title),
                                  .subtitle = Text(c.table),
                                  .onTap = [this, c] { detach(open(this, c.table, c.id)); }}));
      body = ListView(std::move(tiles));
    } else if (error_) {
      body = Center(Column({.mainAxis = MainAxisAlignment::Center},
                           {Icon("error_outline", {.size = 64, .color = scheme.error}), SizedBox(std::nullopt, 16),
                            Text(*error_, {.align = TextAlign::Center})}));
    } else {
      body = ScrollView(
          {.padding = EdgeInsets::all(16)},
          Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12},
                 {Box({.padding = EdgeInsets::all(12),
                       .color = Color(0xFFFF7A00).withOpacity(0.12),
                       .radius = BorderRadius::all(12)},
                      Row({.spacing = 12}, {Icon("warning_amber", {.color = Color(0xFFFF7A00)}),
                                            Expanded(Text("This record was modified both locally and on the server. "
                                                          "Choose which version to keep."))})),
                  Text("Local Version", {.style = heading()}), card(local_),
                  Text("Server Version", {.style = heading()}), card(server_),
                  Row({.spacing = 12},
                      {Expanded(OutlinedButton(
                           {.onPressed = [this] { choose(true); }, .label = "Keep Local", .icon = "phone_android"})),
                       Expanded(FilledButton({.onPressed = [this] { choose(false); },
                                              .label = "Use Server",
                                              .icon = "cloud",
                                              .style = {.background = Color(0xFFFF7A00)}}))})}));
    }
    return Scaffold({.appBar = AppBar({.titleText = "Resolve Conflict"}), .body = std::move(body)});
  }

 private:
  static TextStyle heading() {
    TextStyle s;
    s.fontSize = 16;
    s.fontWeight = 600;
    return s;
  }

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

  void choose(bool keepLocal) { detach(resolve(this, keepLocal)); }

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
      if (conflicts.empty()) {
        auto reading = service->conflictRow(w.entityType, w.entityId);
        row = co_await reading;
        if (!row) error = kNotFound;
      }
    } catch (const std::exception& e) {
      error = e.what();
    }
    self->setState([&] {
      self->loading_ = false;
      self->error_ = error;
      self->conflicts_ = std::move(conflicts);
      self->table_ = w.entityType;
      self->id_ = w.entityId;
      if (row) {
        self->local_ = *row;
        self->server_ = serverVersionOf(row->value("conflict_data", json()));
      }
    });
  }

  static Task<void> open(ConflictResolutionPageState* self, std::string table, std::string id) {
    std::optional<json> row;
    try {
      auto service = self->ref().read(conflictServiceProvider);
      auto reading = service->conflictRow(table, id);
      row = co_await reading;
    } catch (...) {
    }
    self->setState([&] {
      self->conflicts_.clear();
      self->table_ = table;
      self->id_ = id;
      if (!row) {
        self->error_ = kNotFound;
        return;
      }
      self->local_ = *row;
      self->server_ = serverVersionOf(row->value("conflict_data", json()));
    });
  }

  static Task<void> resolve(ConflictResolutionPageState* self, bool keepLocal) {
    std::optional<std::string> failure;
    try {
      auto service = self->ref().read(conflictServiceProvider);
      if (keepLocal) {
        auto write = service->keepLocal(self->table_, self->id_);
        co_await write;
      } else {
        auto write = service->useServer(self->table_, self->id_, self->server_);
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

  bool loading_ = true;
  std::optional<std::string> error_;
  std::vector<ConflictRow> conflicts_;
  std::string table_, id_;
  std::optional<json> local_, server_;
};

}  // namespace

std::unique_ptr<StateBase> ConflictResolutionPage::createState() const {
  return std::make_unique<ConflictResolutionPageState>();
}

}  // namespace hub::sync
