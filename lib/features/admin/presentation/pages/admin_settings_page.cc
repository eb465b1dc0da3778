/*
 * Lists platform configuration and custom settings, and lets an administrator change them. The
 * state holds the last loaded lists together with a loading flag and an error text, and loadAll()
 * is the one place that changes these after construction. Platform items are saved from a switch
 * or a dialog through savePlatformConfig, while custom settings are created, edited and deleted
 * through dialogs of their own. A successful change shows a message and then runs loadAll() again,
 * so the rows come from a new load and are not patched in place.
 */
#include "features/admin/presentation/pages/admin_settings_page.h"

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"
#include "features/admin/data/admin_settings_service.h"
#include "features/admin/locations/admin_locations.h"
#include "features/admin/presentation/widgets/console_send.h"
#include "features/admin/presentation/widgets/settings_dialogs.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/error_display_widget.h"
#include "shared/widgets/loading_widget.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::admin {
namespace {

using namespace engine;

// One save per item at a time: its switch, its row and its edit button (and
// the dialog they open) wait under the item's key until the answer.
std::string platformItemKey(const PlatformConfigItem& item) { return "admin/platform-config/" + item.keyText(); }

class AdminSettingsPageState final : public platform::ConsumerState<AdminSettingsPage> {
 public:
  void initState() override { detach(loadAll()); }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "System Settings",
              .leading = widgets::appBarBackButton(context, kAdminDashboardLocation),
              .actions =
                  {IconButton({.onPressed = [this] { platform::Router::of(this->context()).replace("/admin"); },
                               .icon = "home",
                               .tooltip = "Admin Home"}),
                   IconButton({.onPressed = [this] { detach(loadAll()); }, .icon = "refresh", .tooltip = "Refresh"}),
                   IconButton({.action = [this] { return create(); }, .icon = "add", .tooltip = "Create Setting"})}}),
         .body = body(context)});
  }

 private:
  // Looked up at each use and returned as a reference into what the provider holds, so callers use
  // it at once and do not store it.
  AdminSettingsService& service() { return *ref().read(adminSettingsServiceProvider); }
  void message(const std::string& text) { showFloatingMessage(context(), {.text = text}); }

  // Loading is tested before the error, and the error before the lists, so a reload replaces the
  // rows with the loading widget and a failed one with the error and its retry.
  Node body(BuildContext& context) {
    if (loading_) return make<widgets::LoadingWidget>(widgets::LoadingWidgetProps{.message = "Loading settings\u2026"});
    if (error_)
      return make<widgets::ErrorDisplayWidget>(
          widgets::ErrorDisplayWidgetProps{.message = *error_, .onRetry = [this] { detach(loadAll()); }});
    TextStyle heading = theme::themeOf(context).textTheme.titleMedium;
    heading.fontWeight = 700;
    std::vector<Node> rows{Text("Platform configuration", {.style = heading})};
    for (const PlatformConfigItem& item : lists_.platform) rows.push_back(platformTile(item));
    rows.push_back(Padding(EdgeInsets::ltrb(0, 16, 0, 0), Text("Custom settings", {.style = heading})));
    if (lists_.custom.empty()) rows.push_back(Padding(EdgeInsets::all(16), Center(Text("No custom settings"))));
    for (const SystemSettingModel& setting : lists_.custom) rows.push_back(customCard(setting));
    return ListView(std::move(rows), EdgeInsets::all(16));
  }

  // A boolean item gets a switch and other items an edit button, but tapping the row opens the
  // dialog for both kinds. The handlers capture the item by value, since loadAll() may replace
  // lists_ while they are still in use.
  Node platformTile(const PlatformConfigItem& item) {
    const std::string key = platformItemKey(item);
    Node trailing;
    // The switch saves directly, without a dialog, sending its new position as the text "true" or
    // "false". Its value is the loaded item's, which the reload after a successful save brings up
    // to date.
    if (item.isBoolean) {
      trailing = Switch({.value = item.on,
                         .action = [this, item](bool on) { return savePlatformConfig(item, on ? "true" : "false"); },
                         .actionKey = key,
                         .semantics = {.label = item.keyText()}});
    } else {
      trailing = IconButton({.action = [this, item] { return editPlatformItem(item); },
                             .icon = "edit",
                             .actionKey = key,
                             .tooltip = "Edit " + item.keyText()});
    }
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = ListTile({.title = Text(item.keyText()),
                           .subtitle = item.description.empty() ? Node{} : Text(item.description),
                           .trailing = std::move(trailing),
                           .action = [this, item] { return editPlatformItem(item); },
                           .actionKey = key}),
        .margin = EdgeInsets::ltrb(0, 8, 0, 0)});
  }

  // Puts the details into one text with a line for each. A setting without a value or description
  // reads "Value: N/A" and then its type; the description line is added only when there is one.
  Node customCard(const SystemSettingModel& setting) {
    std::string lines = "Value: " + setting.value.value_or("N/A") + "\nType: " + setting.valueType;
    if (setting.description) lines += "\nDescription: " + *setting.description;
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child =
            ListTile({.title = Text(setting.key),
                      .subtitle = Text(lines),
                      .trailing = MenuButton({.items = {{.label = "Edit", .icon = "edit"},
                                                        {.label = "Delete", .icon = "delete", .destructive = true}},
                                              .action = [this, setting](int index) -> Task<void> {
                                                // The index is the position in the items list above,
                                                // where 0 is Edit and the remaining entry is Delete.
                                                // Adding or reordering entries means changing this
                                                // test too.
                                                return index == 0 ? edit(setting) : deleteSetting(setting.id);
                                              },
                                              .tooltip = "Setting actions"})}),
        .margin = EdgeInsets::ltrb(0, 8, 0, 0)});
  }

  // Fetches both lists at once and moves the page through loading to either rows or an error. The
  // outcome is gathered in locals first, so that one setState applies it as a whole.
  Task<void> loadAll() {
    setState([this] {
      loading_ = true;
      error_.reset();
    });
    std::optional<AdminSettingsLists> lists;
    std::optional<std::string> failure;
    try {
      auto loading = service().loadAll();
      lists = co_await loading;
    } catch (const Cancelled&) {
      // Leaves without reaching the setState below, so a cancelled load does not touch the page's
      // state.
      throw;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    // error_ is assigned even when there was no failure, which leaves it empty. lists_ is replaced
    // only by a successful load; after a failure the earlier lists remain stored while body()
    // shows the error.
    setState([&] {
      loading_ = false;
      error_ = std::move(failure);
      if (lists) lists_ = std::move(*lists);
    });
  }

  // Takes the item by value because the coroutine goes on after its caller's copy may be gone. It
  // waits for the save as well, so the action that opened the dialog lasts until the save and
  // reload are over.
  Task<void> editPlatformItem(PlatformConfigItem item) {
    auto asking = showPlatformItemDialog(context(), item);
    std::optional<std::string> value = co_await asking;
    // No value means the dialog gave no answer. An empty text would still be a value and would be
    // sent.
    if (!value) co_return;
    auto saving = savePlatformConfig(std::move(item), std::move(*value));
    co_await saving;
  }

  // Shared by the switch, which calls it directly, and editPlatformItem, which calls it with the
  // dialog's answer. The request uses item.key, while the message uses keyText().
  Task<void> savePlatformConfig(PlatformConfigItem item, std::string value) {
    const std::string key = item.keyText();
    auto sending = sendReported(*this, service().savePlatformConfig(item.key, std::move(value)), "");
    const bool saved = co_await sending;
    // On failure the method stops here: no "Updated" message and no reload, so the rows stay as
    // they were.
    if (!saved) co_return;
    message("Updated " + key);
    auto reloading = loadAll();
    co_await reloading;
  }

  // The dialog receives the request as a callback taking the draft, unlike savePlatformConfig,
  // where the dialog has closed before the request is made. A false answer ends the method with
  // the lists unchanged.
  Task<void> create() {
    auto asking = showCreateSettingDialog(
        context(), [this](SystemSettingDraft draft) { return service().createSetting(std::move(draft)); });
    if (!co_await asking) co_return;
    message("Setting created successfully");
    auto reloading = loadAll();
    co_await reloading;
  }

  // The id and key are copied out before the setting is moved into the dialog, because the
  // callback needs them afterwards. The update therefore names the setting as it was opened,
  // whatever the draft contains.
  Task<void> edit(SystemSettingModel setting) {
    const std::int64_t id = setting.id;
    const std::string key = setting.key;
    auto asking = showEditSettingDialog(context(), std::move(setting), [this, id, key](SystemSettingDraft draft) {
      return service().updateSetting(id, key, std::move(draft));
    });
    if (!co_await asking) co_return;
    message("Setting updated successfully");
    auto reloading = loadAll();
    co_await reloading;
  }

  // Needs just the id, which the menu handler took from its own copy of the setting. The dialog
  // here only confirms; the request follows once it has closed, and a failure skips both the
  // message and the reload.
  Task<void> deleteSetting(std::int64_t id) {
    auto asking = showDeleteSettingDialog(context());
    if (!co_await asking) co_return;
    auto sending = sendReported(*this, service().deleteSetting(id));
    if (!co_await sending) co_return;
    message("Setting deleted successfully");
    auto reloading = loadAll();
    co_await reloading;
  }

  // Starts as true so that the state begins in the loading phase, before a load has provided lists
  // to show.
  bool loading_ = true;
  std::optional<std::string> error_;
  // Empty until the first successful load. body() builds its rows from here, so a change to a
  // setting shows once loadAll() has replaced it.
  AdminSettingsLists lists_;
};

}  // namespace

std::unique_ptr<StateBase> AdminSettingsPage::createState() const { return std::make_unique<AdminSettingsPageState>(); }

}  // namespace hub::admin
