#pragma once
// The reconciliation page's two lists, fetched when it opens and again only
// when invalidated (retry, a new session), never on a selection.

#include "features/accounting/data/accounting_service.h"
#include "platform/state/future_provider.h"

namespace hub::accounting {

engine::Task<JsonList> fetchReconciliations(platform::Ref ref);
engine::Task<JsonList> fetchReconciliationEntries(platform::Ref ref);

inline const auto reconciliationsProvider =
    platform::FutureProvider<JsonList>::autoDispose(fetchReconciliations, "reconciliationsProvider");
inline const auto reconciliationEntriesProvider =
    platform::FutureProvider<JsonList>::autoDispose(fetchReconciliationEntries, "reconciliationEntriesProvider");

}  // namespace hub::accounting
