/*
 * Draws two list screens, leads and contacts, with one state class; leads() picks the variant.
 * Rows, query and paging live in the list provider keyed by the page's config, while the state
 * holds the bulk mode, the selected ids and the search text. A filter chip or the search field
 * changes a copy of the query and hands it to the provider, whose new state makes build() draw
 * again. Bulk actions ask for their input, then meet in runBulk(), which sends the selection,
 * leaves bulk mode and fetches the list anew. initState() has to subscribe to the provider before
 * it opens the list.
 */
#include "features/crm/presentation/pages/crm_list_page.h"

#include <cstdint>
#include <memory>
#include <set>

#include "core/network/format_api_error.h"
#include "core/utils/export_saved_notice.h"
#include "core/utils/file_save_utils.h"
#include "core/utils/text.h"
#include "features/booking/locations/booking_locations.h"
#include "features/crm/data/crm_service.h"
#include "features/crm/data/crm_stages.h"
#include "features/crm/data/crm_team_members.h"
#include "features/crm/data/crm_team_provider.h"
#include "features/crm/data/local_lead_filters.h"
#include "features/crm/presentation/utils/crm_bulk_dialogs.h"
#include "features/crm/presentation/widgets/contact_row.h"
#include "features/crm/presentation/widgets/crm_list_kit.h"
#include "features/crm/presentation/widgets/lead_row.h"
#include "features/crm_leads/locations/lead_locations.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/list_state_view.h"

namespace hub::crm {
namespace {

using namespace engine;
using Shown = platform::ListState<CrmListRow>;

// A list provider's records, or none while it loads or after it failed.
template <typename Record>
std::vector<Record> recordsOrNone(const platform::AsyncValue<std::vector<Record>>& value) {
  // A value and an error can be present together, after a reload that failed. This version then
  // drops the old records.
  return value.hasValue() && !value.hasError() ? *value.value() : std::vector<Record>{};
}

// A list provider's records, also those kept through a failed reload.
template <typename Record>
std::vector<Record> recordsKept(const platform::AsyncValue<std::vector<Record>>& value) {
  // Looks at the value alone: if three tags were loaded and the next reload fails, this still
  // returns the three, while recordsOrNone() returns an empty list.
  return value.hasValue() ? *value.value() : std::vector<Record>{};
}

// The filters' chip: tapping reports the chip's new selected state.
Node chip(std::string label, bool selected, std::function<void(bool)> onTap) {
  return Chip({.variant = ChipVariant::Filter,
               .label = std::move(label),
               .selected = selected,
               .onSelected = std::move(onTap)});
}

// Holds what belongs to this visit of the page. The rows, the query and the page number stay with
// the provider, so the methods here ask list() for them and keep no copy.
class CrmListPageState final : public platform::ConsumerState<CrmListPage> {
 public:
  void initState() override {
    // The callback is empty on purpose, as build() does the redrawing through its own watch. This
    // subscription gives the list a listener from before open() until the state goes away.
    keepList_ = ref().listenManual(crmListProvider(widget().config), [](const auto&, const auto&) {});
    list().open();
  }

 private:
  bool leads() const { return widget().config.kind == CrmListKind::leads; }
  // Looked up by the same config that initState() and build() use, so they all reach one list.
  CrmList& list() { return ref().notifier(crmListProvider(widget().config)); }

  // A changed filter shows its first page.
  void filter(const std::function<void(CrmListQuery&)>& change) {
    // Works on a copy and hands over the whole query, so filters that were not touched survive:
    // picking a tag while a stage is chosen keeps both. The change runs before this function
    // returns, which is why the callers' lambdas may capture their locals by reference.
    CrmListQuery query = list().query();
    change(query);
    detach(list().setQuery(std::move(query)));
  }

  Task<void> refresh() {
    auto reloading = list().reload();
    co_await reloading;
  }

  // Clears the selection on entering as well as on leaving, so a new round of bulk work starts
  // without ids from the last one.
  void setBulk(bool on) {
    setState([&] {
      bulkMode_ = on;
      selection_.clear();
    });
  }

  void toggle(std::int64_t id) {
    setState([&] {
      // erase() returns how many ids it removed, so 0 means the id was not selected and it is
      // added. With 4 and 7 selected, toggling 7 leaves 4, and toggling it again brings 7 back.
      if (!selection_.erase(id)) selection_.insert(id);
    });
  }

  void message(const std::string& text) { showFloatingMessage(context(), {.text = text}); }

  void open(std::string location) { detach(platform::Router::of(context()).pushAny(std::move(location))); }

  // Back from a lead, the leads show what changed there in the pages loaded,
  // which stay, with the scroll.
  void openThenRefresh(std::string location) { detach(pushThenRefresh(std::move(location))); }
  Task<void> pushThenRefresh(std::string location) {
    auto pushing = platform::Router::of(context()).pushAny(std::move(location));
    co_await pushing;
    auto reloading = list().reload();
    co_await reloading;
  }

  // A lead added or imported there shows as soon as the user is back, from the first page.
  void openThenReload(std::string location) { detach(pushThenReload(std::move(location))); }
  Task<void> pushThenReload(std::string location) {
    auto pushing = platform::Router::of(context()).pushAny(std::move(location));
    co_await pushing;
    auto loading = list().load();
    co_await loading;
  }

  std::string countText() const { return std::to_string(selection_.size()); }

  // One bulk body for the selection. The guard keeps the bar busy from the
  // tap to the answer, so a second tap meanwhile sends nothing.
  Task<void> runBulk(CrmBulkChange change, std::optional<std::string> success) {
    // Without this, a change would be sent for no leads at all.
    if (selection_.empty()) co_return;
    auto service = ref().read(crmServiceProvider);
    std::optional<std::string> failure;
    try {
      // The set is copied into a vector, so the request carries each id once, in ascending order,
      // and later taps cannot alter what is being sent.
      auto sending =
          service->bulkUpdateLeads(std::move(change), std::vector<std::int64_t>(selection_.begin(), selection_.end()));
      co_await sending;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    // A failed change returns before setBulk(), so bulk mode and the selection stay and the user
    // can try again without picking the rows anew.
    if (failure) {
      message("Error: " + *failure);
      co_return;
    }
    // Callers may pass no text; removing prospects on the contacts page does, and then ends
    // without a message.
    if (success) message(*success);
    // Comes before the list is fetched, so ids that were just deleted or moved are no longer
    // selected when the new rows arrive.
    setBulk(false);
    // The leads start again at the first page; the contacts keep theirs.
    if (leads()) {
      auto loading = list().load();
      co_await loading;
    } else {
      auto loading = list().reload();
      co_await loading;
    }
  }

  // The stages a bulk change offers: the leads' every stage by its label,
  // the contacts' open ones.
  Task<void> changeStage(std::vector<std::pair<std::string, std::string>> stages) {
    // The entries are added in the order of the stages, because the menu answers with an index and
    // that index is used to look the stage up again.
    std::vector<MenuEntry> entries;
    for (const auto& stage : stages) entries.push_back({.label = stage.second});
    auto choosing = showMenu(context(), std::move(entries));
    const auto chosen = co_await choosing;
    // Covers a menu closed without a choice and an index outside the list: with five stages, 0 to
    // 4 pass, while -1 and 5 end here.
    if (!chosen || *chosen < 0 || std::size_t(*chosen) >= stages.size()) co_return;
    // The key goes to the server, the label was just for the menu. The count is put into the text
    // before runBulk() starts, since a successful run empties the selection; assign() and
    // editTags() rely on the same order.
    co_await runBulk(CrmBulkChange::toStage(stages[std::size_t(*chosen)].first), "Updated " + countText() + " leads");
  }

  // The dialog returns a ready change or nothing; nothing means the user backed out, and no
  // request is made.
  Task<void> assign(std::vector<CrmTeamMember> members) {
    auto asking = askCrmBulkAssignBody(context(), std::move(members));
    auto body = co_await asking;
    if (body) co_await runBulk(std::move(*body), "Assigned " + countText() + " leads");
  }

  Task<void> editTags(std::vector<CrmTag> tags) {
    auto asking = askCrmBulkTagsBody(context(), std::move(tags));
    auto body = co_await asking;
    if (body) co_await runBulk(std::move(*body), "Updated tags on " + countText() + " leads");
  }

  Task<void> remove() {
    // Read once, before the dialog, so the question and the success text name the same number even
    // though the selection has been emptied by the time the text shows.
    const std::string n = countText();
    const std::string question =
        leads() ? "Remove " + n + " lead(s) and their activities?" : "Remove " + n + " prospect(s)?";
    auto asking = confirmCrmBulkDelete(context(), question);
    if (!co_await asking) co_return;
    std::optional<std::string> success;
    // Set for leads alone; the contacts page leaves it empty and runBulk() then shows no success
    // message.
    if (leads()) success = "Deleted " + n + " leads";
    auto running = runBulk(CrmBulkChange::deletion(), std::move(success));
    co_await running;
  }

  Task<void> exportCsv() {
    auto service = ref().read(crmServiceProvider);
    // A copy, so a filter changed while the export runs does not affect it.
    const CrmListQuery query = list().query();
    try {
      // Of the page's filters, the tag is passed on by both variants and the stage by the leads,
      // as the contacts page has no stage chips.
      auto exporting = service->exportLeadsCsv(leads() ? query.stage : std::nullopt, query.tag);
      auto bytes = co_await exporting;
      auto saving = saveBytesToFile(std::move(bytes), "crm-leads.csv");
      const std::string path = co_await saving;
      notifyExportSaved(context(), "crm-leads.csv", path);
    } catch (...) {
      // Fetching the bytes and saving them share one try block, so either failure is reported the
      // same way.
      message("Export failed: " + formatApiError(std::current_exception()));
    }
  }

  Node leadRow(const CrmListRow& lead) {
    LeadRowProps row{.lead = &lead};
    // Bulk actions are the server's, so a lead it does not know yet (a
    // local id) cannot be selected.
    const auto serverId = lead.serverId();
    // Identifies the row across rebuilds: by server id where there is one, otherwise by local id,
    // so rows keep their identity when others are inserted above them.
    Key key;
    if (serverId)
      key = Key(*serverId);
    else if (auto local = lead.localId())
      key = Key(*local);
    // In bulk mode a tap selects instead of opening the lead. A row without a server id gets no
    // tap handler at all here, so it cannot navigate away in the middle of a selection.
    if (bulkMode_) {
      if (serverId) {
        const std::int64_t id = *serverId;
        row.selected = selection_.count(id) > 0;
        // The reported state is ignored because toggle() flips what the set holds; the check mark
        // and a tap on the row therefore do the same thing.
        row.onSelected = [this, id](bool) { toggle(id); };
        row.onTap = [this, id] { toggle(id); };
      }
    } else if (auto location = leadLocation(lead)) {
      // Goes through openThenRefresh() and not open(), so edits made on the lead's page show in
      // its row on return.
      row.onTap = [this, location = *location] { openThenRefresh(location); };
    }
    return LeadRow(std::move(row)).withKey(std::move(key));
  }

  Node contactRow(const CrmListRow& contact, const std::vector<CrmStage>& stages) {
    // Expects every contact row to carry a server id, for leads and clients alike: the key, the
    // locations and the selection are all built from it.
    const std::int64_t id = *contact.serverId();
    ContactRowProps props{.contact = &contact, .stages = &stages, .bulkMode = bulkMode_};
    // Clients are tested first because bulk changes apply to leads. Their rows open the client
    // even in bulk mode and never enter the selection.
    if (!contact.isLead) {
      props.onTap = [this, id] { open(booking::clientLocation(id)); };
    } else if (bulkMode_) {
      props.selected = selection_.count(id) > 0;
      props.onSelected = [this, id](bool) { toggle(id); };
      props.onTap = [this, id] { toggle(id); };
    } else {
      props.onTap = [this, id] { open(crm_leads::leadLocation(id)); };
    }
    // Leads and clients are numbered apart, so the key needs the prefix: lead 12 and client 12 can
    // stand in the same list and would otherwise share a key.
    return ContactRow(std::move(props)).withKey(Key((contact.isLead ? "lead-" : "client-") + std::to_string(id)));
  }

  Node emptyList() {
    widgets::EmptyStateWidgetProps empty =
        leads() ? widgets::EmptyStateWidgetProps{.icon = "person_search",
                                                 .title = "No leads yet",
                                                 .message = "Add contacts you plan to reach out to.",
                                                 .action = FilledButton(
                                                     {.onPressed = [this] { openThenReload("/crm/leads/new"); },
                                                      .label = "Add lead"})}
                : widgets::EmptyStateWidgetProps{
                      .icon = "contacts",
                      .title = "No contacts match",
                      .message = "Try changing filters or add a new lead.",
                      .action = FilledButton(
                          {.onPressed = [this] { open("/crm/leads/new"); }, .label = "Add lead", .icon = "add"})};
    // Pulled down, the empty list looks again too.
    return Refresh({.onRefresh = [this] { return refresh(); }},
                   ListView({make<widgets::EmptyStateWidget>(std::move(empty))}));
  }

  // Built as they scroll into view: offline the leads list holds every local
  // lead at once, thousands on a busy farm.
  Node rows(const Shown& shown, std::shared_ptr<const std::vector<CrmStage>> stages) {
    if (shown.empty()) return emptyList();
    // The leads grow by "Load more" at the end of the list; the contacts move page by page through
    // pager(), so hasMore is not used for them here.
    const bool more = leads() && shown.hasMore;
    // Shares ownership of the rows with the builder below, which runs later, during scrolling. The
    // item count and the rows then come from the same vector even if the provider has moved on.
    const auto items = shown.shared;
    // The leads get one item more than there are rows, for the footer: 20 leads make 21 items, and
    // index 20 is "Load more" or a spacer. The bottom padding of 88 leaves room for the floating
    // button and uses the same condition as build(), so the two must change together.
    return Refresh({.onRefresh = [this] { return refresh(); }},
                   ListBuilder({.padding = EdgeInsets::ltrb(16, 8, 16, leads() && !bulkMode_ ? 88 : 16),
                                .itemCount = int(items->size()) + (leads() ? 1 : 0),
                                .itemBuilder = [this, items, stages, more](BuildContext&, int i) -> Node {
                                  if (std::size_t(i) < items->size()) {
                                    const CrmListRow& item = (*items)[std::size_t(i)];
                                    // The stages are passed by reference into the shared vector
                                    // that the builder holds, so they outlive the build() that
                                    // made them.
                                    return leads() ? leadRow(item) : contactRow(item, *stages);
                                  }
                                  if (more)
                                    return Center(TextButton(
                                        {.action = [this] { return list().loadMore(); }, .label = "Load more"}));
                                  return SizedBox(0, 24);
                                }}));
  }

  Node pager(const Shown& shown) {
    // No pager for the leads, nor when the contacts fit on one page. An unknown total counts as 0
    // and hides it too. The empty node tells build() to add nothing.
    if (leads() || shown.total.value_or(0) <= kCrmListPageSize) return Node();
    // Copied as a number because the buttons' callbacks outlive the reference to the shown state.
    // The previous button gets its callback from page 2 on, the next button as long as there is
    // more.
    const int page = shown.page;
    return Padding(
        EdgeInsets::symmetric(16, 4),
        Row({.mainAxis = MainAxisAlignment::Center, .spacing = 8},
            {IconButton(
                 {.onPressed = page >= 2 ? Callback([this, page] { detach(list().goToPage(page - 1)); }) : Callback(),
                  .icon = "chevron_left",
                  .tooltip = "Previous page"}),
             Text("Page " + std::to_string(page)),
             IconButton({.onPressed =
                             shown.hasMore ? Callback([this, page] { detach(list().goToPage(page + 1)); }) : Callback(),
                         .icon = "chevron_right",
                         .tooltip = "Next page"})}));
  }

  // Reads the page's fixed config, not the live query, so the title stays the same when the user
  // changes filters. If a config sets both, the due follow-ups win over the stale days.
  std::string title() const {
    const auto& config = widget().config;
    if (!leads()) return "Contacts";
    if (config.followUpsDue) return "Follow-ups due";
    if (config.staleDays) return "Stale leads";
    return "Leads";
  }

  std::vector<Node> actions() {
    std::vector<Node> actions;
    // Built once for both variants, which place it differently: first on the contacts page, after
    // the export on the leads page. The same button enters and leaves bulk mode.
    const Node bulk = IconButton({.onPressed = [this] { setBulk(!bulkMode_); },
                                  .icon = bulkMode_ ? "close" : "checklist",
                                  .tooltip = bulkMode_ ? "Exit bulk mode"
                                             : leads() ? "Bulk select"
                                                       : "Bulk select prospects"});
    // The contacts return early with their shorter set. In bulk mode they hide the export, while
    // the leads keep export and import and hide just "Add lead".
    if (!leads()) {
      actions.push_back(bulk);
      if (!bulkMode_)
        actions.push_back(
            IconButton({.action = [this] { return exportCsv(); }, .icon = "download", .tooltip = "Export leads CSV"}));
      return actions;
    }
    actions.push_back(
        IconButton({.action = [this] { return exportCsv(); }, .icon = "download", .tooltip = "Export CSV"}));
    actions.push_back(bulk);
    actions.push_back(IconButton(
        {.onPressed = [this] { openThenReload("/crm/import"); }, .icon = "upload", .tooltip = "Import CSV"}));
    if (!bulkMode_)
      actions.push_back(IconButton(
          {.onPressed = [this] { openThenReload("/crm/leads/new"); }, .icon = "add", .tooltip = "Add lead"}));
    return actions;
  }

  // The leads: stage, tag, assignee; the contacts: lifecycle and the rest, assignee, tag.
  std::vector<Node> chipRows(const CrmListQuery& query, const std::vector<CrmStage>& stages,
                             const std::vector<CrmTag>& tags, const std::vector<CrmTeamMember>& members) {
    std::vector<Node> rows;
    if (leads()) {
      std::vector<Node> stageChips{
          chip("All", !query.stage, [this](bool) { filter([](CrmListQuery& q) { q.stage.reset(); }); })};
      // Comparing an empty optional with a key is false, so with no stage chosen none of these
      // chips is lit and "All" is. The key is captured by value because the chip outlives the
      // loop.
      for (const auto& key : CrmStages::stageKeys(stages))
        stageChips.push_back(chip(CrmStages::label(key, stages), query.stage == key,
                                  [this, key](bool) { filter([&](CrmListQuery& q) { q.stage = key; }); }));
      rows.push_back(CrmFilterChipRow(std::move(stageChips)));
      // Tapping the chosen chip again keeps it chosen here.
      rows.push_back(CrmFilterChipRow(crmTagChips(tags, query.tag, false, [this](std::optional<std::string> name) {
        filter([&](CrmListQuery& q) { q.tag = std::move(name); });
      })));
      rows.push_back(
          CrmFilterChipRow(crmAssigneeChips(members, query.assignee, false, [this](std::optional<std::int64_t> id) {
            filter([&](CrmListQuery& q) { q.assignee = id; });
          })));
      return rows;
    }
    // Makes the tap handlers of the three lifecycle chips. They ignore the chip's new state, so
    // the three act as a choice of one: tapping the lit chip sets the same value again and does
    // not clear it.
    const auto setLifecycle = [this](std::optional<std::string> value) {
      return [this, value](bool) { filter([&](CrmListQuery& q) { q.lifecycle = value; }); };
    };
    rows.push_back(CrmFilterChipRow({chip("All", !query.lifecycle, setLifecycle(std::nullopt)),
                                     chip("Prospects", query.lifecycle == "prospect", setLifecycle("prospect")),
                                     chip("Clients", query.lifecycle == "client", setLifecycle("client")),
                                     chip("Follow-ups due", query.followUpsDue,
                                          [this](bool on) { filter([&](CrmListQuery& q) { q.followUpsDue = on; }); }),
                                     chip("Stale 30d", query.staleDays == 30, [this](bool on) {
                                       // Lit for exactly 30 days: with a query of 14 the chip is
                                       // unlit, and tapping it replaces 14 by 30. Turning it off
                                       // removes the limit altogether.
                                       filter([&](CrmListQuery& q) {
                                         q.staleDays = on ? std::optional<std::int64_t>(30) : std::nullopt;
                                       });
                                     })}));
    rows.push_back(
        CrmFilterChipRow(crmAssigneeChips(members, query.assignee, true, [this](std::optional<std::int64_t> id) {
          filter([&](CrmListQuery& q) { q.assignee = id; });
        })));
    rows.push_back(CrmFilterChipRow(crmTagChips(tags, query.tag, true, [this](std::optional<std::string> name) {
      filter([&](CrmListQuery& q) { q.tag = std::move(name); });
    })));
    return rows;
  }

  Node bulkBar(const std::vector<CrmStage>& stages, bool stagesKnown, const std::vector<CrmTag>& tags,
               const std::vector<CrmTeamMember>& members) {
    // Entering bulk mode is not enough; the bar appears with the first selected row and goes when
    // the last one is unselected.
    if (!bulkMode_ || selection_.empty()) return Node();
    // Pairs of key and label, in that order, which changeStage() depends on: it shows the second
    // and sends the first.
    std::vector<std::pair<std::string, std::string>> choices;
    if (leads()) {
      for (const auto& key : CrmStages::stageKeys(stages)) choices.emplace_back(key, CrmStages::label(key, stages));
    } else if (stagesKnown) {
      // While the pipeline loads, or after it failed, the stage menu is empty
      // rather than the built-in stages the farmer may have renamed or removed.
      for (const auto& stage : CrmStages::openStages(stages)) choices.emplace_back(stage.key, stage.label.value_or(""));
    }
    // Work on the selection: the bar's actions share one busy key, so while
    // one runs no other starts.
    std::vector<CrmBulkAction> bulk{
        {.label = "Change stage", .icon = "swap_horiz", .action = [this, choices] { return changeStage(choices); }}};
    // With no known members there is nobody to choose from, so "Assign" is left out. It appears by
    // itself once the team has loaded, as build() watches that provider.
    if (!members.empty())
      bulk.push_back({.label = "Assign", .icon = "person_add", .action = [this, members] { return assign(members); }});
    bulk.push_back({.label = "Tags", .icon = "sell", .action = [this, tags] { return editTags(tags); }});
    bulk.push_back({.label = "Delete", .icon = "delete", .action = [this] { return remove(); }});
    return CrmBulkActionBar({.selectedCount = int(selection_.size()), .actions = std::move(bulk)});
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // Watching the list, the stages, the tags and the team here means that news from any of them
    // redraws the page, chips and bulk bar included.
    const Shown& shown = ref.watch(crmListProvider(widget().config));
    const auto& stagesValue = ref.watch(crmPipelineStagesProvider);
    const bool stagesKnown = stagesValue.hasValue() && !stagesValue.hasError();
    // The leads keep the records of a failed reload; the contacts show none then.
    const auto records = [this](const auto& value) { return leads() ? recordsKept(value) : recordsOrNone(value); };
    // Shared rather than local to build(), because the row builder reads the stages again while
    // the user scrolls.
    const auto stages = std::make_shared<const std::vector<CrmStage>>(records(stagesValue));
    const std::vector<CrmTag> tags = records(ref.watch(crmTagsProvider));
    const std::vector<CrmTeamMember> members = records(ref.watch(crmTeamMembersProvider));
    const CrmListQuery& query = list().query();

    // Loading and failure are handled inside this view, so the search field and the chips around
    // it stay usable and a filter that led to an error can be changed.
    Node body =
        widgets::listStateView(shown,
                               {.loadingMessage = leads() ? "Loading leads…" : "Loading contacts…",
                                .onRetry = [this] { detach(list().reload()); },
                                .errorText =
                                    [](std::exception_ptr e) {
                                      // Offline, a filter the kept leads cannot answer says so.
                                      try {
                                        // Rethrown so that the catch clauses can tell the
                                        // exceptions apart by type; a bare exception_ptr cannot be
                                        // inspected.
                                        std::rethrow_exception(e);
                                      } catch (const CrmFiltersNeedConnection&) {
                                        return std::string(kFiltersNeedConnection);
                                      } catch (...) {
                                        return std::string("Failed to load");
                                      }
                                    },
                                .errorIcon = leads() ? std::nullopt : std::optional<std::string>("error_outline")},
                               [&](const Shown& s) { return rows(s, stages); });

    std::vector<Node> column{Padding(EdgeInsets::ltrb(16, 8, 16, 4),
                                     CrmSearchField({.controller = &searchField_,
                                                     .hint = "Search name, phone, email…",
                                                     .onSubmitted = [this](const std::string& text) {
                                                       // Applied when the user submits the text, not at
                                                       // each key press, so typing does not start a load
                                                       // per letter. Spaces around the text are cut off
                                                       // first.
                                                       filter([&](CrmListQuery& q) { q.search = trim(text); });
                                                     }}))};
    for (auto& chips : chipRows(query, *stages, tags, members))
      column.push_back(Padding(EdgeInsets::symmetric(16, 2), std::move(chips)));
    // Takes the height left over by the search field, the chips and the pager, and the rows scroll
    // within it.
    column.push_back(Expanded(std::move(body)));
    // An empty node from pager() tests as false, so no blank row is added.
    if (Node paging = pager(shown)) column.push_back(std::move(paging));

    Node fab;
    if (leads() && !bulkMode_)
      fab = ExtendedFloatingButton(
          {.onPressed = [this] { openThenReload("/crm/leads/new"); }, .label = "Add lead", .icon = "add"});
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = title(), .leading = widgets::appBarBackButton(context, "/crm"), .actions = actions()}),
         .body = Column({.crossAxis = CrossAxisAlignment::Stretch}, std::move(column)),
         .floatingButton = std::move(fab),
         .bottomBar = bulkBar(*stages, stagesKnown, tags, members)});
  }

  // Tied to the state's lifetime: replacing or dropping it ends the listening that initState() set
  // up.
  platform::ProviderSubscription keepList_;
  bool bulkMode_ = false;
  // Server ids of leads, the one kind of record a bulk change can name. Filters and page changes
  // leave it alone, so it can span pages: two rows picked on page 1 and one on page 2 are sent as
  // three.
  std::set<std::int64_t> selection_;
  // Lives in the state because the search field is handed its address at each build; a local in
  // build() would lose the text and leave that pointer dangling.
  TextEditingController searchField_;
};

}  // namespace

std::unique_ptr<StateBase> CrmListPage::createState() const { return std::make_unique<CrmListPageState>(); }

}  // namespace hub::crm
