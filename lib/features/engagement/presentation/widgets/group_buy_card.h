#pragma once
// One group buy as the list shows it, and its detail sheet's content. A
// group buy without an integer id gets no join control (`onJoin` empty).

#include "engine/ui/ui.h"
#include "features/engagement/data/group_buy.h"

namespace hub::engagement {

engine::Node groupBuyCard(engine::BuildContext& context, const GroupBuy& buy, engine::Callback onJoin,
                          engine::Callback onTap);

// "Join this group buy" closes the sheet, then runs `onJoin`.
engine::Node groupBuySheet(engine::BuildContext& context, const GroupBuy& buy, engine::Callback onJoin);

}  // namespace hub::engagement
