/*
 * Draws a stage key as a coloured status pill by handing a label and a colour to the shared badge.
 */
#include "features/crm/presentation/widgets/lead_stage_badge.h"

#include "features/crm/data/crm_stages.h"
#include "shared/widgets/commerce_status_badge.h"

namespace hub::crm {

// Keys are matched exactly, case included; "interested" and "quoted" share one colour.
engine::Color LeadStageBadge::colorFor(std::string_view key) {
  if (key == "new") return 0xFF1E88E5;
  if (key == "contacted") return 0xFF5C6BC0;
  if (key == "interested" || key == "quoted") return 0xFF00897B;
  if (key == "negotiating") return 0xFFF9A825;
  if (key == "won") return 0xFF43A047;
  if (key == "lost") return 0xFFC62828;
  return widgets::CommerceStatusBadge::colorFor(key);
}

// A given label is used even when empty.
engine::Node LeadStageBadge::build(engine::BuildContext&) const {
  return engine::make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{
      .label = label ? *label : CrmStages::label(stageKey), .color = colorFor(stageKey)});
}

}  // namespace hub::crm
