#pragma once
// The reconciliation page's two lists, fetched when it opens and again only
// when invalidated (retry, a new session), never on a selection.

#include <vector>

#include "features/accounting/data/reconciliation_records.h"
#include "platform/state/future_provider.h"

namespace hub::accounting {

engine::Task<std::vector<ReconciliationSession>> fetchReconciliations(platform::Ref ref);
engine::Task<std::vector<ReconciliationEntry>> fetchReconciliationEntries(platform::Ref ref);

inline const auto reconciliationsProvider = platform::FutureProvider<std::vector<ReconciliationSession>>::autoDispose(
    fetchReconciliations, "reconciliationsProvider");
inline const auto reconciliationEntriesProvider =
    platform::FutureProvider<std::vector<ReconciliationEntry>>::autoDispose(fetchReconciliationEntries,
                                                                            "reconciliationEntriesProvider");

}  // namespace hub::accounting
