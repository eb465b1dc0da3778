#pragma once
// One post of the farm updates feed: the farmer, the quantity on offer when
// there is one, and the message when it is not empty.

#include "engine/ui/ui.h"
#include "features/engagement/data/farm_post.h"

namespace hub::engagement {

engine::Node farmPostCard(engine::BuildContext& context, const FarmPost& post);

}  // namespace hub::engagement
