#include "features/crm_leads/presentation/pages/crm_duplicates_page.h"

#include <cstdint>
#include <vector>

#include "core/network/format_api_error.h"
#include "features/crm/data/crm_service.h"
#include "platform/json/json_fields.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_status_badge.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/section_header.h"

namespace hub::crm_leads {

using crm::crmServiceProvider;

namespace {

using namespace engine;
using nlohmann::json;

constexpr Color kLeadIconColor = 0xFF00695C;
constexpr Color kLeadBadgeColor = 0xFF00897B;
constexpr Color kClientColor = 0xFF5C6BC0;

using Groups = std::vector<json>;

// The records of a group under `key`, objects only.
std::vector<json> recordsOf(const json& group, const char* key) {
  std::vector<json> records;
  if (const json* list = platform::member(group, key); list && list->is_array())
    for (const auto& record : *list)
      if (record.is_object()) records.push_back(record);
  return records;
}

// The first of the two keys that holds text.
std::optional<std::string> reachOf(const json& record, const char* phone, const char* email) {
  auto text = platform::optionalText(record, phone);
  if (!text || text->empty()) text = platform::optionalText(record, email);
  if (text && text->empty()) return std::nullopt;
  return text;
}

class CrmDuplicatesPageState final : public platform::ConsumerState<CrmDuplicatesPage> {
 public:
  void initState() override { detach(load(false)); }

 private:
  Task<void> load(bool keepShown) {
    setState([&] { groups_ = keepShown ? groups_.asReloading() : platform::AsyncValue<Groups>::loading(); });
    auto service = ref().read(crmServiceProvider);
    try {
      auto scanning = service->getDuplicates();
      const json answer = co_await scanning;
      Groups groups = recordsOf(answer, "groups");
      setState([&] { groups_ = platform::AsyncValue<Groups>::data(std::move(groups)); });
    } catch (...) {
      auto error = std::current_exception();
      setState([&] { groups_ = platform::AsyncValue<Groups>::error(error); });
    }
  }

  Task<void> merge(std::int64_t leadId, std::int64_t clientId) {
    auto service = ref().read(crmServiceProvider);
    std::optional<std::string> failure;
    try {
      auto merging = service->mergeLead(leadId, clientId);
      co_await merging;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      showFloatingMessage(context(), {.text = "Error: " + *failure});
      co_return;
    }
    showFloatingMessage(context(), {.text = "Lead merged into client"});
    co_await load(false);
  }

  void push(std::string location) { detach(platform::Router::of(context()).pushAny(std::move(location))); }

  Node card(const json& record, bool lead) {
    const auto id = platform::optionalInt(record, "id");
    Callback onTap;
    if (id) {
      const std::string location = (lead ? "/crm/leads/" : "/booking/clients/") + std::to_string(*id);
      onTap = [this, location] { push(location); };
    }
    return make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
        .title = platform::textOr(record, "name", lead ? "Lead" : "Client"),
        .icon = lead ? "person_search" : "person",
        .color = lead ? kLeadIconColor : kClientColor,
        .subtitle = lead ? reachOf(record, "contact_phone", "contact_email") : reachOf(record, "phone", "email"),
        .onTap = std::move(onTap),
        .badge = make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{
            .label = lead ? "Lead" : "Client", .color = lead ? kLeadBadgeColor : kClientColor})});
  }

  void section(const json& group, std::vector<Node>& out) {
    const bool phone = platform::textOr(group, "match_type", "") == "phone";
    out.push_back(make<widgets::SectionHeader>(widgets::SectionHeaderProps{
        .title = std::string(phone ? "Phone" : "Email") + ": " + platform::textOr(group, "key", ""),
        .icon = phone ? "phone" : "email"}));
    const auto leads = recordsOf(group, "leads");
    const auto clients = recordsOf(group, "clients");
    for (const auto& lead : leads) out.push_back(card(lead, true));
    if (!leads.empty() && !clients.empty()) {
      std::vector<Node> buttons;
      for (const auto& lead : leads)
        for (const auto& client : clients) {
          const auto leadId = platform::optionalInt(lead, "id");
          const auto clientId = platform::optionalInt(client, "id");
          Action merging;
          if (leadId && clientId) merging = [this, l = *leadId, c = *clientId] { return merge(l, c); };
          // One merge at a time: every merge button waits for its answer and
          // the rescan (one key), so a double tap posts one merge.
          buttons.push_back(OutlinedButton({.action = std::move(merging),
                                            .label = "Merge " + platform::textOr(lead, "name", "Lead") + " → " +
                                                     platform::textOr(client, "name", "Client"),
                                            .icon = "merge",
                                            .actionKey = "crm/merge"}));
        }
      out.push_back(Padding(EdgeInsets::ltrb(0, 0, 0, 10), Wrap({.spacing = 8, .runSpacing = 8}, std::move(buttons))));
    }
    for (const auto& client : clients) out.push_back(card(client, false));
  }

  Node list(const Groups& groups) {
    std::vector<Node> children;
    if (groups.empty())
      children.push_back(make<widgets::EmptyStateWidget>(
          widgets::EmptyStateWidgetProps{.icon = "verified_user",
                                         .title = "No duplicates found",
                                         .message = "No matching phone or email across leads and clients."}));
    for (const auto& group : groups) section(group, children);
    return Refresh({.onRefresh = [this] { return load(true); }}, ListView(std::move(children), EdgeInsets::all(16)));
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    Node body = widgets::asyncValueView(groups_,
                                        {.loadingMessage = "Scanning for duplicates…",
                                         .onRetry = [this] { detach(load(false)); },
                                         .errorText = [](std::exception_ptr) { return std::string("Failed to load"); }},
                                        [&](const Groups& groups) { return list(groups); });
    return Scaffold({.appBar = AppBar({.titleText = "Duplicate contacts",
                                       .leading = widgets::appBarBackButton(context, "/crm/settings")}),
                     .body = std::move(body)});
  }

  platform::AsyncValue<Groups> groups_ = platform::AsyncValue<Groups>::loading();
};

}  // namespace

std::unique_ptr<StateBase> CrmDuplicatesPage::createState() const { return std::make_unique<CrmDuplicatesPageState>(); }

}  // namespace hub::crm_leads
