#include "features/crm_leads/presentation/pages/leads_list_page.h"

#include <cstdint>
#include <memory>
#include <set>

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/export_saved_notice.h"
#include "core/utils/file_save_utils.h"
#include "core/utils/text.h"
#include "features/crm/data/crm_lead_ref.h"
#include "features/crm/data/crm_service.h"
#include "features/crm/data/crm_stages.h"
#include "features/crm/data/crm_team_members.h"
#include "features/crm/data/crm_team_provider.h"
#include "features/crm/presentation/utils/crm_bulk_dialogs.h"
#include "features/crm/presentation/widgets/crm_list_kit.h"
#include "features/crm/presentation/widgets/lead_row.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/empty_state_widget.h"

namespace hub::crm_leads {

using crm::askCrmBulkAssignBody;
using crm::askCrmBulkTagsBody;
using crm::confirmCrmBulkDelete;
using crm::crmAssigneeChips;
using crm::CrmBulkAction;
using crm::CrmBulkActionBar;
using crm::CrmFilterChipRow;
using crm::CrmLeadRef;
using crm::crmPipelineStagesProvider;
using crm::CrmSearchField;
using crm::crmServiceProvider;
using crm::CrmStages;
using crm::crmTagChips;
using crm::crmTagsProvider;
using crm::crmTeamMembersProvider;
using crm::LeadFilters;
using crm::leadLocation;
using crm::LeadRow;
using crm::LeadRowProps;

namespace {

using namespace engine;
using nlohmann::json;

constexpr std::int64_t kPageSize = 20;

struct LeadsShown {
  // Shared with the list's item builder, which builds rows as they scroll
  // into view, after the build that made it.
  std::shared_ptr<const std::vector<json>> items = std::make_shared<const std::vector<json>>();
  std::int64_t total = 0;
};

template <typename T>
const std::vector<T>& valueOr(const platform::AsyncValue<std::vector<T>>& value) {
  static const std::vector<T> none;
  return value.hasValue() ? *value.value() : none;
}

class LeadsListPageState final : public platform::ConsumerState<LeadsListPage> {
 public:
  void initState() override { detach(load(false)); }

 private:
  // Every load takes a ticket; only the latest one's answer is shown, so a
  // slow answer for a filter the user has since changed is dropped, and
  // "Load more" appends only to the filters it was asked for.
  Task<void> load(bool keepRows) {
    const std::uint64_t ticket = ++loads_;
    const std::int64_t page = page_;
    setState([&] {
      if (keepRows && leads_.hasValue())
        leads_ = platform::AsyncValue<LeadsShown>::data(*leads_.value()).asReloading();
      else
        leads_ = platform::AsyncValue<LeadsShown>::loading();
    });
    LeadFilters filters{.search = search_,
                        .openOnly = widget().openOnly || widget().staleDays.has_value(),
                        .followUpsDue = widget().followUpsDue,
                        .staleDays = widget().staleDays,
                        .tag = tag_.value_or(""),
                        .assignedTo = assignee_};
    auto service = ref().read(crmServiceProvider);
    try {
      auto listing = service->listLeads(page, kPageSize, stage_, std::move(filters));
      json answer = co_await listing;
      if (ticket != loads_) co_return;
      auto rows = std::make_shared<std::vector<json>>();
      if (page > 1 && leads_.hasValue()) *rows = *leads_.value()->items;
      if (const json* items = platform::member(answer, "items"); items && items->is_array())
        for (const auto& item : *items)
          if (item.is_object()) rows->push_back(item);
      LeadsShown shown{.items = std::move(rows)};
      shown.total = platform::optionalInt(answer, "total").value_or(0);
      setState([&] { leads_ = platform::AsyncValue<LeadsShown>::data(std::move(shown)); });
    } catch (...) {
      if (ticket != loads_) co_return;
      auto error = std::current_exception();
      setState([&] { leads_ = leads_.withError(error); });
    }
  }

  void reload() {
    page_ = 1;
    detach(load(false));
  }

  void loadMore() {
    if (leads_.isLoading()) return;
    ++page_;
    detach(load(true));
  }

  Task<void> refresh() {
    page_ = 1;
    co_await load(true);
  }

  void setBulk(bool on) {
    setState([&] {
      bulkMode_ = on;
      selection_.clear();
    });
  }

  void toggle(std::int64_t id) {
    setState([&] {
      if (!selection_.erase(id)) selection_.insert(id);
    });
  }

  void message(const std::string& text) { showFloatingMessage(context(), {.text = text}); }

  // Sends one bulk body for the selection; the guard keeps the bar busy
  // from the tap to the answer, so the action runs once.
  Task<void> runBulk(json body, std::string success) {
    body["ids"] = json(std::vector<std::int64_t>(selection_.begin(), selection_.end()));
    auto service = ref().read(crmServiceProvider);
    std::optional<std::string> failure;
    try {
      auto sending = service->bulkUpdateLeads(std::move(body));
      co_await sending;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      message("Error: " + *failure);
      co_return;
    }
    message(success);
    setBulk(false);
    page_ = 1;
    co_await load(true);
  }

  std::string countText() const { return std::to_string(selection_.size()); }

  Task<void> changeStage(std::vector<std::string> keys, std::vector<json> stages) {
    std::vector<MenuEntry> entries;
    for (const auto& key : keys) entries.push_back({.label = CrmStages::label(key, stages)});
    auto choosing = showMenu(context(), std::move(entries));
    const auto chosen = co_await choosing;
    if (!chosen || *chosen < 0 || std::size_t(*chosen) >= keys.size()) co_return;
    json body = json::object();
    body["stage"] = keys[std::size_t(*chosen)];
    co_await runBulk(std::move(body), "Updated " + countText() + " leads");
  }

  Task<void> assign(std::vector<json> members) {
    auto asking = askCrmBulkAssignBody(context(), std::move(members));
    auto body = co_await asking;
    if (body) co_await runBulk(std::move(*body), "Assigned " + countText() + " leads");
  }

  Task<void> editTags(std::vector<json> tags) {
    auto asking = askCrmBulkTagsBody(context(), std::move(tags));
    auto body = co_await asking;
    if (body) co_await runBulk(std::move(*body), "Updated tags on " + countText() + " leads");
  }

  Task<void> remove() {
    const std::string n = countText();
    auto asking = confirmCrmBulkDelete(context(), "Remove " + n + " lead(s) and their activities?");
    if (!co_await asking) co_return;
    json body = json::object();
    body["delete"] = true;
    co_await runBulk(std::move(body), "Deleted " + n + " leads");
  }

  Task<void> exportCsv() {
    auto service = ref().read(crmServiceProvider);
    try {
      auto exporting = service->exportLeadsCsv(stage_, tag_);
      auto bytes = co_await exporting;
      auto saving = saveBytesToFile(std::move(bytes), "crm-leads.csv");
      const std::string path = co_await saving;
      notifyExportSaved(context(), "crm-leads.csv", path);
    } catch (...) {
      message("Export failed: " + formatApiError(std::current_exception()));
    }
  }

  void open(std::string location) { detach(openThenReload(std::move(location))); }

  // A lead added, edited or imported there shows as soon as the user is back.
  Task<void> openThenReload(std::string location) {
    auto pushing = platform::Router::of(context()).pushAny(std::move(location));
    co_await pushing;
    page_ = 1;
    co_await load(true);
  }

  Node filterChip(std::string label, bool selected, Callback onTap) {
    return Chip({.variant = ChipVariant::Filter,
                 .label = std::move(label),
                 .selected = selected,
                 .onSelected = [onTap = std::move(onTap)](bool) { onTap(); }});
  }

  Node row(const json& lead) {
    LeadRowProps row{.lead = &lead};
    // Bulk actions are the server's, so a lead it does not know yet (a
    // local id) cannot be selected.
    const auto ref = [&]() -> std::optional<CrmLeadRef> {
      try {
        return CrmLeadRef::of(lead);
      } catch (const std::exception&) {
        return std::nullopt;
      }
    }();
    const auto serverId = ref ? ref->serverId() : std::nullopt;
    Key key;
    if (serverId)
      key = Key(*serverId);
    else if (auto local = ref ? ref->localId() : std::nullopt)
      key = Key(*local);
    if (bulkMode_) {
      if (serverId) {
        const std::int64_t id = *serverId;
        row.selected = selection_.count(id) > 0;
        row.onSelected = [this, id](bool) { toggle(id); };
        row.onTap = [this, id] { toggle(id); };
      }
    } else if (auto location = leadLocation(lead)) {
      row.onTap = [this, location = *location] { open(location); };
    }
    return LeadRow(std::move(row)).withKey(std::move(key));
  }

  Node list(const LeadsShown& shown) {
    // Pulled down, the empty list looks again too.
    if (shown.items->empty())
      return Refresh(
          {.onRefresh = [this] { return refresh(); }},
          ListView({make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
              .icon = "person_search",
              .title = "No leads yet",
              .message = "Add contacts you plan to reach out to.",
              .action = FilledButton({.onPressed = [this] { open("/crm/leads/new"); }, .label = "Add lead"})})}));
    // Built as they scroll into view: offline the list holds every local
    // lead at once, thousands on a busy farm.
    const bool more = page_ * kPageSize < shown.total;
    return Refresh(
        {.onRefresh = [this] { return refresh(); }},
        ListBuilder({.padding = EdgeInsets::ltrb(16, 8, 16, bulkMode_ ? 16 : 88),
                     .itemCount = int(shown.items->size()) + 1,
                     .itemBuilder = [this, items = shown.items, more](BuildContext&, int i) -> Node {
                       if (std::size_t(i) < items->size()) return row((*items)[std::size_t(i)]);
                       if (more) return Center(TextButton({.onPressed = [this] { loadMore(); }, .label = "Load more"}));
                       return SizedBox(0, 24);
                     }}));
  }

  std::string title() const {
    if (widget().followUpsDue) return "Follow-ups due";
    if (widget().staleDays) return "Stale leads";
    return "Leads";
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& stagesValue = ref.watch(crmPipelineStagesProvider);
    const std::vector<json> stages = valueOr(stagesValue);
    const std::vector<std::string> keys = CrmStages::stageKeys(stages);
    const std::vector<json> tags = valueOr(ref.watch(crmTagsProvider));
    const std::vector<json> members = valueOr(ref.watch(crmTeamMembersProvider));

    std::vector<Node> actions{
        IconButton({.onPressed = [this] { detach(exportCsv()); }, .icon = "download", .tooltip = "Export CSV"}),
        IconButton({.onPressed = [this] { setBulk(!bulkMode_); },
                    .icon = bulkMode_ ? "close" : "checklist",
                    .tooltip = bulkMode_ ? "Exit bulk mode" : "Bulk select"}),
        IconButton({.onPressed = [this] { open("/crm/import"); }, .icon = "upload", .tooltip = "Import CSV"})};
    if (!bulkMode_)
      actions.push_back(
          IconButton({.onPressed = [this] { open("/crm/leads/new"); }, .icon = "add", .tooltip = "Add lead"}));

    std::vector<Node> stageChips{filterChip("All", !stage_, [this] {
      stage_.reset();
      reload();
    })};
    for (const auto& key : keys)
      stageChips.push_back(filterChip(CrmStages::label(key, stages), stage_ == key, [this, key] {
        stage_ = key;
        reload();
      }));
    // Tapping the chosen chip again keeps it chosen here.
    std::vector<Node> tagChips = crmTagChips(tags, tag_, false, [this](std::optional<std::string> name) {
      tag_ = std::move(name);
      reload();
    });
    std::vector<Node> memberChips = crmAssigneeChips(members, assignee_, false, [this](std::optional<std::int64_t> id) {
      assignee_ = id;
      reload();
    });

    Node body = widgets::asyncValueView(leads_,
                                        {.loadingMessage = "Loading leads…",
                                         .onRetry = [this] { detach(load(true)); },
                                         .errorText = [](std::exception_ptr) { return std::string("Failed to load"); }},
                                        [&](const LeadsShown& shown) { return list(shown); });

    Node bottomBar;
    if (bulkMode_ && !selection_.empty()) {
      std::vector<CrmBulkAction> bulk{{.label = "Change stage", .icon = "swap_horiz", .action = [this, keys, stages] {
                                         return changeStage(keys, stages);
                                       }}};
      if (!members.empty())
        bulk.push_back(
            {.label = "Assign", .icon = "person_add", .action = [this, members] { return assign(members); }});
      bulk.push_back({.label = "Tags", .icon = "sell", .action = [this, tags] { return editTags(tags); }});
      bulk.push_back({.label = "Delete", .icon = "delete", .action = [this] { return remove(); }});
      bottomBar = CrmBulkActionBar({.selectedCount = int(selection_.size()), .actions = std::move(bulk)});
    }

    return Scaffold(
        {.appBar = AppBar({.titleText = title(),
                           .leading = widgets::appBarBackButton(context, "/crm"),
                           .actions = std::move(actions)}),
         .body = Column({.crossAxis = CrossAxisAlignment::Stretch},
                        {Padding(EdgeInsets::ltrb(16, 8, 16, 4), CrmSearchField({.controller = &search_field_,
                                                                                 .hint = "Search name, phone, email…",
                                                                                 .onSubmitted =
                                                                                     [this](const std::string& text) {
                                                                                       search_ = trim(text);
                                                                                       reload();
                                                                                     }})),
                         Padding(EdgeInsets::symmetric(16, 2), CrmFilterChipRow(std::move(stageChips))),
                         Padding(EdgeInsets::symmetric(16, 2), CrmFilterChipRow(std::move(tagChips))),
                         Padding(EdgeInsets::symmetric(16, 2), CrmFilterChipRow(std::move(memberChips))),
                         Expanded(std::move(body))}),
         .floatingButton =
             bulkMode_ ? Node()
                       : ExtendedFloatingButton(
                             {.onPressed = [this] { open("/crm/leads/new"); }, .label = "Add lead", .icon = "add"}),
         .bottomBar = std::move(bottomBar)});
  }

  platform::AsyncValue<LeadsShown> leads_ = platform::AsyncValue<LeadsShown>::loading();
  std::uint64_t loads_ = 0;
  std::int64_t page_ = 1;
  std::string search_;
  std::optional<std::string> stage_;
  std::optional<std::string> tag_;
  std::optional<std::int64_t> assignee_;
  bool bulkMode_ = false;
  std::set<std::int64_t> selection_;
  TextEditingController search_field_;
};

}  // namespace

std::unique_ptr<StateBase> LeadsListPage::createState() const { return std::make_unique<LeadsListPageState>(); }

}  // namespace hub::crm_leads
