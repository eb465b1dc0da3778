/*
 * Draws a contact as a commerce record card whose icon, colour and badge depend on whether it is a
 * lead or a client. The subtitle comes from contactRowSubtitle, which takes its follow-up part
 * from the lead row's followUpText. Bulk mode changes both the badge and the place where the tap
 * is handled.
 */
#include "features/crm/presentation/widgets/contact_row.h"

#include "features/crm/presentation/widgets/lead_row.h"
#include "features/crm/presentation/widgets/lead_stage_badge.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_status_badge.h"

namespace hub::crm {

using namespace engine;

namespace {
constexpr Color kLeadColor = 0xFF00695C;
constexpr Color kClientColor = 0xFF5C6BC0;
}  // namespace

// The separator appears only between two non-empty parts, as in "<phone> · Follow-up Mar 5".
std::string contactRowSubtitle(const CrmListRow& contact) {
  const std::string followUp = followUpText(contact);
  if (contact.phone.empty()) return followUp;
  return followUp.empty() ? contact.phone : contact.phone + " · " + followUp;
}

// `props.contact` must not be null. Only a missing name becomes "Contact"; an empty one stays
// empty.
Node ContactRow(ContactRowProps props) {
  const CrmListRow& contact = *props.contact;
  const bool lead = contact.isLead;
  const std::string title = contact.name.value_or("Contact");
  Node badge;
  // Only leads can be ticked: a client keeps its "Client" badge in bulk mode too.
  if (lead && props.bulkMode) {
    badge = Checkbox({.value = props.selected,
                      .onChanged = std::move(props.onSelected),
                      .label = "",
                      .semantics = {.label = "Select " + title}});
  } else if (lead) {
    // A lead without a stage keeps the empty badge node. While `stages` is null the label is
    // looked up against an empty pipeline.
    if (const auto& stage = contact.stage)
      badge = make<LeadStageBadge>(*stage,
                                   CrmStages::label(*stage, props.stages ? *props.stages : std::vector<CrmStage>{}));
  } else {
    badge =
        make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{.label = "Client", .color = kClientColor});
  }
  const std::string subtitle = contactRowSubtitle(contact);
  // In bulk mode the row is tapped around the card, so that the card shows
  // no chevron and gives its whole width to the name.
  Callback onTap = std::move(props.onTap);
  // `onTap` is copied into the card, not moved, because it is tested again below.
  Node card = make<widgets::CommerceRecordCard>(
      widgets::CommerceRecordCardProps{.title = title,
                                       .icon = lead ? "person_search" : "person",
                                       .color = lead ? kLeadColor : kClientColor,
                                       .subtitle = subtitle.empty() ? std::nullopt : std::optional(subtitle),
                                       .onTap = props.bulkMode ? Callback() : onTap,
                                       .badge = std::move(badge)});
  if (!props.bulkMode || !onTap) return card;
  return Gesture({.onTap = std::move(onTap), .ink = true, .inkRadius = BorderRadius::all(16)}, std::move(card));
}

}  // namespace hub::crm
