#include "features/crm/presentation/pages/crm_home_page.h"

#include <cstdint>

#include "core/theme/app_theme_scope.h"
#include "features/crm/data/crm_service.h"
#include "features/crm/presentation/sheets/lead_form_sheet.h"
#include "features/crm/presentation/widgets/lead_row.h"
#include "features/crm/presentation/widgets/lead_stage_badge.h"
#include "features/crm_leads/locations/lead_locations.h"
#include "platform/intl/date_format.h"
#include "platform/intl/date_time.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_stat_chip.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/responsive_container.h"
#include "shared/widgets/section_header.h"

namespace hub::crm {
namespace {

using namespace engine;
using nlohmann::json;

// A count of the summary; 0 when absent or not a number.
std::int64_t countOf(const json& summary, const char* key) {
  const json* value = platform::member(summary, key);
  return value && value->is_number() ? value->get<std::int64_t>() : 0;
}

const json& listOf(const json& summary, const char* key) {
  static const json none = json::array();
  const json* value = platform::member(summary, key);
  return value && value->is_array() ? *value : none;
}

class CrmHomePageState final : public platform::ConsumerState<CrmHomePage> {
 public:
  void initState() override { detach(load()); }

 private:
  Task<void> load() {
    const std::uint64_t ticket = ++loads_;
    setState([&] { summary_ = platform::AsyncValue<json>::loading(); });
    auto service = ref().read(crmServiceProvider);
    try {
      auto reading = service->getSummary();
      json summary = co_await reading;
      if (ticket != loads_) co_return;
      setState([&] { summary_ = platform::AsyncValue<json>::data(std::move(summary)); });
    } catch (...) {
      if (ticket != loads_) co_return;
      auto error = std::current_exception();
      setState([&] { summary_ = platform::AsyncValue<json>::error(error); });
    }
  }

  void open(std::string location) { detach(platform::Router::of(context()).pushAny(std::move(location))); }

  Task<void> addLead() {
    auto asking = showLeadFormSheet(context());
    const auto created = co_await asking;
    if (!created) co_return;
    if (auto id = created->serverId())
      open(crm_leads::leadLocation(*id));
    else
      open(crm_leads::localLeadLocation(*created->localId()));
  }

  Node leadRow(const json& lead) {
    Callback onTap;
    if (auto location = leadLocation(CrmListRow::fromLead(lead)))
      onTap = [this, location = *location] { open(location); };
    return make<widgets::CommerceRecordCard>(
        widgets::CommerceRecordCardProps{.title = platform::textOr(lead, "name", "Lead"),
                                         .icon = "person",
                                         .color = kLeadTeal,
                                         .subtitle = platform::optionalText(lead, "contact_phone"),
                                         .onTap = std::move(onTap),
                                         .badge = make<LeadStageBadge>(platform::textOr(lead, "stage", "new"))});
  }

  Node activityRow(const json& activity, const theme::ThemeDescription& t) {
    std::vector<Node> lines{Text(platform::textOr(activity, "summary", ""))};
    if (auto text = platform::optionalText(activity, "occurred_at"))
      if (auto at = platform::DateTime::parseIso(*text))
        lines.push_back(
            Text(platform::formatDate(at->toLocal(), "MMMd") + " " + platform::formatDate(at->toLocal(), "jm"),
                 {.style = t.textTheme.bodySmall}));
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Row({.spacing = 12},
                     {Icon("chat_bubble", {.color = kLeadTeal}),
                      Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 2}, std::move(lines)))}),
        .padding = EdgeInsets::all(12)});
  }

  Node chip(std::string label, std::int64_t value, std::string icon, Color color, std::string location) {
    return make<widgets::CommerceStatChip>(
        widgets::CommerceStatChipProps{.label = std::move(label),
                                       .value = std::to_string(value),
                                       .icon = std::move(icon),
                                       .color = color,
                                       .onTap = [this, location = std::move(location)] { open(location); },
                                       .width = 168.0});
  }

  Node home(const json& s, const theme::ThemeDescription& t) {
    std::vector<Node> body;
    body.push_back(make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
        .title = "Sales CRM",
        .child = Text("Track prospects and outreach until they become clients for bookings and invoices."),
        .icon = "handshake"}));
    body.push_back(
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "At a glance", .icon = "insights"}));
    body.push_back(make<widgets::CommerceStatsRow>(std::vector<Node>{
        chip("In pipeline", countOf(s, "pipeline_open_count"), "filter_alt", 0xFF00897B, "/crm/leads?open_only=1"),
        chip("Follow-ups due", countOf(s, "follow_ups_due_today") + countOf(s, "follow_ups_overdue"),
             "notifications_active", 0xFFF9A825, "/crm/follow-ups"),
        chip("Won this month", countOf(s, "won_this_month"), "emoji_events", 0xFF43A047, "/crm/analytics"),
        chip("Dormant clients", countOf(s, "dormant_clients_count"), "person_off", 0xFF5C6BC0,
             "/crm/contacts?lifecycle=client&stale_days=30")}));

    const std::pair<const char*, const char*> actions[] = {
        {"Contacts", "/crm/contacts"},     {"All leads", "/crm/leads"},     {"Pipeline", "/crm/pipeline"},
        {"Follow-ups", "/crm/follow-ups"}, {"Import CSV", "/crm/import"},   {"Broadcast", "/crm/broadcast"},
        {"Analytics", "/crm/analytics"},   {"Clients", "/booking/clients"}, {"Bookings", "/booking"}};
    std::vector<Node> buttons;
    for (std::size_t i = 0; i < std::size(actions); ++i) {
      ButtonProps button{.onPressed = [this, location = std::string(actions[i].second)] { open(location); },
                         .label = actions[i].first};
      buttons.push_back(i < 2 ? FilledButton(std::move(button)) : OutlinedButton(std::move(button)));
    }
    body.push_back(make<widgets::QuorvelCard>(
        widgets::QuorvelCardProps{.child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12},
                                                  {Text("Quick actions", {.style = t.textTheme.titleMedium}),
                                                   Wrap({.spacing = 8, .runSpacing = 8}, std::move(buttons))}),
                                  .padding = EdgeInsets::all(16)}));

    if (const json& due = listOf(s, "due_leads"); !due.empty()) {
      body.push_back(
          make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Follow-ups due", .icon = "schedule"}));
      for (const auto& lead : due) body.push_back(leadRow(lead));
    }
    if (const json& stale = listOf(s, "stale_leads"); !stale.empty()) {
      body.push_back(
          make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Needs attention (14+ days)",
                                                                   .actionLabel = "View all",
                                                                   .onAction = [this] { open("/crm/leads/stale"); },
                                                                   .icon = "warning"}));
      for (const auto& lead : stale) body.push_back(leadRow(lead));
    }
    if (const json& recent = listOf(s, "recent_activities"); !recent.empty()) {
      body.push_back(
          make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Recent activity", .icon = "history"}));
      for (const auto& activity : recent) body.push_back(activityRow(activity, t));
    }
    // Room for the floating button below the last row.
    body.push_back(SizedBox(0, 88));
    return Refresh({.onRefresh = [this] { return load(); }},
                   ListView({make<widgets::ResponsiveContainer>(widgets::ResponsiveContainerProps{
                       .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12}, std::move(body)),
                       .maxWidth = 1200})}));
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto& t = theme::themeOf(context);
    Node body = widgets::asyncValueView(summary_,
                                        {.loadingMessage = "Loading CRM…",
                                         .onRetry = [this] { detach(load()); },
                                         .errorText = [](std::exception_ptr) { return std::string("Failed to load"); }},
                                        [&](const json& s) { return home(s, t); });
    return Scaffold({.appBar = AppBar({.titleText = "Sales CRM",
                                       .leading = widgets::appBarBackButton(context, "/home"),
                                       .actions = {IconButton({.onPressed = [this] { open("/crm/settings"); },
                                                               .icon = "settings",
                                                               .tooltip = "CRM settings"})}}),
                     .body = std::move(body),
                     .floatingButton = ExtendedFloatingButton(
                         {.action = [this] { return addLead(); }, .label = "Add lead", .icon = "person_add"})});
  }

  platform::AsyncValue<json> summary_ = platform::AsyncValue<json>::loading();
  std::uint64_t loads_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> CrmHomePage::createState() const { return std::make_unique<CrmHomePageState>(); }

}  // namespace hub::crm
