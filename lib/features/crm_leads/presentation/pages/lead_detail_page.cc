/*
 * Shows one lead and runs the actions on it, from logging an activity to converting, merging or
 * deleting it. The state's build watches the lead's provider and the pipeline stages and passes a
 * loaded record to details, which lays out the body and binds its buttons to the coroutines above.
 * Those ask for input through a dialog, sheet or menu, send the change through the CRM service and
 * then read the lead again, so the screen shows the provider's record and not a locally patched
 * one. A successful delete has no record left to read, so it goes to the leads list.
 */
#include "features/crm_leads/presentation/pages/lead_detail_page.h"

#include <cstdint>
#include <memory>

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "features/booking/data/farmer_client_service.h"
#include "features/booking/locations/booking_locations.h"
#include "features/chat/locations/chat_locations.h"
#include "features/crm/data/crm_service.h"
#include "features/crm/presentation/widgets/crm_sync_badge.h"
#include "features/crm/presentation/widgets/lead_stage_badge.h"
#include "features/crm_leads/locations/lead_locations.h"
#include "features/crm_leads/presentation/providers/lead_detail_provider.h"
#include "features/crm_leads/presentation/sheets/activity_form_sheet.h"
#include "features/crm_leads/presentation/widgets/contact_action_bar.h"
#include "features/crm_leads/presentation/widgets/crm_confirm_dialog.h"
#include "features/crm_leads/presentation/widgets/mark_as_lost_dialog.h"
#include "features/invoicing/locations/invoice_locations.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "platform/intl/date_format.h"
#include "platform/routing/router.h"
#include "platform/state/reload_and_wait.h"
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
using crm::CrmStage;
using crm::CrmStages;
using crm::CrmSyncBadge;
using crm::LeadStageBadge;

namespace {

// Converting, merging and deleting a lead: one at a time.
constexpr const char* kLeadAction = "crm/lead-action";

using namespace engine;

constexpr Color kDetailAmber = 0xFFF9A825;
constexpr Color kDetailIndigo = 0xFF5C6BC0;
constexpr std::size_t kMergeChoices = 20;

// The one-choice dialog of the merge: a tap chooses once.
class ClientChoiceDialog final : public StatefulComponent {
 public:
  // The dialog owns its list of clients. Its result is a position in that list, so the caller must
  // keep a list in the same order to look the choice up.
  explicit ClientChoiceDialog(std::vector<MergeClient> clients) : clients(std::move(clients)) {}
  std::vector<MergeClient> clients;
  std::unique_ptr<StateBase> createState() const override;
};

class ClientChoiceDialogState final : public State<ClientChoiceDialog> {
  Node build(BuildContext& context) override {
    std::vector<Node> rows;
    for (std::size_t i = 0; i < widget().clients.size(); ++i)
      rows.push_back(ListTile({.title = Text(widget().clients[i].name), .onTap = [this, &context, i] {
                                 // A second tap can come before the dialog has gone. Without this
                                 // check it would pop once more, and that pop would no longer be
                                 // meant for the dialog.
                                 if (chosen_) return;
                                 chosen_ = true;
                                 // The result is the row's index, not the client's id: tapping the
                                 // third row gives 2, and merge takes the id from clients[2] of
                                 // its own list.
                                 Navigator::of(context).pop(int(i));
                               }}));
    return Dialog({.title = Text("Merge into client"), .content = ScrollView(Column(std::move(rows)))});
  }
  bool chosen_ = false;
};

// Defined after the state class because make_unique needs the complete type.
std::unique_ptr<StateBase> ClientChoiceDialog::createState() const {
  return std::make_unique<ClientChoiceDialogState>();
}

// Keeps no copy of the lead: the helpers and build ask the provider for it whenever they need it.
// The only fields of its own are the text controllers of the activity dialog.
class LeadDetailPageState final : public platform::ConsumerState<LeadDetailPage> {
 public:
  // Each opening reads the lead anew, also when the page it replaces still
  // holds the same lead's record (a return to it through another route).
  void initState() override { ref().invalidate(leadDetailProvider(leadRef())); }

 private:
  const CrmLeadRef& leadRef() const { return widget().lead; }
  // The provider is keyed by the page's lead ref. load, lead and build all go through this one
  // expression, so they work on the same record.
  auto provider() const { return leadDetailProvider(leadRef()); }

  // Reads the lead again; completes once the new record is in.
  Task<void> load() {
    auto reloading = platform::reloadAndWait(&ref().container(), provider());
    co_await reloading;
  }

  // The lead as last read, if one has been.
  std::optional<LeadRecord> lead() {
    // A one-time read for event handlers, with no subscription; build is what watches the
    // provider. The lead is returned by value, so a coroutine can hold it across a co_await while
    // a reload replaces the provider's record.
    const auto shown = ref().read(provider());
    if (!shown.hasValue()) return std::nullopt;
    return shown.value()->lead;
  }
  std::optional<std::int64_t> serverId() {
    // Takes the id from the record on screen and makes no service call, unlike backendId. It is
    // empty when no record has been read yet or when the record has no server id.
    const auto l = lead();
    return l ? l->serverId : std::nullopt;
  }

  void message(const std::string& text) { showFloatingMessage(context(), {.text = text}); }
  void error(std::exception_ptr e) { message("Error: " + formatApiError(e)); }
  // The push is detached, so the caller goes on at once and does not wait for the new page to
  // close. An action that must do something after the return has to await pushAny itself, as edit
  // does.
  void push(std::string location) { detach(platform::Router::of(context()).pushAny(std::move(location))); }

  // The id for the back end, or the offline error for a lead it lacks.
  Task<std::int64_t> backendId() {
    // A failure here passes on to the caller. createQuote and merge await this inside a try block
    // and show the error; sendConvert and sendDelete let it out to the confirm dialog that runs
    // them.
    auto service = ref().read(crmServiceProvider);
    auto resolving = service->requireServerId(leadRef());
    co_return co_await resolving;
  }

  Task<void> edit() {
    std::string location;
    // A ref with a server id opens the route for synced leads. Otherwise the local id is
    // dereferenced without a check, so the ref must carry at least one of the two.
    if (auto id = leadRef().serverId())
      location = leadEditLocation(*id);
    else
      location = localLeadEditLocation(*leadRef().localId());
    auto editing = platform::Router::of(context()).pushAny(std::move(location));
    // Waits until the edit page has been left. Its result is not looked at, so the lead is read
    // again even if nothing was saved.
    co_await editing;
    co_await load();
  }

  Task<void> createQuote() {
    try {
      // The id is resolved at the tap, so a lead the back end lacks gives an error message here
      // and no invoice form opens.
      auto resolving = backendId();
      const auto id = co_await resolving;
      // A lead with the id 42 opens "/accounting/invoices/new?lead_id=42".
      push("/accounting/invoices/new?lead_id=" + std::to_string(id));
    } catch (...) {
      error(std::current_exception());
    }
  }

  Task<void> logActivity() {
    const auto l = lead();
    // Without a loaded record there is no email or phone to hand to the sheet, so the tap does
    // nothing.
    if (!l) co_return;
    auto sheet = showActivityFormSheet(context(), l->email, l->phone, {.leadId = leadRef()});
    const auto saved = co_await sheet;
    // A sheet closed without a result counts as not saved, and the reload is skipped.
    if (saved.value_or(false)) co_await load();
  }

  // Both lists are taken by value. The menu stays open across a co_await, and a rebuild in that
  // time may bring other stages; the chosen index must still refer to the keys the menu was made
  // from.
  Task<void> changeStage(std::vector<std::string> keys, std::vector<crm::CrmStage> stages) {
    std::vector<MenuEntry> entries;
    // One entry for each key, in the same order, so that the menu's index is also the index into
    // keys.
    for (const auto& key : keys) entries.push_back({.label = CrmStages::label(key, stages)});
    auto choosing = showMenu(context(), std::move(entries));
    const auto chosen = co_await choosing;
    // A closed menu gives no index and ends the action. The range check guards the lookup below:
    // with five keys, 4 is the last index accepted.
    if (!chosen || *chosen < 0 || std::size_t(*chosen) >= keys.size()) co_return;
    crm::CrmStageChange change{.stage = keys[std::size_t(*chosen)]};
    // Moving to "lost" needs a second answer, the reason. Closing that dialog without one drops
    // the whole change, so the stage is not sent without it.
    if (change.stage == "lost") {
      auto asking = showMarkAsLostDialog(context(), "Save");
      const auto reason = co_await asking;
      if (!reason) co_return;
      change.lostReason = *reason;
    }
    auto service = ref().read(crmServiceProvider);
    try {
      auto updating = service->changeLeadStage(leadRef(), std::move(change));
      co_await updating;
    } catch (...) {
      // After a failure the record is not read again, and the page keeps showing the stage it had.
      error(std::current_exception());
      co_return;
    }
    co_await load();
  }

  // The activity is a copy, since the record it came from may be replaced while the dialog is
  // open.
  Task<void> editActivity(LeadActivity activity) {
    const auto activityId = activity.id;
    const auto leadId = serverId();
    // The service addresses an activity by the lead's id and its own, so both are needed before
    // the dialog is worth opening.
    if (!activityId || !leadId) co_return;
    // The two controllers are shared by all activities. They are filled anew at each opening, or
    // the text of the activity edited before would show up here.
    summaryField_.setText(activity.summary);
    outcomeField_.setText(activity.outcome.value_or(""));
    auto asking = showDialog<bool>(context(), [this](BuildContext& c) {
      return Dialog({.title = Text("Edit activity"),
                     .content = Column(
                         {.size = MainAxisSize::Min, .spacing = 12},
                         {TextField({.controller = &summaryField_, .label = "Summary", .minLines = 3, .maxLines = 3}),
                          TextField({.controller = &outcomeField_, .label = "Outcome"})}),
                     .actions = {TextButton({.onPressed = [&c] { Navigator::of(c).pop(); }, .label = "Cancel"}),
                                 FilledButton({.onPressed = [&c] { Navigator::of(c).pop(true); }, .label = "Save"})}});
    });
    // Cancel pops without a value, which counts as false. Only Save goes on to read the fields.
    if (!(co_await asking).value_or(false)) co_return;
    // An emptied outcome is sent as null, so that clearing it clears it.
    const std::string outcome = trim(outcomeField_.text());
    // Both texts are trimmed first: " Called back " is sent as "Called back", while an outcome of
    // only spaces becomes empty and so is sent as null.
    crm::CrmActivityEdit edit{.summary = trim(summaryField_.text()),
                              .outcome = outcome.empty() ? std::nullopt : std::optional(outcome)};
    auto service = ref().read(crmServiceProvider);
    try {
      auto updating = service->editActivity(*leadId, *activityId, std::move(edit));
      co_await updating;
    } catch (...) {
      error(std::current_exception());
      co_return;
    }
    co_await load();
  }

  Task<void> deleteActivity(LeadActivity activity) {
    const auto activityId = activity.id;
    const auto leadId = serverId();
    // Same rule as in editActivity: without both ids there is nothing the service could be asked
    // to delete, so no question is shown.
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

  Task<void> activityMenu(LeadActivity activity) {
    auto choosing = showModalBottomSheet<int>(context(), [](BuildContext& c) {
      return Column(
          {.size = MainAxisSize::Min},
          {ListTile({.leading = Icon("edit"), .title = Text("Edit"), .onTap = [&c] { Navigator::of(c).pop(0); }}),
           ListTile({.leading = Icon("delete"), .title = Text("Delete"), .onTap = [&c] { Navigator::of(c).pop(1); }})});
    });
    const auto chosen = co_await choosing;
    // A sheet closed without a choice leaves chosen empty, which equals neither 0 nor 1, so
    // nothing happens. At most one of the two branches runs, so the activity is moved only once.
    if (chosen == 0) co_await editActivity(std::move(activity));
    if (chosen == 1) co_await deleteActivity(std::move(activity));
  }

  Task<void> sendConvert(std::shared_ptr<crm::LeadConversion> made) {
    // Runs as the action of the confirm dialog. The dialog's own result only says whether it was
    // confirmed, so the new ids travel back to convert through the shared made object.
    auto resolving = backendId();
    const auto id = co_await resolving;
    auto service = ref().read(crmServiceProvider);
    auto converting = service->convertLead(id);
    *made = co_await converting;
  }

  Task<void> convert() {
    // Shared between this coroutine and the dialog's action, so the object stays alive for as long
    // as either of them needs it.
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
      // There is no return here, unlike in remove: control must reach the reload below. converted
      // is still false, so the method ends right after it.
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
    // 1 opens a new booking and 2 a new invoice, with "?contact_id=7" added when the conversion
    // gave the contact id 7. "View client" is 0 and has no test of its own: it reaches the last
    // branch, as does a dialog closed without a choice, and that branch needs a client id.
    if (next == 1)
      push("/booking/bookings/new?client_id=" + client);
    else if (next == 2)
      push(contactId ? "/accounting/invoices/new?contact_id=" + std::to_string(*contactId)
                     : "/accounting/invoices/new");
    else if (clientId)
      push(booking::clientLocation(*clientId));
  }

  Task<void> merge() {
    // One try block spans the whole flow, so a failure to resolve the id, list the clients or
    // merge ends in the same error message.
    try {
      auto resolving = backendId();
      // Resolved before the clients are listed, so a lead the back end lacks fails before the user
      // has to choose anything.
      const auto id = co_await resolving;
      auto listing = readMergeClients(ref().read(booking::farmerClientServiceProvider), kMergeChoices);
      auto clients = co_await listing;
      // An empty list would open a dialog with nothing to tap, so the user is told what to do
      // first.
      if (clients.empty()) {
        message("No clients to merge into. Create a client first.");
        co_return;
      }
      auto choosing =
          showDialog<int>(context(), [clients](BuildContext&) { return make<ClientChoiceDialog>(clients); });
      const auto chosen = co_await choosing;
      // The dialog works on a copy of clients, so the index fits this list too. No choice or an
      // index out of range ends the merge before anything is sent.
      if (!chosen || *chosen < 0 || std::size_t(*chosen) >= clients.size()) co_return;
      const auto clientId = clients[std::size_t(*chosen)].id;
      auto service = ref().read(crmServiceProvider);
      auto merging = service->mergeLead(id, clientId);
      co_await merging;
      message("Lead merged into client");
      // The reload is detached so that the client's page opens without waiting for it; the lead
      // page underneath gets the new record when it arrives.
      detach(load());
      push(booking::clientLocation(clientId));
    } catch (...) {
      error(std::current_exception());
    }
  }

  Task<void> sendDelete() {
    // Runs as the action of the confirm dialog in remove. Errors are not caught here but leave
    // through the dialog's task, which remove awaits in its try block.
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
    // False means that the user backed out: the lead is untouched, so there is no message and no
    // reload.
    if (!done) co_return;
    message("Lead deleted");
    // The lead no longer exists, so the page is not reloaded but left for the list.
    platform::Router::of(context()).go("/crm/leads");
  }

  // ---- layout ------------------------------------------------------------

  Node infoRow(const std::string& icon, std::string text) {
    // Expanded gives the text the width left by the icon, so that a long address or note wraps.
    // Aligning to the start keeps the icon beside the first line.
    return Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 8},
               {Icon(icon, {.size = 18}), Expanded(Text(std::move(text)))});
  }

  Node leadCard(const LeadRecord& l) {
    std::vector<Node> rows;
    // An absent value adds no row, so the card holds only what is known. The prefix goes before
    // the text: a source of "Fair" is shown as "Source: Fair".
    auto add = [&](const std::optional<std::string>& text, const char* icon, std::string prefix = "") {
      if (text) rows.push_back(infoRow(icon, prefix + *text));
    };
    add(l.phoneShown, "phone");
    add(l.emailShown, "email");
    add(l.company, "business");
    add(l.address, "place");
    add(l.source, "campaign", "Source: ");
    add(l.productsInterest, "inventory");
    if (l.estimatedValue) rows.push_back(infoRow("payments", *l.estimatedValue + " " + l.currency));
    if (l.notes && !l.notes->empty()) rows.push_back(infoRow("notes", *l.notes));
    // With nothing to show, an empty Node is returned. details tests for it and leaves the card
    // out, where a card without rows would be a blank box.
    if (rows.empty()) return Node();
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 8}, std::move(rows)),
        .padding = EdgeInsets::all(16)});
  }

  Node timelineTile(const LeadActivity& activity, const theme::ThemeDescription& t) {
    std::string type = activity.type;
    // Upper-cases a copy for display, "call" to "CALL". The cast matters because toupper is
    // undefined for negative values, which a plain char can hold for bytes outside ASCII.
    for (auto& c : type) c = char(std::toupper(static_cast<unsigned char>(c)));
    std::vector<Node> head{Expanded(Text(type, {.style = t.textTheme.labelLarge.merged({.fontWeight = 700})}))};
    if (activity.pending()) head.push_back(make<CrmSyncBadge>(activity.syncStatus));
    if (activity.occurredAt) {
      // Converted to the device's time zone before formatting, so that the day and the hour agree.
      // In US English the two patterns give "Mar 5 2:30 PM".
      const auto at = activity.occurredAt->toLocal();
      head.push_back(Text(platform::formatDate(at, "MMMd") + " " + platform::formatDate(at, "jm"),
                          {.style = t.textTheme.bodySmall}));
    }
    std::vector<Node> lines{Row({.spacing = 8}, std::move(head)), Text(activity.summary)};
    if (activity.outcome) lines.push_back(Text("Outcome: " + *activity.outcome, {.style = t.textTheme.bodySmall}));
    // Only the back end's activities can be edited or deleted.
    Callback onLongPress;
    // The handler captures a copy of the activity, since it runs long after this build and the
    // reference may be gone by then. Without a handler the long press does nothing.
    if (!activity.pending() && activity.id) onLongPress = [this, activity] { detach(activityMenu(activity)); };
    return Gesture({.onLongPress = std::move(onLongPress)},
                   make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
                       .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 4}, std::move(lines)),
                       .padding = EdgeInsets::all(12),
                       .margin = EdgeInsets::ltrb(0, 0, 0, 8)}));
  }

  // Builds the body from top to bottom in the order of the push_back calls. The arguments are
  // references that need only last for this build, so the button handlers capture ids and lists by
  // value.
  Node details(const LeadDetail& shown, const std::vector<CrmStage>& stages, const std::vector<std::string>& keys,
               const theme::ThemeDescription& t) {
    const LeadRecord& l = shown.lead;
    const std::string& stage = l.stage;
    std::vector<Node> body;

    std::vector<Node> badges{make<LeadStageBadge>(stage, CrmStages::label(stage, stages))};
    if (l.highPriority)
      badges.push_back(make<widgets::CommerceStatusBadge>(
          widgets::CommerceStatusBadgeProps{.label = "High priority", .color = kDetailAmber}));
    if (l.assignedTo)
      badges.push_back(make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{
          .label = "Assigned #" + std::to_string(*l.assignedTo), .color = kDetailIndigo}));
    if (l.syncStatus) badges.push_back(make<CrmSyncBadge>(l.syncStatus));
    body.push_back(Wrap({.spacing = 8, .runSpacing = 8}, std::move(badges)));

    if (!l.tags.empty()) {
      std::vector<Node> chips;
      for (const auto& tag : l.tags) chips.push_back(Chip({.label = tag}));
      body.push_back(Wrap({.spacing = 6, .runSpacing = 6}, std::move(chips)));
    }
    body.push_back(make<ContactActionBar>(l.phone, l.email));
    if (Node card = leadCard(l)) body.push_back(std::move(card));

    // Turns the time into local time once and keeps it as an optional, so one test decides about
    // the card and both format calls use the same moment.
    if (auto followUp = l.nextFollowUp ? std::optional(l.nextFollowUp->toLocal()) : std::nullopt)
      body.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
          .child = Row({.spacing = 12}, {Icon("schedule", {.color = kDetailAmber}),
                                         Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 2},
                                                         {Text("Next follow-up", {.style = t.textTheme.titleSmall}),
                                                          Text(platform::formatDate(*followUp, "yMMMd") + " " +
                                                               platform::formatDate(*followUp, "jm"))}))}),
          .padding = EdgeInsets::all(12)}));
    if (const auto& reason = l.lostReason; reason && !reason->empty())
      body.push_back(
          Text("Lost reason: " + *reason, {.style = t.textTheme.bodySmall.merged({.color = t.colorScheme.error})}));

    std::vector<Node> links;
    // Captures the id itself and not the record, which a reload may have replaced by the time the
    // button is pressed.
    if (auto room = l.chatRoomId)
      links.push_back(OutlinedButton({.onPressed = [this, room = *room] { push(chat::roomLocation(room)); },
                                      .label = "Open chat",
                                      .icon = "chat"}));
    if (auto order = l.orderId)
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
        // A quote without an id has no page to open, so its handler stays empty.
        if (auto id = quote.id) onTap = [this, id = *id] { push(invoicing::invoiceLocation(id)); };
        body.push_back(make<widgets::CommerceRecordCard>(
            widgets::CommerceRecordCardProps{.title = quote.number,
                                             .icon = "description",
                                             .color = t.colorScheme.primary,
                                             .subtitle = quote.status + " · " + quote.total + " " + quote.currency,
                                             .onTap = std::move(onTap)}));
      }
    }

    // The stage button captures the keys and stages of this build by value and passes copies on to
    // changeStage, so the menu and the lookup after it use the same lists.
    body.push_back(
        Row({.spacing = 8},
            {FilledButton({.action = [this] { return logActivity(); }, .label = "Log activity", .icon = "add_comment"}),
             IconButton({.action = [this, keys, stages] { return changeStage(keys, stages); },
                         .icon = "swap_vert",
                         .tooltip = "Change stage"})}));

    body.push_back(make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Timeline"}));
    if (shown.activities.empty()) body.push_back(Text("No activities yet. Log your first call or message."));
    // The tiles follow the order of the record; nothing is sorted here.
    for (const auto& activity : shown.activities) body.push_back(timelineTile(activity, t));

    if (!shown.history.empty()) {
      body.push_back(make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Stage history"}));
      for (const auto& entry : shown.history) {
        const std::string to = CrmStages::label(entry.to, stages);
        // An entry without a previous stage is shown as the start, such as "Started at New";
        // others read like "New → Won". The labels come from the same stages as the badge at the
        // top.
        std::vector<Node> row{
            Expanded(Text(entry.from ? CrmStages::label(*entry.from, stages) + " → " + to : "Started at " + to))};
        if (entry.changedAt)
          row.push_back(
              Text(platform::formatDate(entry.changedAt->toLocal(), "MMMd"), {.style = t.textTheme.bodySmall}));
        body.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
            .child = Row({.spacing = 8}, std::move(row)), .padding = EdgeInsets::symmetric(12, 8)}));
      }
    }

    // Three cases: a lead with a client links to it, one without a client can be converted or
    // merged, and a lost lead without a client gets none of these buttons. Convert and merge share
    // their action key with the delete button in the app bar.
    if (auto client = l.farmerClientId) {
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
    // Pulling down runs the same load as the actions; its task completes once the new record is
    // in.
    return Refresh({.onRefresh = [this] { return load(); }},
                   ListView({make<widgets::ResponsiveContainer>(widgets::ResponsiveContainerProps{
                       .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12}, std::move(body)),
                       .maxWidth = 900})}));
  }

  // The ref parameter hides the member function of the same name. The retry handler below
  // therefore calls this->ref(), which also suits a handler that runs after build has returned.
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& t = theme::themeOf(context);
    const auto& stagesValue = ref.watch(crmPipelineStagesProvider);
    // Until the stages have loaded, or if they failed with no value, the page works with an empty
    // list, so the lead does not have to wait for them.
    const std::vector<CrmStage> stages = stagesValue.hasValue() ? *stagesValue.value() : std::vector<CrmStage>{};
    const std::vector<std::string> keys = CrmStages::stageKeys(stages);

    std::vector<Node> actions;
    std::string title = "Lead";
    const auto& shown = ref.watch(provider());
    // Edit and delete appear only with a record and no error, so they are not offered above the
    // error view. A lead without a name keeps the title "Lead".
    if (shown.hasValue() && !shown.hasError()) {
      title = shown.value()->lead.name.value_or("Lead");
      actions.push_back(IconButton({.onPressed = [this] { detach(edit()); }, .icon = "edit", .tooltip = "Edit lead"}));
      actions.push_back(IconButton({.action = [this] { return remove(); },
                                    .icon = "delete",
                                    .actionKey = kLeadAction,
                                    .tooltip = "Delete lead"}));
    }
    // The last argument captures stages, keys and t by reference, so it may only be run before
    // build returns. The retry handler outlives this call and captures just this.
    Node body = widgets::asyncValueView(shown,
                                        {.loadingMessage = "Loading…",
                                         .onRetry = [this] { this->ref().invalidate(provider()); },
                                         .errorText =
                                             [](std::exception_ptr e) {
                                               // An error that formats to an empty text would leave
                                               // the error view without a word, so it reads "Not
                                               // found".
                                               const std::string text = formatApiError(e);
                                               return text.empty() ? std::string("Not found") : text;
                                             }},
                                        [&](const LeadDetail& d) { return details(d, stages, keys, t); });
    return Scaffold({.appBar = AppBar({.titleText = title,
                                       .leading = widgets::appBarBackButton(context, "/crm/leads"),
                                       .actions = std::move(actions)}),
                     .body = std::move(body)});
  }

  // They belong to the state because the fields of the edit dialog hold pointers to them, and
  // editActivity reads them after the dialog has closed.
  TextEditingController summaryField_, outcomeField_;
};

}  // namespace

// Defined here because the state class is local to this file; the header only declares the method.
std::unique_ptr<StateBase> LeadDetailPage::createState() const { return std::make_unique<LeadDetailPageState>(); }

}  // namespace hub::crm_leads
