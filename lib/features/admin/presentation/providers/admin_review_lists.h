#pragma once
// The console's review lists on the list holder, numbered pages of 20 with
// only the newest load shown: the knowledge moderation queue, the market
// boards and the oversight lists (one per tab, made afresh when the tab is
// shown) and the accounting oversight's invoices.

#include <variant>

#include "features/admin/data/board_entry.h"
#include "features/admin/data/invoice_summary.h"
#include "features/admin/data/knowledge_flag.h"
#include "features/admin/data/oversight_record.h"
#include "platform/state/list_notifier.h"

namespace hub::admin {

using KnowledgeFlagsList = platform::ListNotifier<KnowledgeFlag, std::monostate>;

using BoardEntriesList = platform::ListNotifier<BoardEntry, std::monostate>;
using OversightList = platform::ListNotifier<OversightRecord, std::monostate>;
using InvoiceSummariesList = platform::ListNotifier<InvoiceSummary, std::monostate>;

platform::ListSource<KnowledgeFlag, std::monostate> knowledgeFlagsSource(platform::Ref ref);
platform::ListSource<InvoiceSummary, std::monostate> invoiceSummariesSource(platform::Ref ref);
platform::ListSource<BoardEntry, std::monostate> boardEntriesSource(platform::Ref ref, MarketIntelKind kind);
platform::ListSource<OversightRecord, std::monostate> oversightSource(platform::Ref ref, std::string endpoint);

inline const auto knowledgeFlagsListProvider = platform::NotifierProvider<KnowledgeFlagsList>::autoDispose(
    [] { return std::make_unique<KnowledgeFlagsList>(knowledgeFlagsSource); }, "knowledgeFlagsListProvider");
inline const auto boardEntriesListProvider = platform::NotifierProvider<BoardEntriesList>::family<MarketIntelKind>(
    [](const MarketIntelKind& kind) {
      return std::make_unique<BoardEntriesList>([kind](platform::Ref ref) { return boardEntriesSource(ref, kind); });
    },
    true);
// Keyed by the tab's endpoint.
inline const auto oversightListProvider = platform::NotifierProvider<OversightList>::family<std::string>(
    [](const std::string& endpoint) {
      return std::make_unique<OversightList>([endpoint](platform::Ref ref) { return oversightSource(ref, endpoint); });
    },
    true);
inline const auto invoiceSummariesListProvider = platform::NotifierProvider<InvoiceSummariesList>::autoDispose(
    [] { return std::make_unique<InvoiceSummariesList>(invoiceSummariesSource); }, "invoiceSummariesListProvider");

}  // namespace hub::admin
