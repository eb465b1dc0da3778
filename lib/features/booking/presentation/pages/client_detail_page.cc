/*
 * Loads one client with its orders, activities and chat room, and offers the actions that change
 * them. load gathers everything into a Loaded value and publishes it through loaded_, from which
 * build draws either the loading and error view or the full content. The actions open a dialog,
 * sheet or page, wait for its result and call load again when something may have changed, so the
 * screen is refreshed from the services rather than patched in place. Deleting the client is the
 * exception: it leaves for the clients list.
 */
#include "features/booking/presentation/pages/client_detail_page.h"

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "features/booking/data/client_record.h"
#include "features/booking/data/farmer_client_service.h"
#include "features/booking/locations/booking_locations.h"
#include "features/booking/presentation/widgets/client_tile.h"
#include "features/booking/presentation/widgets/confirm_delete_dialog.h"
#include "features/booking/presentation/widgets/edit_activity_dialog.h"
#include "features/chat/locations/chat_locations.h"
#include "features/crm/data/crm_service.h"
#include "features/crm_leads/presentation/sheets/activity_form_sheet.h"
#include "features/crm_leads/presentation/widgets/contact_action_bar.h"
#include "features/marketplace/data/marketplace_paths.h"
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

constexpr Color kActivityTeal = 0xFF00897B;
constexpr Color kOrderOrange = 0xFFFF7A00;

// Turns an empty string into no value, which is how the contact bar, the activity sheet and the
// detail rows are told that a field is missing. A string of spaces still counts as a value.
std::optional<std::string> nonEmpty(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

// What one run of load produced. An empty list, or no chat room, can mean that there is none or
// that its request failed; content leaves the section out in both cases.
struct Loaded {
  ClientRecord client;
  std::vector<ClientOrder> orders;
  std::vector<ClientActivity> activities;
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
    // Goes back to loading on a reload too, so the content drawn from the previous record gives
    // way to the loading view until the new result is complete.
    setState([&] { loaded_ = Value::loading(); });
    auto service = ref().read(farmerClientServiceProvider);
    auto crm = ref().read(crm::crmServiceProvider);
    // Filled locally across the awaits and published once at the end, so build cannot see a client
    // whose orders or activities are still on their way.
    Loaded next;
    try {
      auto getting = service->getClient(id());
      next.client = ClientRecord::fromJson(co_await getting);
    } catch (const Cancelled&) {
      // Cancellation has to be caught ahead of the general handler and passed on. Otherwise it
      // would be shown as a load error, or, in the optional requests below, swallowed while the
      // load carried on.
      throw;
    } catch (...) {
      setState([&] { loaded_ = Value::error(std::current_exception()); });
      co_return;
    }
    // Each optional request has its own try block, so a failure in one does not stop the next. If
    // the orders fail, next.orders keeps its empty default and the activities are still asked for.
    try {
      auto listing = service->getClientOrders(id());
      next.orders = recordsOf<ClientOrder>(co_await listing);
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
    }
    try {
      auto listing = crm->listClientActivities(id());
      next.activities = recordsOf<ClientActivity>(co_await listing);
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

  // Waits for the pushed page before loading, so an edit made there shows on return. It reloads
  // whatever the outcome was, since the result of the push is not looked at.
  Task<void> openThenLoad(std::string location) {
    auto pushing = platform::Router::of(context()).pushAny(std::move(location));
    co_await pushing;
    co_await load();
  }

  // Takes the client by value because the coroutine is suspended while the sheet is open, and a
  // load in that time would replace the record held in loaded_.
  Task<void> logActivity(ClientRecord client) {
    auto asking =
        crm_leads::showActivityFormSheet(context(), nonEmpty(client.email), nonEmpty(client.phone), {.clientId = id()});
    if ((co_await asking).value_or(false)) co_await load();
  }

  Task<void> editActivity(ClientActivity activity, std::int64_t activityId) {
    auto crm = ref().read(crm::crmServiceProvider);
    // The id and the service are copied into the save function, so it needs nothing from this
    // state when the dialog runs it.
    const std::int64_t clientId = id();
    auto asking = showEditActivityDialog(
        context(), activity.summary, [crm, clientId, activityId](std::string summary) -> Task<void> {
          auto updating = crm->updateClientActivity(clientId, activityId, activitySummaryUpdate(std::move(summary)));
          co_await updating;
        });
    // A dialog that closes without a result counts as no change, and the reload is skipped.
    if ((co_await asking).value_or(false)) co_await load();
  }

  // A confirm dialog whose "Delete" runs `remove`; true when it ran.
  Task<bool> confirmDelete(std::string title, std::string text, std::function<Task<void>()> remove) {
    bool done = false;
    try {
      auto asking = confirmDeleteDialog(context(), std::move(title), std::move(text), std::move(remove));
      done = co_await asking;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      // An error that comes out of the dialog ends here as a message and a false result, so
      // callers need no error handling of their own and do not reload or leave the page after a
      // failed delete.
      message("Error: " + formatApiError(std::current_exception()));
      co_return false;
    }
    co_return done;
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
    // Both a declined dialog and a failed delete stop here, leaving the page on the client it
    // shows.
    if (!co_await asking) co_return;
    message("Client deleted");
    // There is no load here, unlike after the other actions: the record is gone, and asking for it
    // again could not refresh the page.
    platform::Router::of(context()).go("/booking/clients");
  }

  Task<void> activityMenu(ClientActivity activity, std::int64_t activityId) {
    // The sheet closes with 0 for "Edit" and 1 for "Delete". The handlers pop through the context
    // given to the builder, so it is the sheet that closes and not the page beneath it.
    auto choosing = showModalBottomSheet<int>(context(), [](BuildContext& c) {
      return Column(
          {.size = MainAxisSize::Min},
          {ListTile({.leading = Icon("edit"), .title = Text("Edit"), .onTap = [&c] { Navigator::of(c).pop(0); }}),
           ListTile({.leading = Icon("delete"), .title = Text("Delete"), .onTap = [&c] { Navigator::of(c).pop(1); }})});
    });
    // The sheet has finished before either dialog opens. A result that is neither 0 nor 1, such as
    // a dismissal, matches no branch and nothing happens.
    const auto chosen = co_await choosing;
    if (chosen == 0) co_await editActivity(std::move(activity), activityId);
    if (chosen == 1) co_await deleteActivity(activityId);
  }

  Node activityCard(const ClientActivity& activity) {
    Node card = make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
        .title = activity.summary, .icon = "chat_bubble", .color = kActivityTeal, .subtitle = activity.subtitle()});
    // Updates and deletes address an activity by its id, so a card without one is shown plain,
    // with no menu.
    if (!activity.id) return card;
    // Holds copies of the activity and its id, because the gesture can fire long after the
    // reference passed to this method was used.
    const auto menu = [this, activity, activityId = *activity.id] { detach(activityMenu(activity, activityId)); };
    return Gesture({.onLongPress = menu, .onSecondaryTap = [menu](Offset) { menu(); }}, std::move(card));
  }

  Node orderCard(const ClientOrder& order) {
    Callback onTap;
    // An order without an id leaves the callback empty, as there is no route to build for it.
    if (order.id) onTap = [this, orderId = *order.id] { open(marketplace::paths::orderRoute(orderId)); };
    return make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
        .title = order.title(),
        .icon = "shopping_bag",
        .color = kOrderOrange,
        .subtitle = order.subtitle(),
        .onTap = std::move(onTap),
        .badge = make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{
            .label = order.status, .color = widgets::CommerceStatusBadge::colorFor(order.status)})});
  }

  Node detailRows(const ClientRecord& client, const theme::ThemeDescription& t) {
    // Points at the client's own strings, so it must not outlive this call. The trailing
    // underscore keeps it from hiding the Row widget used in the loop.
    struct Row_ {
      const std::string* value;
      const char* label;
      const char* icon;
    };
    std::vector<Node> rows;
    for (const Row_& r : {Row_{&client.phone, "Phone", "phone"}, Row_{&client.email, "Email", "email"},
                          Row_{&client.address, "Address", "location_on"}, Row_{&client.notes, "Notes", "note"}}) {
      // Blank fields are skipped and the fixed order is kept: a client with just a phone and notes
      // gets two rows, Phone and then Notes.
      auto value = nonEmpty(*r.value);
      if (!value) continue;
      rows.push_back(
          Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 12},
              {Icon(r.icon, {.color = t.colorScheme.primary}),
               Expanded(Column(
                   {.crossAxis = CrossAxisAlignment::Start, .spacing = 2},
                   {Text(r.label, {.style = t.textTheme.bodySmall.merged({.color = t.colorScheme.onSurfaceVariant})}),
                    Text(*value)}))}));
    }
    // An empty node tells content to leave the card out, rather than draw a padded card with
    // nothing in it.
    if (rows.empty()) return Node();
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12}, std::move(rows)),
        .padding = EdgeInsets::all(16)});
  }

  Node content(const Loaded& loaded, const theme::ThemeDescription& t) {
    const ClientRecord& client = loaded.client;
    std::vector<Node> column{make<crm_leads::ContactActionBar>(nonEmpty(client.phone), nonEmpty(client.email))};
    if (loaded.chatRoom)
      column.push_back(OutlinedButton({.onPressed = [this, room = *loaded.chatRoom] { open(chat::roomLocation(room)); },
                                       .label = "Open chat",
                                       .icon = "chat"}));
    if (!client.tagNames.empty()) {
      std::vector<Node> chips;
      for (const auto& tag : client.tagNames) chips.push_back(Chip({.label = tag}));
      column.push_back(Wrap({.spacing = 6, .runSpacing = 6}, std::move(chips)));
    }
    if (Node rows = detailRows(client, t)) column.push_back(std::move(rows));
    if (client.convertedFromLead)
      column.push_back(Text("Converted from sales lead #" + *client.convertedFromLead,
                            {.style = t.textTheme.bodySmall.merged({.color = t.colorScheme.onSurfaceVariant})}));
    column.push_back(OutlinedButton({.onPressed = [this] { open(newBookingLocation(id())); },
                                     .label = "New booking for this client",
                                     .icon = "event"}));
    column.push_back(OutlinedButton({.onPressed = [this] { detach(openThenLoad(clientEditLocation(id()))); },
                                     .label = "Edit client",
                                     .icon = "edit"}));
    // The handler keeps its own copy of the client, so the sheet starts from the email and phone
    // that were on screen when the button was built.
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
    // An error wins even if a value is present. The builder passed for data returns an empty node
    // because this branch is entered only without a value or with an error; real content is drawn
    // below.
    if (!loaded_.hasValue() || loaded_.hasError())
      return Scaffold(
          {.appBar = AppBar({.titleText = "Client", .leading = std::move(back)}),
           .body = widgets::asyncValueView(
               loaded_,
               {.loadingMessage = "Loading…", .onRetry = [this] { detach(load()); }, .errorIcon = "error_outline"},
               [](const Loaded&) { return Node(); })});
    // Can be dereferenced because the branch above has returned for a state without a value.
    const Loaded& loaded = *loaded_.value();
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = loaded.client.shownName(),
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
