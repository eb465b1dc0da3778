#include "features/crm/presentation/widgets/lead_row.h"

#include "core/utils/text.h"
#include "features/crm/data/crm_lead_ref.h"
#include "features/crm/presentation/widgets/crm_sync_badge.h"
#include "features/crm/presentation/widgets/lead_stage_badge.h"
#include "features/crm_leads/locations/lead_locations.h"
#include "platform/intl/date_format.h"
#include "platform/intl/date_time.h"
#include "platform/json/json_fields.h"
#include "shared/widgets/commerce_record_card.h"

namespace hub::crm {

using namespace engine;
using nlohmann::json;

namespace {
constexpr Color kCrmTeal = 0xFF00897B;

// A value as text: numbers and flags as written, text as is.
std::string textOfValue(const json& lead, const char* key) {
  const auto it = lead.find(key);
  if (it == lead.end() || it->is_null()) return {};
  return it->is_string() ? it->get<std::string>() : it->dump();
}
}  // namespace

std::string leadRowSubtitle(const json& lead) {
  std::string subtitle = textOfValue(lead, "contact_phone");
  if (subtitle.empty()) subtitle = textOfValue(lead, "contact_email");
  if (const std::string followUp = followUpText(lead); !followUp.empty()) subtitle += " · " + followUp;
  return trim(subtitle);
}

std::string followUpText(const json& record) {
  const auto followUp = platform::optionalText(record, "next_follow_up_at");
  const auto at = followUp ? platform::DateTime::parseIso(*followUp) : std::nullopt;
  return at ? "Follow-up " + platform::formatDate(at->toLocal(), "MMMd") : std::string();
}

std::optional<std::string> leadLocation(const json& lead) {
  try {
    const auto ref = CrmLeadRef::of(lead);
    if (auto id = ref.serverId()) return crm_leads::leadLocation(*id);
    return crm_leads::localLeadLocation(*ref.localId());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

Node LeadRow(LeadRowProps props) {
  const json& lead = *props.lead;
  std::vector<Node> badges;
  if (props.selected)
    badges.push_back(Checkbox({.value = *props.selected,
                               .onChanged = std::move(props.onSelected),
                               .label = "",
                               .semantics = {.label = "Select " + platform::textOr(lead, "name", "Lead")}}));
  badges.push_back(make<LeadStageBadge>(platform::textOr(lead, "stage", "new")));
  badges.push_back(make<CrmSyncBadge>(platform::optionalText(lead, "sync_status")));
  const std::string subtitle = leadRowSubtitle(lead);
  return make<widgets::CommerceRecordCard>(
      widgets::CommerceRecordCardProps{.title = platform::textOr(lead, "name", "Lead"),
                                       .icon = "person",
                                       .color = kCrmTeal,
                                       .subtitle = subtitle.empty() ? std::nullopt : std::optional(subtitle),
                                       .onTap = std::move(props.onTap),
                                       .badge = Row({.size = MainAxisSize::Min, .spacing = 6}, std::move(badges))});
}

}  // namespace hub::crm
