/*
 * Turns a lead record into a card, and supplies the subtitle, follow-up text and tap location that
 * go with it. LeadRow uses only the subtitle, which in turn calls followUpText; leadLocation is
 * separate, so the caller decides what `onTap` does. The text helpers return an empty string for
 * missing data, which LeadRow turns into no subtitle.
 */
#include "features/crm/presentation/widgets/lead_row.h"

#include "core/utils/text.h"
#include "features/crm/presentation/widgets/crm_sync_badge.h"
#include "features/crm/presentation/widgets/lead_stage_badge.h"
#include "features/crm_leads/locations/lead_locations.h"
#include "platform/intl/date_format.h"
#include "shared/widgets/commerce_record_card.h"

namespace hub::crm {

using namespace engine;

namespace {
constexpr Color kCrmTeal = 0xFF00897B;
}  // namespace

std::string leadRowSubtitle(const CrmListRow& lead) {
  std::string subtitle = lead.phone.empty() ? lead.email : lead.phone;
  if (const std::string followUp = followUpText(lead); !followUp.empty()) subtitle += " · " + followUp;
  return trim(subtitle);
}

// The moment is made local before formatting, because the day can differ: 22:30 UTC on Mar 5 reads
// "Follow-up Mar 6" at UTC+2.
std::string followUpText(const CrmListRow& row) {
  return row.nextFollowUp ? "Follow-up " + platform::formatDate(row.nextFollowUp->toLocal(), "MMMd") : std::string();
}

// The server id is tried first, so a lead that has both ids opens under the server's.
std::optional<std::string> leadLocation(const CrmListRow& lead) {
  if (auto id = lead.serverId()) return crm_leads::leadLocation(*id);
  if (auto local = lead.localId()) return crm_leads::localLeadLocation(*local);
  return std::nullopt;
}

// `props.lead` must not be null.
Node LeadRow(LeadRowProps props) {
  const CrmListRow& lead = *props.lead;
  const std::string name = lead.name.value_or("Lead");
  std::vector<Node> badges;
  // Having a value, not its being true, is what shows the check box: false gives an unticked box,
  // no value gives none.
  if (props.selected)
    badges.push_back(Checkbox({.value = *props.selected,
                               .onChanged = std::move(props.onSelected),
                               .label = "",
                               .semantics = {.label = "Select " + name}}));
  // No label is passed, so the badge shows the built-in one. A lead without a stage counts as
  // "new".
  badges.push_back(make<LeadStageBadge>(lead.stage.value_or("new")));
  badges.push_back(make<CrmSyncBadge>(lead.syncStatus));
  const std::string subtitle = leadRowSubtitle(lead);
  return make<widgets::CommerceRecordCard>(
      widgets::CommerceRecordCardProps{.title = name,
                                       .icon = "person",
                                       .color = kCrmTeal,
                                       .subtitle = subtitle.empty() ? std::nullopt : std::optional(subtitle),
                                       .onTap = std::move(props.onTap),
                                       .badge = Row({.size = MainAxisSize::Min, .spacing = 6}, std::move(badges))});
}

}  // namespace hub::crm
