#include "features/booking/presentation/pages/client_detail_page.h"

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "features/booking/data/client_record_text.h"
#include "features/booking/data/farmer_client_service.h"
#include "features/booking/locations/booking_locations.h"
#include "features/booking/presentation/widgets/client_tile.h"
#include "features/booking/presentation/widgets/edit_activity_dialog.h"
#include "features/chat/locations/chat_locations.h"
#include "features/crm/data/crm_service.h"
#include "features/crm_leads/presentation/sheets/activity_form_sheet.h"
#include "features/crm_leads/presentation/widgets/contact_action_bar.h"
#include "features/crm_leads/presentation/widgets/crm_confirm_dialog.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "platform/intl/date_format.h"
#include "platform/json/json_fields.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_status_badge.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::booking {
namespace {

using namespace engine;
using nlohmann::json;

constexpr Color kActivityTeal = 0xFF00897B;
constexpr Color kOrderOrange = 0xFFFF7A00;

std::optional<std::string> nonEmpty(const json& record, const char* key) {
  std::string text = recordText(record, key);
  if (text.empty()) return std::nullopt;
  return text;
}

// The activity's type, and when it happened in local time when that reads.
std::string activitySubtitle(const json& activity) {
  std::string line = nonEmpty(activity, "activity_type").value_or("note");
  if (auto text = platform::optionalText(activity, "occurred_at"))
    if (auto at = platform::DateTime::parseIso(*text)) {
      const auto local = at->toLocal();
      line += " · " + platform::formatDate(local, "MMMd") + " " + platform::formatDate(local, "jm");
    }
  return line;
}

struct Loaded {
  json client;
  std::vector<json> orders;
  std::vector<json> activities;
  std::optional<std::int64_t> chatRoom;
};

class ClientDetailPageState final : public platform::ConsumerState<ClientDetailPage> {
 public:
  void initState() override { detach(load()); }

 private:
  using Value = platform::AsyncValue<Loaded>;
  std::int64_t id() const { return widget().clientId; }

  // Only the record is needed; the orders, activities and chat room are
  // left out when they cannot be read.
  Task<void> load() {
    setState([&] { loaded_ = Value::loading(); });
    auto service = ref().read(farmerClientServiceProvider);
    auto crm = ref().read(crm::crmServiceProvider);
    Loaded next;
    try {
      auto getting = service->getClient(id());
      next.client = co_await getting;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      setState([&] { loaded_ = Value::error(std::current_exception()); });
      co_return;
    }
    try {
      auto listing = service->getClientOrders(id());
      next.orders = co_await listing;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
    }
    try {
      auto listing = crm->listClientActivities(id());
      next.activities = co_await listing;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
    }
    try {
      auto asking = crm->getClientChatRoom(id());
      next.chatRoom = co_await asking;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
    }
    setState([&] { loaded_ = Value::data(std::move(next)); });
  }

  void message(std::string text) { showFloatingMessage(context(), {.text = std::move(text)}); }
  void open(std::string location) { detach(platform::Router::of(context()).pushAny(std::move(location))); }

  Task<void> openThenLoad(std::string location) {
    auto pushing = platform::Router::of(context()).pushAny(std::move(location));
    co_await pushing;
    co_await load();
  }

  Task<void> logActivity(json client) {
    auto asking = crm_leads::showActivityFormSheet(context(), platform::optionalText(client, "contact_email"),
                                                   platform::optionalText(client, "contact_phone"), {.clientId = id()});
    if ((co_await asking).value_or(false)) co_await load();
  }

  Task<void> editActivity(json activity, std::int64_t activityId) {
    auto crm = ref().read(crm::crmServiceProvider);
    const std::int64_t clientId = id();
    auto asking = showEditActivityDialog(
        context(), recordText(activity, "summary"), [crm, clientId, activityId](std::string summary) -> Task<void> {
          json body = json::object();
          body["summary"] = std::move(summary);
          auto updating = crm->updateClientActivity(clientId, activityId, std::move(body));
          co_await updating;
        });
    if ((co_await asking).value_or(false)) co_await load();
  }

  // A confirm dialog whose "Delete" runs `remove`; true when it ran.
  Task<bool> confirmDelete(std::string title, std::string text, std::function<Task<void>()> remove) {
    std::optional<json> done;
    try {
      auto asking = crm_leads::showCrmConfirmDialog(context(), {.title = std::move(title),
                                                                .message = std::move(text),
                                                                .confirmLabel = "Delete",
                                                                .destructive = true,
                                                                .action = [remove]() -> Task<json> {
                                                                  auto removing = remove();
                                                                  co_await removing;
                                                                  co_return json(true);
                                                                }});
      done = co_await asking;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      message("Error: " + formatApiError(std::current_exception()));
      co_return false;
    }
    co_return done.has_value();
  }

  Task<void> deleteActivity(std::int64_t activityId) {
    auto crm = ref().read(crm::crmServiceProvider);
    const std::int64_t clientId = id();
    auto asking =
        confirmDelete("Delete activity?", "This removes the activity from the timeline.",
                      [crm, clientId, activityId]() { return crm->deleteClientActivity(clientId, activityId); });
    if (co_await asking) co_await load();
  }

  Task<void> deleteClient() {
    auto service = ref().read(farmerClientServiceProvider);
    const std::int64_t clientId = id();
    auto asking =
        confirmDelete("Delete client?", "This will also delete all bookings for this client. This cannot be undone.",
                      [service, clientId]() { return service->deleteClient(clientId); });
    if (!co_await asking) co_return;
    message("Client deleted");
    platform::Router::of(context()).go("/booking/clients");
  }

  Task<void> activityMenu(json activity, std::int64_t activityId) {
    auto choosing = showModalBottomSheet<int>(context(), [](BuildContext& c) {
      return Column(
          {.size = MainAxisSize::Min},
          {ListTile({.leading = Icon("edit"), .title = Text("Edit"), .onTap = [&c] { Navigator::of(c).pop(0); }}),
           ListTile({.leading = Icon("delete"), .title = Text("Delete"), .onTap = [&c] { Navigator::of(c).pop(1); }})});
    });
    const auto chosen = co_await choosing;
    if (chosen == 0) co_await editActivity(std::move(activity), activityId);
    if (chosen == 1) co_await deleteActivity(activityId);
  }

  Node activityCard(const json& activity) {
    Node card =
        make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{.title = recordText(activity, "summary"),
                                                                           .icon = "chat_bubble",
                                                                           .color = kActivityTeal,
                                                                           .subtitle = activitySubtitle(activity)});
    const auto activityId = platform::optionalInt(activity, "id");
    if (!activityId) return card;
    const auto menu = [this, activity, activityId = *activityId] { detach(activityMenu(activity, activityId)); };
    return Gesture({.onLongPress = menu, .onSecondaryTap = [menu](Offset) { menu(); }}, std::move(card));
  }

  Node orderCard(const json& order) {
    const std::string status = recordText(order, "status");
    Callback onTap;
    if (auto orderId = platform::optionalInt(order, "id"))
      onTap = [this, orderId = *orderId] { open(marketplace::paths::orderRoute(orderId)); };
    return make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
        .title = nonEmpty(order, "order_number").value_or("Order"),
        .icon = "shopping_bag",
        .color = kOrderOrange,
        .subtitle = recordText(order, "payment_status") + " · " + recordText(order, "total_amount") + " MWK",
        .onTap = std::move(onTap),
        .badge = make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{
            .label = status, .color = widgets::CommerceStatusBadge::colorFor(status)})});
  }

  Node detailRows(const json& client, const theme::ThemeDescription& t) {
    struct Row_ {
      const char* key;
      const char* label;
      const char* icon;
    };
    std::vector<Node> rows;
    for (const Row_& r : {Row_{"contact_phone", "Phone", "phone"}, Row_{"contact_email", "Email", "email"},
                          Row_{"address", "Address", "location_on"}, Row_{"notes", "Notes", "note"}}) {
      auto value = nonEmpty(client, r.key);
      if (!value) continue;
      rows.push_back(
          Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 12},
              {Icon(r.icon, {.color = t.colorScheme.primary}),
               Expanded(Column(
                   {.crossAxis = CrossAxisAlignment::Start, .spacing = 2},
                   {Text(r.label, {.style = t.textTheme.bodySmall.merged({.color = t.colorScheme.onSurfaceVariant})}),
                    Text(*value)}))}));
    }
    if (rows.empty()) return Node();
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12}, std::move(rows)),
        .padding = EdgeInsets::all(16)});
  }

  Node content(const Loaded& loaded, const theme::ThemeDescription& t) {
    const json& client = loaded.client;
    std::vector<Node> column{
        make<crm_leads::ContactActionBar>(nonEmpty(client, "contact_phone"), nonEmpty(client, "contact_email"))};
    if (loaded.chatRoom)
      column.push_back(OutlinedButton({.onPressed = [this, room = *loaded.chatRoom] { open(chat::roomLocation(room)); },
                                       .label = "Open chat",
                                       .icon = "chat"}));
    if (const json* tags = platform::member(client, "tags"); tags && tags->is_array() && !tags->empty()) {
      std::vector<Node> chips;
      for (const auto& tag : *tags) chips.push_back(Chip({.label = recordText(tag, "name")}));
      column.push_back(Wrap({.spacing = 6, .runSpacing = 6}, std::move(chips)));
    }
    if (Node rows = detailRows(client, t)) column.push_back(std::move(rows));
    if (const json* lead = platform::member(client, "converted_from_lead_id"); lead && !lead->is_null())
      column.push_back(Text("Converted from sales lead #" + platform::textAsReceived(*lead),
                            {.style = t.textTheme.bodySmall.merged({.color = t.colorScheme.onSurfaceVariant})}));
    column.push_back(OutlinedButton({.onPressed = [this] { open(newBookingLocation(id())); },
                                     .label = "New booking for this client",
                                     .icon = "event"}));
    column.push_back(OutlinedButton({.onPressed = [this] { detach(openThenLoad(clientEditLocation(id()))); },
                                     .label = "Edit client",
                                     .icon = "edit"}));
    column.push_back(OutlinedButton({.action = [this, client] { return logActivity(client); },
                                     .label = "Log sales activity",
                                     .icon = "add_comment"}));
    if (!loaded.activities.empty()) {
      column.push_back(Text("Sales activity", {.style = t.textTheme.titleMedium}));
      for (const auto& activity : loaded.activities) column.push_back(activityCard(activity));
    }
    if (!loaded.orders.empty()) {
      column.push_back(Text("Marketplace orders", {.style = t.textTheme.titleMedium}));
      for (const auto& order : loaded.orders) column.push_back(orderCard(order));
    }
    return ScrollView({.padding = EdgeInsets::all(16)},
                      Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12}, std::move(column)));
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto& t = theme::themeOf(context);
    Node back = widgets::appBarBackButton(context, "/booking/clients");
    if (!loaded_.hasValue() || loaded_.hasError())
      return Scaffold(
          {.appBar = AppBar({.titleText = "Client", .leading = std::move(back)}),
           .body = widgets::asyncValueView(
               loaded_,
               {.loadingMessage = "Loading…", .onRetry = [this] { detach(load()); }, .errorIcon = "error_outline"},
               [](const Loaded&) { return Node(); })});
    const Loaded& loaded = *loaded_.value();
    std::string name = recordText(loaded.client, "name");
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = name.empty() ? "Unnamed" : name,
              .leading = std::move(back),
              .actions = {IconButton({.onPressed = [this] { detach(openThenLoad(clientEditLocation(id()))); },
                                      .icon = "edit",
                                      .tooltip = "Edit"}),
                          IconButton(
                              {.action = [this] { return deleteClient(); }, .icon = "delete", .tooltip = "Delete"})}}),
         .body = content(loaded, t)});
  }

  Value loaded_ = Value::loading();
};

}  // namespace

std::unique_ptr<StateBase> ClientDetailPage::createState() const { return std::make_unique<ClientDetailPageState>(); }

}  // namespace hub::booking
