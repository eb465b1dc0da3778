#include "features/crm_leads/presentation/pages/lead_detail_page.h"

#include <cstdint>
#include <memory>

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "features/accounting/data/accounting_service.h"
#include "features/booking/data/farmer_client_service.h"
#include "features/booking/locations/booking_locations.h"
#include "features/chat/locations/chat_locations.h"
#include "features/crm/data/crm_service.h"
#include "features/crm/data/crm_stages.h"
#include "features/crm/presentation/widgets/crm_sync_badge.h"
#include "features/crm/presentation/widgets/lead_stage_badge.h"
#include "features/crm_leads/locations/lead_locations.h"
#include "features/crm_leads/presentation/sheets/activity_form_sheet.h"
#include "features/crm_leads/presentation/widgets/contact_action_bar.h"
#include "features/crm_leads/presentation/widgets/crm_confirm_dialog.h"
#include "features/crm_leads/presentation/widgets/mark_as_lost_dialog.h"
#include "features/invoicing/locations/invoice_locations.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "platform/intl/date_format.h"
#include "platform/intl/date_time.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_status_badge.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/responsive_container.h"
#include "shared/widgets/section_header.h"

namespace hub::crm_leads {

using crm::CrmLeadRef;
using crm::crmPipelineStagesProvider;
using crm::crmServiceProvider;
using crm::CrmStages;
using crm::CrmSyncBadge;
using crm::LeadStageBadge;

namespace {

// Converting, merging and deleting a lead: one at a time.
constexpr const char* kLeadAction = "crm/lead-action";

using namespace engine;
using nlohmann::json;

constexpr Color kDetailAmber = 0xFFF9A825;
constexpr Color kDetailIndigo = 0xFF5C6BC0;
constexpr std::size_t kMergeChoices = 20;

struct LeadShown {
  json lead;
  std::vector<json> activities;
  std::vector<json> quotes;
  std::vector<json> history;
};

// A member as the page shows it: text as is, numbers as written; none when
// absent or null.
std::optional<std::string> shownText(const json& record, const char* key) {
  const json* value = platform::member(record, key);
  if (!value || value->is_null()) return std::nullopt;
  return value->is_string() ? value->get<std::string>() : platform::textAsReceived(*value);
}

std::optional<platform::DateTime> localMoment(const json& record, const char* key) {
  auto text = platform::optionalText(record, key);
  if (!text) return std::nullopt;
  auto at = platform::DateTime::parseIso(*text);
  if (!at) return std::nullopt;
  return at->toLocal();
}

bool isPending(const json& activity) {
  const auto status = platform::optionalText(activity, "sync_status");
  return status == "pending" || status == "modified";
}

// The one-choice dialog of the merge: a tap chooses once.
class ClientChoiceDialog final : public StatefulComponent {
 public:
  explicit ClientChoiceDialog(std::vector<json> clients) : clients(std::move(clients)) {}
  std::vector<json> clients;
  std::unique_ptr<StateBase> createState() const override;
};

class ClientChoiceDialogState final : public State<ClientChoiceDialog> {
  Node build(BuildContext& context) override {
    std::vector<Node> rows;
    for (std::size_t i = 0; i < widget().clients.size(); ++i)
      rows.push_back(ListTile(
          {.title = Text(platform::textOr(widget().clients[i], "name", "Client")), .onTap = [this, &context, i] {
             if (chosen_) return;
             chosen_ = true;
             Navigator::of(context).pop(int(i));
           }}));
    return Dialog({.title = Text("Merge into client"), .content = ScrollView(Column(std::move(rows)))});
  }
  bool chosen_ = false;
};

std::unique_ptr<StateBase> ClientChoiceDialog::createState() const {
  return std::make_unique<ClientChoiceDialogState>();
}

class LeadDetailPageState final : public platform::ConsumerState<LeadDetailPage> {
 public:
  void initState() override { detach(load()); }

 private:
  const CrmLeadRef& leadRef() const { return widget().lead; }

  // Every load takes a ticket and only the latest one's answer is shown.
  Task<void> load() {
    const std::uint64_t ticket = ++loads_;
    setState([&] { shown_ = platform::AsyncValue<LeadShown>::loading(); });
    auto service = ref().read(crmServiceProvider);
    LeadShown shown;
    try {
      auto reading = service->getLead(leadRef());
      shown.lead = co_await reading;
      auto listing = service->leadTimeline(leadRef());
      shown.activities = co_await listing;
    } catch (...) {
      if (ticket != loads_) co_return;
      auto error = std::current_exception();
      setState([&] { shown_ = platform::AsyncValue<LeadShown>::error(error); });
      co_return;
    }
    // Quotes and stage history are the back end's: a lead it does not know
    // yet has none, and a failure leaves the section out.
    if (const auto serverId = platform::optionalInt(shown.lead, "id")) {
      try {
        auto accounting = ref().read(accounting::accountingServiceProvider);
        auto fetching = accounting->getInvoices();
        for (auto& document : co_await fetching) {
          const json* leadId = platform::member(document, "lead_id");
          if (!leadId || !leadId->is_number_integer() || leadId->get<std::int64_t>() != *serverId) continue;
          if (platform::textOr(document, "document_type", "invoice") != "quote") continue;
          shown.quotes.push_back(std::move(document));
        }
      } catch (...) {
        shown.quotes.clear();
      }
      try {
        auto history = service->getStageHistory(*serverId);
        shown.history = co_await history;
      } catch (...) {
        shown.history.clear();
      }
    }
    if (ticket != loads_) co_return;
    setState([&] { shown_ = platform::AsyncValue<LeadShown>::data(std::move(shown)); });
  }

  const json* lead() const { return shown_.hasValue() ? &shown_.value()->lead : nullptr; }
  std::optional<std::int64_t> serverId() const { return lead() ? platform::optionalInt(*lead(), "id") : std::nullopt; }

  void message(const std::string& text) { showFloatingMessage(context(), {.text = text}); }
  void error(std::exception_ptr e) { message("Error: " + formatApiError(e)); }
  void push(std::string location) { detach(platform::Router::of(context()).pushAny(std::move(location))); }

  // The id for the back end, or the offline error for a lead it lacks.
  Task<std::int64_t> backendId() {
    auto service = ref().read(crmServiceProvider);
    auto resolving = service->requireServerId(leadRef());
    co_return co_await resolving;
  }

  Task<void> edit() {
    std::string location;
    if (auto id = leadRef().serverId())
      location = leadEditLocation(*id);
    else
      location = localLeadEditLocation(*leadRef().localId());
    auto editing = platform::Router::of(context()).pushAny(std::move(location));
    co_await editing;
    co_await load();
  }

  Task<void> createQuote() {
    try {
      auto resolving = backendId();
      const auto id = co_await resolving;
      push("/accounting/invoices/new?lead_id=" + std::to_string(id));
    } catch (...) {
      error(std::current_exception());
    }
  }

  Task<void> logActivity() {
    const json& l = *lead();
    auto sheet = showActivityFormSheet(context(), platform::optionalText(l, "contact_email"),
                                       platform::optionalText(l, "contact_phone"), {.leadId = leadRef()});
    const auto saved = co_await sheet;
    if (saved.value_or(false)) co_await load();
  }

  Task<void> changeStage(std::vector<std::string> keys, std::vector<crm::CrmStage> stages) {
    std::vector<MenuEntry> entries;
    for (const auto& key : keys) entries.push_back({.label = CrmStages::label(key, stages)});
    auto choosing = showMenu(context(), std::move(entries));
    const auto chosen = co_await choosing;
    if (!chosen || *chosen < 0 || std::size_t(*chosen) >= keys.size()) co_return;
    const std::string key = keys[std::size_t(*chosen)];
    json changes = json::object();
    changes["stage"] = key;
    if (key == "lost") {
      auto asking = showMarkAsLostDialog(context(), "Save");
      const auto reason = co_await asking;
      if (!reason) co_return;
      if (*reason) changes["lost_reason"] = **reason;
    }
    auto service = ref().read(crmServiceProvider);
    try {
      auto updating = service->updateLead(leadRef(), std::move(changes));
      co_await updating;
    } catch (...) {
      error(std::current_exception());
      co_return;
    }
    co_await load();
  }

  Task<void> editActivity(json activity) {
    const auto activityId = platform::optionalInt(activity, "id");
    const auto leadId = serverId();
    if (!activityId || !leadId) co_return;
    summaryField_.setText(platform::textOr(activity, "summary", ""));
    outcomeField_.setText(shownText(activity, "outcome").value_or(""));
    auto asking = showDialog<bool>(context(), [this](BuildContext& c) {
      return Dialog({.title = Text("Edit activity"),
                     .content = Column(
                         {.size = MainAxisSize::Min, .spacing = 12},
                         {TextField({.controller = &summaryField_, .label = "Summary", .minLines = 3, .maxLines = 3}),
                          TextField({.controller = &outcomeField_, .label = "Outcome"})}),
                     .actions = {TextButton({.onPressed = [&c] { Navigator::of(c).pop(); }, .label = "Cancel"}),
                                 FilledButton({.onPressed = [&c] { Navigator::of(c).pop(true); }, .label = "Save"})}});
    });
    if (!(co_await asking).value_or(false)) co_return;
    // An emptied outcome is sent as null, so that clearing it clears it.
    const std::string outcome = trim(outcomeField_.text());
    json changes = json::object();
    changes["summary"] = trim(summaryField_.text());
    changes["outcome"] = outcome.empty() ? json(nullptr) : json(outcome);
    auto service = ref().read(crmServiceProvider);
    try {
      auto updating = service->updateActivity(*leadId, *activityId, std::move(changes));
      co_await updating;
    } catch (...) {
      error(std::current_exception());
      co_return;
    }
    co_await load();
  }

  Task<void> deleteActivity(json activity) {
    const auto activityId = platform::optionalInt(activity, "id");
    const auto leadId = serverId();
    if (!activityId || !leadId) co_return;
    auto asking = showDialog<bool>(context(), [](BuildContext& c) {
      const auto& t = theme::themeOf(c);
      return AlertDialog(
          "Delete activity?", "This removes the activity from the timeline.",
          {TextButton({.onPressed = [&c] { Navigator::of(c).pop(); }, .label = "Cancel"}),
           FilledButton({.onPressed = [&c] { Navigator::of(c).pop(true); },
                         .label = "Delete",
                         .style = {.background = t.colorScheme.error, .foreground = t.colorScheme.onError}})});
    });
    if (!(co_await asking).value_or(false)) co_return;
    auto service = ref().read(crmServiceProvider);
    try {
      auto removing = service->deleteActivity(*leadId, *activityId);
      co_await removing;
    } catch (...) {
      error(std::current_exception());
      co_return;
    }
    co_await load();
  }

  Task<void> activityMenu(json activity) {
    auto choosing = showModalBottomSheet<int>(context(), [](BuildContext& c) {
      return Column(
          {.size = MainAxisSize::Min},
          {ListTile({.leading = Icon("edit"), .title = Text("Edit"), .onTap = [&c] { Navigator::of(c).pop(0); }}),
           ListTile({.leading = Icon("delete"), .title = Text("Delete"), .onTap = [&c] { Navigator::of(c).pop(1); }})});
    });
    const auto chosen = co_await choosing;
    if (chosen == 0) co_await editActivity(std::move(activity));
    if (chosen == 1) co_await deleteActivity(std::move(activity));
  }

  Task<void> sendConvert(std::shared_ptr<crm::LeadConversion> made) {
    auto resolving = backendId();
    const auto id = co_await resolving;
    auto service = ref().read(crmServiceProvider);
    auto converting = service->convertLead(id);
    *made = co_await converting;
  }

  Task<void> convert() {
    auto made = std::make_shared<crm::LeadConversion>();
    bool converted = false;
    try {
      auto asking = showCrmConfirmDialog(
          context(),
          {.title = "Convert to client?",
           .message = "This creates a client record for bookings and invoicing. The lead will be marked as won.",
           .confirmLabel = "Convert",
           .action = [this, made] { return sendConvert(made); }});
      converted = co_await asking;
    } catch (...) {
      error(std::current_exception());
    }
    // However the dialog ended, the lead is read again: a convert whose
    // answer was lost may still have made the client.
    detach(load());
    if (!converted) co_return;
    message("Converted to client");
    const auto clientId = made->clientId;
    const auto contactId = made->accountingContactId;
    auto asking = showDialog<int>(context(), [](BuildContext& c) {
      return AlertDialog("Client created", "What would you like to do next?",
                         {TextButton({.onPressed = [&c] { Navigator::of(c).pop(0); }, .label = "View client"}),
                          TextButton({.onPressed = [&c] { Navigator::of(c).pop(1); }, .label = "New booking"}),
                          FilledButton({.onPressed = [&c] { Navigator::of(c).pop(2); }, .label = "Create invoice"})});
    });
    const auto next = co_await asking;
    const std::string client = clientId ? std::to_string(*clientId) : "";
    if (next == 1)
      push("/booking/bookings/new?client_id=" + client);
    else if (next == 2)
      push(contactId ? "/accounting/invoices/new?contact_id=" + std::to_string(*contactId)
                     : "/accounting/invoices/new");
    else if (clientId)
      push(booking::clientLocation(*clientId));
  }

  Task<void> merge() {
    try {
      auto resolving = backendId();
      const auto id = co_await resolving;
      auto clientsService = ref().read(booking::farmerClientServiceProvider);
      auto listing = clientsService->listClients();
      auto clients = co_await listing;
      if (clients.empty()) {
        message("No clients to merge into. Create a client first.");
        co_return;
      }
      if (clients.size() > kMergeChoices) clients.resize(kMergeChoices);
      auto choosing =
          showDialog<int>(context(), [clients](BuildContext&) { return make<ClientChoiceDialog>(clients); });
      const auto chosen = co_await choosing;
      if (!chosen || *chosen < 0 || std::size_t(*chosen) >= clients.size()) co_return;
      const auto clientId = platform::requiredInt(clients[std::size_t(*chosen)], "id");
      auto service = ref().read(crmServiceProvider);
      auto merging = service->mergeLead(id, clientId);
      co_await merging;
      message("Lead merged into client");
      detach(load());
      push(booking::clientLocation(clientId));
    } catch (...) {
      error(std::current_exception());
    }
  }

  Task<void> sendDelete() {
    auto resolving = backendId();
    const auto id = co_await resolving;
    auto service = ref().read(crmServiceProvider);
    auto removing = service->deleteLead(id);
    co_await removing;
  }

  Task<void> remove() {
    bool done = false;
    try {
      auto asking = showCrmConfirmDialog(context(), {.title = "Delete lead?",
                                                     .message = "This removes the prospect and all logged activities.",
                                                     .confirmLabel = "Delete",
                                                     .destructive = true,
                                                     .action = [this] { return sendDelete(); }});
      done = co_await asking;
    } catch (...) {
      error(std::current_exception());
      // A delete whose answer was lost may have removed the lead: the page
      // reads it again rather than show it as it was.
      detach(load());
      co_return;
    }
    if (!done) co_return;
    message("Lead deleted");
    platform::Router::of(context()).go("/crm/leads");
  }

  // ---- layout ------------------------------------------------------------

  Node infoRow(const std::string& icon, std::string text) {
    return Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 8},
               {Icon(icon, {.size = 18}), Expanded(Text(std::move(text)))});
  }

  Node leadCard(const json& l) {
    std::vector<Node> rows;
    auto add = [&](const char* key, const char* icon, std::string prefix = "") {
      if (auto text = shownText(l, key)) rows.push_back(infoRow(icon, prefix + *text));
    };
    add("contact_phone", "phone");
    add("contact_email", "email");
    add("company_name", "business");
    add("address", "place");
    add("source", "campaign", "Source: ");
    add("products_interest", "inventory");
    if (auto value = shownText(l, "estimated_value_mwk"))
      rows.push_back(infoRow("payments", *value + " " + platform::textOr(l, "currency", "MWK")));
    if (auto notes = shownText(l, "notes"); notes && !notes->empty()) rows.push_back(infoRow("notes", *notes));
    if (rows.empty()) return Node();
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 8}, std::move(rows)),
        .padding = EdgeInsets::all(16)});
  }

  Node timelineTile(const json& activity, const theme::ThemeDescription& t) {
    std::string type = platform::textOr(activity, "activity_type", "note");
    for (auto& c : type) c = char(std::toupper(static_cast<unsigned char>(c)));
    std::vector<Node> head{Expanded(Text(type, {.style = t.textTheme.labelLarge.merged({.fontWeight = 700})}))};
    if (isPending(activity)) head.push_back(make<CrmSyncBadge>(platform::optionalText(activity, "sync_status")));
    if (auto at = localMoment(activity, "occurred_at"))
      head.push_back(Text(platform::formatDate(*at, "MMMd") + " " + platform::formatDate(*at, "jm"),
                          {.style = t.textTheme.bodySmall}));
    std::vector<Node> lines{Row({.spacing = 8}, std::move(head)), Text(platform::textOr(activity, "summary", ""))};
    if (auto outcome = shownText(activity, "outcome"))
      lines.push_back(Text("Outcome: " + *outcome, {.style = t.textTheme.bodySmall}));
    // Only the back end's activities can be edited or deleted.
    Callback onLongPress;
    if (!isPending(activity) && platform::optionalInt(activity, "id"))
      onLongPress = [this, activity] { detach(activityMenu(activity)); };
    return Gesture({.onLongPress = std::move(onLongPress)},
                   make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
                       .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 4}, std::move(lines)),
                       .padding = EdgeInsets::all(12),
                       .margin = EdgeInsets::ltrb(0, 0, 0, 8)}));
  }

  Node details(const LeadShown& shown, const std::vector<crm::CrmStage>& stages, const std::vector<std::string>& keys,
               const theme::ThemeDescription& t) {
    const json& l = shown.lead;
    const std::string stage = platform::textOr(l, "stage", "new");
    std::vector<Node> body;

    std::vector<Node> badges{make<LeadStageBadge>(stage, CrmStages::label(stage, stages))};
    if (platform::optionalText(l, "priority") == "high")
      badges.push_back(make<widgets::CommerceStatusBadge>(
          widgets::CommerceStatusBadgeProps{.label = "High priority", .color = kDetailAmber}));
    if (auto assignee = platform::optionalInt(l, "assigned_to_user_id"))
      badges.push_back(make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{
          .label = "Assigned #" + std::to_string(*assignee), .color = kDetailIndigo}));
    if (auto sync = platform::optionalText(l, "sync_status")) badges.push_back(make<CrmSyncBadge>(sync));
    body.push_back(Wrap({.spacing = 8, .runSpacing = 8}, std::move(badges)));

    if (const json* tags = platform::member(l, "tags"); tags && tags->is_array() && !tags->empty()) {
      std::vector<Node> chips;
      for (const auto& tag : *tags) chips.push_back(Chip({.label = platform::textOr(tag, "name", "")}));
      body.push_back(Wrap({.spacing = 6, .runSpacing = 6}, std::move(chips)));
    }
    body.push_back(
        make<ContactActionBar>(platform::optionalText(l, "contact_phone"), platform::optionalText(l, "contact_email")));
    if (Node card = leadCard(l)) body.push_back(std::move(card));

    if (auto followUp = localMoment(l, "next_follow_up_at"))
      body.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
          .child = Row({.spacing = 12}, {Icon("schedule", {.color = kDetailAmber}),
                                         Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 2},
                                                         {Text("Next follow-up", {.style = t.textTheme.titleSmall}),
                                                          Text(platform::formatDate(*followUp, "yMMMd") + " " +
                                                               platform::formatDate(*followUp, "jm"))}))}),
          .padding = EdgeInsets::all(12)}));
    if (auto reason = shownText(l, "lost_reason"); reason && !reason->empty())
      body.push_back(
          Text("Lost reason: " + *reason, {.style = t.textTheme.bodySmall.merged({.color = t.colorScheme.error})}));

    std::vector<Node> links;
    if (auto room = platform::optionalInt(l, "chat_room_id"))
      links.push_back(OutlinedButton({.onPressed = [this, room = *room] { push(chat::roomLocation(room)); },
                                      .label = "Open chat",
                                      .icon = "chat"}));
    if (auto order = platform::optionalInt(l, "order_id"))
      links.push_back(
          OutlinedButton({.onPressed = [this, order = *order] { push(marketplace::paths::orderRoute(order)); },
                          .label = "View marketplace order",
                          .icon = "receipt_long"}));
    links.push_back(
        OutlinedButton({.action = [this] { return createQuote(); }, .label = "Create quote", .icon = "request_quote"}));
    body.push_back(Wrap({.spacing = 8, .runSpacing = 8}, std::move(links)));

    if (!shown.quotes.empty()) {
      body.push_back(make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Quotes"}));
      for (const auto& quote : shown.quotes) {
        Callback onTap;
        if (auto id = platform::optionalInt(quote, "id"))
          onTap = [this, id = *id] { push(invoicing::invoiceLocation(id)); };
        body.push_back(make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
            .title = platform::textOr(quote, "invoice_number", "Quote"),
            .icon = "description",
            .color = t.colorScheme.primary,
            .subtitle = shownText(quote, "status").value_or("") + " · " + shownText(quote, "total").value_or("") + " " +
                        platform::textOr(quote, "currency", "MWK"),
            .onTap = std::move(onTap)}));
      }
    }

    body.push_back(
        Row({.spacing = 8},
            {FilledButton({.action = [this] { return logActivity(); }, .label = "Log activity", .icon = "add_comment"}),
             IconButton({.action = [this, keys, stages] { return changeStage(keys, stages); },
                         .icon = "swap_vert",
                         .tooltip = "Change stage"})}));

    body.push_back(make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Timeline"}));
    if (shown.activities.empty()) body.push_back(Text("No activities yet. Log your first call or message."));
    for (const auto& activity : shown.activities) body.push_back(timelineTile(activity, t));

    if (!shown.history.empty()) {
      body.push_back(make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Stage history"}));
      for (const auto& entry : shown.history) {
        const std::string to = CrmStages::label(platform::textOr(entry, "to_stage", ""), stages);
        const auto from = platform::optionalText(entry, "from_stage");
        std::vector<Node> row{Expanded(Text(from ? CrmStages::label(*from, stages) + " → " + to : "Started at " + to))};
        if (auto at = localMoment(entry, "changed_at"))
          row.push_back(Text(platform::formatDate(*at, "MMMd"), {.style = t.textTheme.bodySmall}));
        body.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
            .child = Row({.spacing = 8}, std::move(row)), .padding = EdgeInsets::symmetric(12, 8)}));
      }
    }

    if (auto client = platform::optionalInt(l, "farmer_client_id")) {
      body.push_back(OutlinedButton({.onPressed = [this, client = *client] { push(booking::clientLocation(client)); },
                                     .label = "Open client",
                                     .icon = "person",
                                     .fullWidth = true}));
    } else if (stage != "lost") {
      body.push_back(FilledButton({.action = [this] { return convert(); },
                                   .label = "Convert to client",
                                   .icon = "how_to_reg",
                                   .actionKey = kLeadAction,
                                   .fullWidth = true}));
      body.push_back(OutlinedButton({.action = [this] { return merge(); },
                                     .label = "Merge into existing client",
                                     .icon = "merge",
                                     .actionKey = kLeadAction,
                                     .fullWidth = true}));
    }
    body.push_back(SizedBox(0, 24));
    return Refresh({.onRefresh = [this] { return load(); }},
                   ListView({make<widgets::ResponsiveContainer>(widgets::ResponsiveContainerProps{
                       .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12}, std::move(body)),
                       .maxWidth = 900})}));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& t = theme::themeOf(context);
    const auto& stagesValue = ref.watch(crmPipelineStagesProvider);
    const std::vector<crm::CrmStage> stages =
        stagesValue.hasValue() ? *stagesValue.value() : std::vector<crm::CrmStage>{};
    const std::vector<std::string> keys = CrmStages::stageKeys(stages);

    std::vector<Node> actions;
    std::string title = "Lead";
    if (const json* l = lead(); l && !shown_.hasError()) {
      title = platform::textOr(*l, "name", "Lead");
      actions.push_back(IconButton({.onPressed = [this] { detach(edit()); }, .icon = "edit", .tooltip = "Edit lead"}));
      actions.push_back(IconButton({.action = [this] { return remove(); },
                                    .icon = "delete",
                                    .actionKey = kLeadAction,
                                    .tooltip = "Delete lead"}));
    }
    Node body = widgets::asyncValueView(shown_,
                                        {.loadingMessage = "Loading…",
                                         .onRetry = [this] { detach(load()); },
                                         .errorText =
                                             [](std::exception_ptr e) {
                                               const std::string text = formatApiError(e);
                                               return text.empty() ? std::string("Not found") : text;
                                             }},
                                        [&](const LeadShown& shown) { return details(shown, stages, keys, t); });
    return Scaffold({.appBar = AppBar({.titleText = title,
                                       .leading = widgets::appBarBackButton(context, "/crm/leads"),
                                       .actions = std::move(actions)}),
                     .body = std::move(body)});
  }

  platform::AsyncValue<LeadShown> shown_ = platform::AsyncValue<LeadShown>::loading();
  std::uint64_t loads_ = 0;
  TextEditingController summaryField_, outcomeField_;
};

}  // namespace

std::unique_ptr<StateBase> LeadDetailPage::createState() const { return std::make_unique<LeadDetailPageState>(); }

}  // namespace hub::crm_leads
