#include "features/crm/presentation/pages/contacts_page.h"

#include <cstdint>
#include <memory>
#include <set>

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/export_saved_notice.h"
#include "core/utils/file_save_utils.h"
#include "core/utils/text.h"
#include "features/crm/data/crm_service.h"
#include "features/crm/data/crm_stages.h"
#include "features/crm/data/crm_team_members.h"
#include "features/crm/data/crm_team_provider.h"
#include "features/crm/presentation/utils/crm_bulk_dialogs.h"
#include "features/crm/presentation/widgets/contact_row.h"
#include "features/crm/presentation/widgets/crm_list_kit.h"
#include "platform/json/json_fields.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/empty_state_widget.h"

namespace hub::crm {
namespace {

using namespace engine;
using nlohmann::json;

constexpr std::int64_t kContactsPerPage = 20;

struct ContactsShown {
  std::vector<json> items;
  std::int64_t total = 0;
};

// A list provider's records, or none while it loads or after it failed.
std::vector<json> recordsOrNone(const platform::AsyncValue<std::vector<json>>& value) {
  return value.hasValue() && !value.hasError() ? *value.value() : std::vector<json>{};
}

class ContactsPageState final : public platform::ConsumerState<ContactsPage> {
 public:
  void initState() override {
    lifecycle_ = widget().lifecycle;
    staleDays_ = widget().staleDays;
    detach(load(false));
  }

 private:
  // Every load takes a ticket and only the latest one's answer is shown:
  // loads overlap while the user changes filters or pages, and a slow answer
  // for earlier ones must not replace the list asked for last.
  Task<void> load(bool keepRows) {
    const std::uint64_t ticket = ++loads_;
    setState([&] {
      contacts_ =
          keepRows && contacts_.hasValue() ? contacts_.asReloading() : platform::AsyncValue<ContactsShown>::loading();
    });
    ContactFilters filters{.search = search_,
                           .lifecycle = lifecycle_.value_or(""),
                           .tag = tag_.value_or(""),
                           .staleDays = staleDays_,
                           .followUpsDue = followUpsDue_,
                           .assignedTo = assignee_};
    auto service = ref().read(crmServiceProvider);
    try {
      auto listing = service->listContacts(page_, std::move(filters));
      const json answer = co_await listing;
      if (ticket != loads_) co_return;
      ContactsShown shown;
      if (const json* items = platform::member(answer, "items"); items && items->is_array())
        for (const auto& item : *items)
          if (item.is_object() && platform::optionalInt(item, "id")) shown.items.push_back(item);
      shown.total = platform::optionalInt(answer, "total").value_or(0);
      setState([&] { contacts_ = platform::AsyncValue<ContactsShown>::data(std::move(shown)); });
    } catch (...) {
      if (ticket != loads_) co_return;
      auto error = std::current_exception();
      setState([&] { contacts_ = contacts_.withError(error); });
    }
  }

  void reload() {
    page_ = 1;
    detach(load(false));
  }

  void goToPage(std::int64_t page) {
    page_ = page;
    detach(load(false));
  }

  Task<void> refresh() { co_await load(true); }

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

  void push(std::string location) { detach(platform::Router::of(context()).pushAny(std::move(location))); }

  std::string countText() const { return std::to_string(selection_.size()); }

  // One bulk body for the selection. The guard keeps the bar busy from the
  // tap to the answer, so a second tap meanwhile sends nothing.
  Task<void> runBulk(json body, std::optional<std::string> success) {
    if (selection_.empty()) co_return;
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
    if (success) message(*success);
    setBulk(false);
    co_await load(true);
  }

  Task<void> changeStage(std::vector<json> openStages) {
    std::vector<MenuEntry> entries;
    for (const auto& stage : openStages) entries.push_back({.label = platform::textOr(stage, "label", "")});
    auto choosing = showMenu(context(), std::move(entries));
    const auto chosen = co_await choosing;
    if (!chosen || *chosen < 0 || std::size_t(*chosen) >= openStages.size()) co_return;
    json body = json::object();
    body["stage"] = platform::textOr(openStages[std::size_t(*chosen)], "stage_key", "");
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
    auto asking = confirmCrmBulkDelete(context(), "Remove " + n + " prospect(s)?");
    if (!co_await asking) co_return;
    json body = json::object();
    body["delete"] = true;
    co_await runBulk(std::move(body), std::nullopt);
  }

  Task<void> exportCsv() {
    auto service = ref().read(crmServiceProvider);
    try {
      auto exporting = service->exportLeadsCsv(std::nullopt, tag_);
      auto bytes = co_await exporting;
      auto saving = saveBytesToFile(std::move(bytes), "crm-leads.csv");
      const std::string path = co_await saving;
      notifyExportSaved(context(), "crm-leads.csv", path);
    } catch (...) {
      message("Export failed: " + formatApiError(std::current_exception()));
    }
  }

  // The filters' chip: tapping reports the chip's new selected state.
  static Node chip(std::string label, bool selected, std::function<void(bool)> onTap) {
    return Chip({.variant = ChipVariant::Filter,
                 .label = std::move(label),
                 .selected = selected,
                 .onSelected = std::move(onTap)});
  }

  Node row(const json& contact, const std::vector<json>& stages) {
    const std::int64_t id = *platform::optionalInt(contact, "id");
    ContactRowProps props{.contact = &contact, .stages = &stages, .bulkMode = bulkMode_};
    if (!isLeadContact(contact)) {
      props.onTap = [this, id] { push("/booking/clients/" + std::to_string(id)); };
    } else if (bulkMode_) {
      props.selected = selection_.count(id) > 0;
      props.onSelected = [this, id](bool) { toggle(id); };
      props.onTap = [this, id] { toggle(id); };
    } else {
      props.onTap = [this, id] { push("/crm/leads/" + std::to_string(id)); };
    }
    return ContactRow(std::move(props))
        .withKey(Key((isLeadContact(contact) ? "lead-" : "client-") + std::to_string(id)));
  }

  Node list(const ContactsShown& shown, const std::vector<json>& stages) {
    if (shown.items.empty())
      return Refresh(
          {.onRefresh = [this] { return refresh(); }},
          ListView({make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
              .icon = "contacts",
              .title = "No contacts match",
              .message = "Try changing filters or add a new lead.",
              .action = FilledButton(
                  {.onPressed = [this] { push("/crm/leads/new"); }, .label = "Add lead", .icon = "add"})})}));
    std::vector<Node> rows;
    for (const auto& contact : shown.items) rows.push_back(row(contact, stages));
    return Refresh({.onRefresh = [this] { return refresh(); }},
                   ListView(std::move(rows), EdgeInsets::ltrb(16, 8, 16, 16)));
  }

  Node pager(std::int64_t total) {
    if (total <= kContactsPerPage) return Node();
    const std::int64_t page = page_;
    return Padding(
        EdgeInsets::symmetric(16, 4),
        Row({.mainAxis = MainAxisAlignment::Center, .spacing = 8},
            {IconButton({.onPressed = page >= 2 ? Callback([this, page] { goToPage(page - 1); }) : Callback(),
                         .icon = "chevron_left",
                         .tooltip = "Previous page"}),
             Text("Page " + std::to_string(page)),
             IconButton({.onPressed = page * kContactsPerPage < total ? Callback([this, page] { goToPage(page + 1); })
                                                                      : Callback(),
                         .icon = "chevron_right",
                         .tooltip = "Next page"})}));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& stagesValue = ref.watch(crmPipelineStagesProvider);
    // While the pipeline loads, or after it failed, the stage menu is empty
    // rather than the built-in stages the farmer may have renamed or removed.
    const bool stagesKnown = stagesValue.hasValue() && !stagesValue.hasError();
    const std::vector<json> stages = recordsOrNone(stagesValue);
    const std::vector<json> openStages = stagesKnown ? CrmStages::openStages(stages) : std::vector<json>{};
    const std::vector<json> tags = recordsOrNone(ref.watch(crmTagsProvider));
    const std::vector<json> members = recordsOrNone(ref.watch(crmTeamMembersProvider));

    std::vector<Node> actions{IconButton({.onPressed = [this] { setBulk(!bulkMode_); },
                                          .icon = bulkMode_ ? "close" : "checklist",
                                          .tooltip = bulkMode_ ? "Exit bulk mode" : "Bulk select prospects"})};
    if (!bulkMode_)
      actions.push_back(IconButton(
          {.onPressed = [this] { detach(exportCsv()); }, .icon = "download", .tooltip = "Export leads CSV"}));

    const auto setLifecycle = [this](std::optional<std::string> value) {
      return [this, value](bool) {
        lifecycle_ = value;
        reload();
      };
    };
    std::vector<Node> filterChips{chip("All", !lifecycle_, setLifecycle(std::nullopt)),
                                  chip("Prospects", lifecycle_ == "prospect", setLifecycle("prospect")),
                                  chip("Clients", lifecycle_ == "client", setLifecycle("client")),
                                  chip("Follow-ups due", followUpsDue_,
                                       [this](bool on) {
                                         followUpsDue_ = on;
                                         reload();
                                       }),
                                  chip("Stale 30d", staleDays_ == 30, [this](bool on) {
                                    staleDays_ = on ? std::optional<std::int64_t>(30) : std::nullopt;
                                    reload();
                                  })};

    std::vector<Node> memberChips = crmAssigneeChips(members, assignee_, true, [this](std::optional<std::int64_t> id) {
      assignee_ = id;
      reload();
    });
    std::vector<Node> tagChips = crmTagChips(tags, tag_, true, [this](std::optional<std::string> name) {
      tag_ = std::move(name);
      reload();
    });

    Node body = widgets::asyncValueView(contacts_,
                                        {.loadingMessage = "Loading contacts…",
                                         .onRetry = [this] { detach(load(false)); },
                                         .errorText = [](std::exception_ptr) { return std::string("Failed to load"); },
                                         .errorIcon = "error_outline"},
                                        [&](const ContactsShown& shown) { return list(shown, stages); });
    const std::int64_t total = contacts_.hasValue() && !contacts_.hasError() ? contacts_.value()->total : 0;

    Node bottomBar;
    if (bulkMode_ && !selection_.empty()) {
      std::vector<CrmBulkAction> bulk{{.label = "Change stage", .icon = "swap_horiz", .action = [this, openStages] {
                                         return changeStage(openStages);
                                       }}};
      if (!members.empty())
        bulk.push_back(
            {.label = "Assign", .icon = "person_add", .action = [this, members] { return assign(members); }});
      bulk.push_back({.label = "Tags", .icon = "sell", .action = [this, tags] { return editTags(tags); }});
      bulk.push_back({.label = "Delete", .icon = "delete", .action = [this] { return remove(); }});
      bottomBar = CrmBulkActionBar({.selectedCount = int(selection_.size()), .actions = std::move(bulk)});
    }

    std::vector<Node> column{
        Padding(EdgeInsets::ltrb(16, 8, 16, 4), CrmSearchField({.controller = &searchField_,
                                                                .hint = "Search name, phone, email…",
                                                                .onSubmitted =
                                                                    [this](const std::string& text) {
                                                                      search_ = trim(text);
                                                                      reload();
                                                                    }})),
        Padding(EdgeInsets::symmetric(16, 2), CrmFilterChipRow(std::move(filterChips))),
        Padding(EdgeInsets::symmetric(16, 2), CrmFilterChipRow(std::move(memberChips))),
        Padding(EdgeInsets::symmetric(16, 2), CrmFilterChipRow(std::move(tagChips))), Expanded(std::move(body))};
    if (Node paging = pager(total)) column.push_back(std::move(paging));
    return Scaffold({.appBar = AppBar({.titleText = "Contacts",
                                       .leading = widgets::appBarBackButton(context, "/crm"),
                                       .actions = std::move(actions)}),
                     .body = Column({.crossAxis = CrossAxisAlignment::Stretch}, std::move(column)),
                     .bottomBar = std::move(bottomBar)});
  }

  platform::AsyncValue<ContactsShown> contacts_ = platform::AsyncValue<ContactsShown>::loading();
  std::uint64_t loads_ = 0;
  std::int64_t page_ = 1;
  std::string search_;
  std::optional<std::string> lifecycle_;
  std::optional<std::string> tag_;
  std::optional<std::int64_t> assignee_;
  bool followUpsDue_ = false;
  std::optional<std::int64_t> staleDays_;
  bool bulkMode_ = false;
  std::set<std::int64_t> selection_;
  TextEditingController searchField_;
};

}  // namespace

std::unique_ptr<StateBase> ContactsPage::createState() const { return std::make_unique<ContactsPageState>(); }

}  // namespace hub::crm
