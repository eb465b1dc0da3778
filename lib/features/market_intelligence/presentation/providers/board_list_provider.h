#pragma once
// The demand and price boards, one numbered page of 20 at a time: the page
// shown is always the one whose entries came last asked for.

#include "features/market_intelligence/data/board_entries.h"
#include "platform/state/list_notifier.h"

namespace hub::market_intelligence {

enum class BoardKind { demand, prices };

using BoardList = platform::ListNotifier<BoardEntry, BoardFilters>;

platform::ListSource<BoardEntry, BoardFilters> boardSource(platform::Ref ref, BoardKind kind);

inline const auto boardListProvider = platform::NotifierProvider<BoardList>::family<BoardKind>(
    [](const BoardKind& kind) {
      return std::make_unique<BoardList>([kind](platform::Ref ref) { return boardSource(ref, kind); });
    },
    true);

}  // namespace hub::market_intelligence
