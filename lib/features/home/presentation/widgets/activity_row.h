#pragma once
// One activity as a row: the type's icon on an orange tile, its title and
// description, the relative time; a tap opens what it is about (if anything).
// The dashboard's recent activity and the full list draw the same rows.

#include "engine/ui/ui.h"
#include "features/home/data/activity_item.h"

namespace hub::home {

class ActivityRow final : public engine::StatelessComponent {
 public:
  explicit ActivityRow(ActivityItem item) : item(std::move(item)) {}
  ActivityItem item;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::home
