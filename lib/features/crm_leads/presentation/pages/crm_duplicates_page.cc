/*
 * Scans for leads and clients that share a contact and lets the user merge a lead into a client.
 * The state has one source of truth, groups_, which load() moves through loading to data or error
 * and build() renders. A merge changes nothing locally: once it succeeds it runs load() again, so
 * the groups shown come from a fresh scan. Cards open the lead's or client's own page.
 */
#include "features/crm_leads/presentation/pages/crm_duplicates_page.h"

#include <cstdint>
#include <vector>

#include "core/network/format_api_error.h"
#include "features/booking/locations/booking_locations.h"
#include "features/crm/data/crm_service.h"
#include "features/crm_leads/data/duplicate_groups.h"
#include "features/crm_leads/locations/lead_locations.h"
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

constexpr Color kLeadIconColor = 0xFF00695C;
constexpr Color kLeadBadgeColor = 0xFF00897B;
constexpr Color kClientColor = 0xFF5C6BC0;

using Groups = std::vector<DuplicateGroup>;

class CrmDuplicatesPageState final : public platform::ConsumerState<CrmDuplicatesPage> {
 public:
  // Detached because initState cannot wait; a failed scan is caught inside load() and ends up in
  // groups_.
  void initState() override { detach(load(false)); }

 private:
  // With keepShown the state is derived from the present groups through asReloading(), as the pull
  // to refresh asks; otherwise it drops to plain loading, as for the first scan, a retry and the
  // rescan after a merge. The scan's failure is stored rather than rethrown, so callers that await
  // this see it finish either way.
  Task<void> load(bool keepShown) {
    setState([&] { groups_ = keepShown ? groups_.asReloading() : platform::AsyncValue<Groups>::loading(); });
    auto service = ref().read(crmServiceProvider);
    try {
      auto scanning = readDuplicateGroups(service);
      Groups groups = co_await scanning;
      setState([&] { groups_ = platform::AsyncValue<Groups>::data(std::move(groups)); });
    } catch (...) {
      auto error = std::current_exception();
      setState([&] { groups_ = platform::AsyncValue<Groups>::error(error); });
    }
  }

  // The outcome is taken out of the try block first, so only a failure of the merge itself is
  // reported as one. On failure the groups stay as they are and no rescan runs. On success the
  // rescan is awaited, which makes the button's action last until the new groups are in.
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

  // The lead flag picks the fallback title, icon, colours and route together, so it must match the
  // list the record came from. A record without an id still gets a card, but with no tap callback.
  // The callback owns its location text, such as "/crm/leads/7" for lead 7, and so does not depend
  // on the record after the build.
  Node card(const DuplicateContact& record, bool lead) {
    Callback onTap;
    if (const auto id = record.id) {
      std::string location = lead ? leadLocation(*id) : booking::clientLocation(*id);
      onTap = [this, location = std::move(location)] { push(location); };
    }
    return make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
        .title = record.name.value_or(lead ? "Lead" : "Client"),
        .icon = lead ? "person_search" : "person",
        .color = lead ? kLeadIconColor : kClientColor,
        .subtitle = record.reach,
        .onTap = std::move(onTap),
        .badge = make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{
            .label = lead ? "Lead" : "Client", .color = lead ? kLeadBadgeColor : kClientColor})});
  }

  // Appends to the caller's list in a fixed order: header, leads, merge buttons, clients. The
  // buttons appear only if both sides have a record, one for each pair, so 2 leads and 3 clients
  // give 6.
  void section(const DuplicateGroup& group, std::vector<Node>& out) {
    const bool phone = group.byPhone;
    out.push_back(make<widgets::SectionHeader>(widgets::SectionHeaderProps{
        .title = std::string(phone ? "Phone" : "Email") + ": " + group.key, .icon = phone ? "phone" : "email"}));
    const auto& leads = group.leads;
    const auto& clients = group.clients;
    for (const auto& lead : leads) out.push_back(card(lead, true));
    if (!leads.empty() && !clients.empty()) {
      std::vector<Node> buttons;
      for (const auto& lead : leads)
        for (const auto& client : clients) {
          const auto leadId = lead.id;
          const auto clientId = client.id;
          Action merging;
          // Both ids are needed for the request; if either is missing the action stays empty. The
          // ids are captured by value because the callback runs after this loop has ended.
          if (leadId && clientId) merging = [this, l = *leadId, c = *clientId] { return merge(l, c); };
          // One merge at a time: every merge button waits for its answer and
          // the rescan (one key), so a double tap posts one merge.
          buttons.push_back(
              OutlinedButton({.action = std::move(merging),
                              .label = "Merge " + lead.name.value_or("Lead") + " → " + client.name.value_or("Client"),
                              .icon = "merge",
                              .actionKey = "crm/merge"}));
        }
      out.push_back(Padding(EdgeInsets::ltrb(0, 0, 0, 10), Wrap({.spacing = 8, .runSpacing = 8}, std::move(buttons))));
    }
    for (const auto& client : clients) out.push_back(card(client, false));
  }

  // The empty state sits inside the same ListView as the groups would, so the page can still be
  // pulled to scan again when nothing was found.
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
