#pragma once
// CollaborationCard: one collaboration of the list: its name and purpose,
// the status chip, the accepted members, the sync badge of one made on this
// device, and Accept and Decline for an invitation with a member id.

#include <functional>

#include "engine/ui/ui.h"
#include "features/collaboration/data/collaboration.h"

namespace hub::collaboration {

struct CollaborationCardProps {
  Collaboration collaboration;
  bool invited = false;
  // Each an answer the press starts, or none (no buttons).
  engine::Action accept, decline;
  std::string actionKey;  // the buttons' busy state, kept across the list's rebuilds
  engine::Callback onTap;
};

class CollaborationCard final : public engine::StatelessComponent {
 public:
  explicit CollaborationCard(CollaborationCardProps props) : props(std::move(props)) {}
  CollaborationCardProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

// The accent orange of the collaboration pages, and the green of their
// positive buttons and messages.
inline constexpr engine::Color kCollaborationOrange = 0xFFFF7A00;
inline constexpr engine::Color kCollaborationGreen = 0xFF2E7D32;

}  // namespace hub::collaboration
