#pragma once
// The pieces of the demand and price boards: the pager under a board, a
// demand entry's card and its detail sheet, a price entry's card.

#include "engine/ui/ui.h"
#include "features/market_intelligence/data/board_entries.h"

namespace hub::market_intelligence {

// Previous, "Page N / M", next; nothing when the pager is not shown.
engine::Node boardPagerBar(const BoardPager& pager, engine::Callback onBack, engine::Callback onNext);

// One demand entry: level tile, badge and region, quantity and date; tapping
// it calls `onTap`.
engine::Node demandCard(engine::BuildContext& context, const BoardEntry& entry, engine::Callback onTap);
// The detail sheet's content, on a draggable sheet that opens at half the
// height and moves between 30 % and 80 % of it.
engine::Node demandDetailSheet(engine::BuildContext& context, const BoardEntry& entry);

engine::Node priceEntryCard(engine::BuildContext& context, const BoardEntry& entry);

}  // namespace hub::market_intelligence
