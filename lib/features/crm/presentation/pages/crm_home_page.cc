/*
 * Draws the CRM's entry screen from one summary record. build() watches the summary provider and
 * hands its value to home(), which stacks the highlight card, the figures, the quick actions and
 * up to three list sections into one scrolling column. Pull-to-refresh and the retry button both
 * go back to that provider, and a new summary redraws the page, as the state keeps no data of its
 * own. Taps on chips, buttons and rows end in open(), and so does addLead() once a lead has been
 * created.
 */
#include "features/crm/presentation/pages/crm_home_page.h"

#include <cstdint>

#include "core/theme/app_theme_scope.h"
#include "features/crm/presentation/providers/crm_summary_provider.h"
#include "features/crm/presentation/sheets/lead_form_sheet.h"
#include "features/crm/presentation/widgets/lead_row.h"
#include "features/crm/presentation/widgets/lead_stage_badge.h"
#include "features/crm_leads/locations/lead_locations.h"
#include "platform/intl/date_format.h"
#include "platform/routing/router.h"
#include "platform/state/reload_and_wait.h"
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

class CrmHomePageState final : public platform::ConsumerState<CrmHomePage> {
 private:
  // The task ends when the reload does, so the Refresh in home() that is given this task has
  // something to wait on.
  Task<void> refresh() {
    auto reloading = platform::reloadAndWait(&ref().container(), crmSummaryProvider);
    co_await reloading;
  }

  // Detached because a tap handler has nothing to wait for; what the pushed page returns is
  // dropped.
  void open(std::string location) { detach(platform::Router::of(context()).pushAny(std::move(location))); }

  // Waits for the quick-add sheet, then shows the new lead's own page.
  Task<void> addLead() {
    auto asking = showLeadFormSheet(context());
    const auto created = co_await asking;
    // Closing the sheet without creating a lead gives no result, and the page stays as it is.
    if (!created) co_return;
    // A lead the server has stored opens by its server id. One saved offline has no such id yet
    // and opens by its local id, through a different route.
    if (auto id = created->serverId())
      open(crm_leads::leadLocation(*id));
    else
      open(crm_leads::localLeadLocation(*created->localId()));
  }

  Node leadRow(const CrmListRow& lead) {
    Callback onTap;
    // Without a location onTap stays empty and the row does nothing when tapped. The callback
    // holds its own copy of the location, since it runs long after this function has returned.
    if (auto location = leadLocation(lead)) onTap = [this, location = *location] { open(location); };
    // Missing fields fall back here: no name shows "Lead", an empty phone leaves the subtitle out
    // instead of drawing a blank line, and no stage is shown as "new".
    return make<widgets::CommerceRecordCard>(
        widgets::CommerceRecordCardProps{.title = lead.name.value_or("Lead"),
                                         .icon = "person",
                                         .color = kLeadTeal,
                                         .subtitle = lead.phone.empty() ? std::nullopt : std::optional(lead.phone),
                                         .onTap = std::move(onTap),
                                         .badge = make<LeadStageBadge>(lead.stage.value_or("new"))});
  }

  Node activityRow(const CrmSummaryActivity& activity, const theme::ThemeDescription& t) {
    std::vector<Node> lines{Text(activity.summary)};
    // The second line exists just for activities with a time. It is converted to local time before
    // formatting, so day and hour match the user's clock; in US English it reads like "Mar 5 2:07
    // PM".
    if (const auto& at = activity.occurredAt)
      lines.push_back(
          Text(platform::formatDate(at->toLocal(), "MMMd") + " " + platform::formatDate(at->toLocal(), "jm"),
               {.style = t.textTheme.bodySmall}));
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Row({.spacing = 12},
                     {Icon("chat_bubble", {.color = kLeadTeal}),
                      Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 2}, std::move(lines)))}),
        .padding = EdgeInsets::all(12)});
  }

  // One figure that leads to the list behind it. The fixed width keeps the chips equal however
  // long their label or number is.
  Node chip(std::string label, std::int64_t value, std::string icon, Color color, std::string location) {
    return make<widgets::CommerceStatChip>(
        widgets::CommerceStatChipProps{.label = std::move(label),
                                       .value = std::to_string(value),
                                       .icon = std::move(icon),
                                       .color = color,
                                       .onTap = [this, location = std::move(location)] { open(location); },
                                       .width = 168.0});
  }

  // Builds the page from top to bottom; the order of the push_back calls is the order on screen.
  Node home(const CrmSummary& s, const theme::ThemeDescription& t) {
    std::vector<Node> body;
    body.push_back(make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
        .title = "Sales CRM",
        .child = Text("Track prospects and outreach until they become clients for bookings and invoices."),
        .icon = "handshake"}));
    body.push_back(
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "At a glance", .icon = "insights"}));
    // The follow-ups figure adds two separate counts: 3 due today and 2 overdue show as 5. The
    // first and last chips carry their filter in the location's query, so a change to what a
    // figure counts needs the same change there.
    body.push_back(make<widgets::CommerceStatsRow>(
        std::vector<Node>{chip("In pipeline", s.pipelineOpen, "filter_alt", 0xFF00897B, "/crm/leads?open_only=1"),
                          chip("Follow-ups due", s.followUpsDueToday + s.followUpsOverdue, "notifications_active",
                               0xFFF9A825, "/crm/follow-ups"),
                          chip("Won this month", s.wonThisMonth, "emoji_events", 0xFF43A047, "/crm/analytics"),
                          chip("Dormant clients", s.dormantClients, "person_off", 0xFF5C6BC0,
                               "/crm/contacts?lifecycle=client&stale_days=30")}));

    // Order matters in this table: the loop below draws the first two entries as filled buttons
    // and the rest as outlined ones, so moving an entry can change its style.
    const std::pair<const char*, const char*> actions[] = {
        {"Contacts", "/crm/contacts"},     {"All leads", "/crm/leads"},     {"Pipeline", "/crm/pipeline"},
        {"Follow-ups", "/crm/follow-ups"}, {"Import CSV", "/crm/import"},   {"Broadcast", "/crm/broadcast"},
        {"Analytics", "/crm/analytics"},   {"Clients", "/booking/clients"}, {"Bookings", "/booking"}};
    std::vector<Node> buttons;
    for (std::size_t i = 0; i < std::size(actions); ++i) {
      ButtonProps button{.onPressed = [this, location = std::string(actions[i].second)] { open(location); },
                         .label = actions[i].first};
      // Indexes 0 and 1, "Contacts" and "All leads", stand out as the main actions.
      buttons.push_back(i < 2 ? FilledButton(std::move(button)) : OutlinedButton(std::move(button)));
    }
    body.push_back(make<widgets::QuorvelCard>(
        widgets::QuorvelCardProps{.child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12},
                                                  {Text("Quick actions", {.style = t.textTheme.titleMedium}),
                                                   Wrap({.spacing = 8, .runSpacing = 8}, std::move(buttons))}),
                                  .padding = EdgeInsets::all(16)}));

    // Each of the three lists below brings its own header inside the test, so an empty list leaves
    // no lone header behind.
    if (const auto& due = s.dueLeads; !due.empty()) {
      body.push_back(
          make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Follow-ups due", .icon = "schedule"}));
      for (const auto& lead : due) body.push_back(leadRow(lead));
    }
    if (const auto& stale = s.staleLeads; !stale.empty()) {
      body.push_back(
          make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Needs attention (14+ days)",
                                                                   .actionLabel = "View all",
                                                                   .onAction = [this] { open("/crm/leads/stale"); },
                                                                   .icon = "warning"}));
      for (const auto& lead : stale) body.push_back(leadRow(lead));
    }
    if (const auto& recent = s.recentActivities; !recent.empty()) {
      body.push_back(
          make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Recent activity", .icon = "history"}));
      for (const auto& activity : recent) body.push_back(activityRow(activity, t));
    }
    // Room for the floating button below the last row.
    body.push_back(SizedBox(0, 88));
    return Refresh({.onRefresh = [this] { return refresh(); }},
                   ListView({make<widgets::ResponsiveContainer>(widgets::ResponsiveContainerProps{
                       .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12}, std::move(body)),
                       .maxWidth = 1200})}));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& t = theme::themeOf(context);
    // The error text ignores the exception, so each failure reads the same. The retry callback
    // runs after build() has returned, so it goes through the member ref() and not the parameter
    // of the same name.
    Node body = widgets::asyncValueView(ref.watch(crmSummaryProvider),
                                        {.loadingMessage = "Loading CRM…",
                                         .onRetry = [this] { this->ref().invalidate(crmSummaryProvider); },
                                         .errorText = [](std::exception_ptr) { return std::string("Failed to load"); }},
                                        [&](const CrmSummary& s) { return home(s, t); });
    // The scaffold stands outside the async view, so the back button, settings and "Add lead" can
    // be used while the summary loads or after it failed.
    return Scaffold({.appBar = AppBar({.titleText = "Sales CRM",
                                       .leading = widgets::appBarBackButton(context, "/home"),
                                       .actions = {IconButton({.onPressed = [this] { open("/crm/settings"); },
                                                               .icon = "settings",
                                                               .tooltip = "CRM settings"})}}),
                     .body = std::move(body),
                     .floatingButton = ExtendedFloatingButton(
                         {.action = [this] { return addLead(); }, .label = "Add lead", .icon = "person_add"})});
  }
};

}  // namespace

std::unique_ptr<StateBase> CrmHomePage::createState() const { return std::make_unique<CrmHomePageState>(); }

}  // namespace hub::crm
