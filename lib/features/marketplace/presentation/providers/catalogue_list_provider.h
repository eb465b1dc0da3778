#pragma once
// The catalogue as its page shows it, one numbered page at a time: the
// marketplace (false) or the seller's own listings (true), whose entries
// kept on this device join the first page (product_catalogue.h) and which a
// sync pass that changed the listings reloads.

#include "features/marketplace/data/product_catalogue.h"
#include "platform/state/list_notifier.h"

namespace hub::marketplace {

using CatalogueList = platform::ListNotifier<CatalogueEntry, CatalogueQuery>;

platform::ListSource<CatalogueEntry, CatalogueQuery> catalogueSource(platform::Ref ref, bool myProducts);

inline const auto catalogueListProvider = platform::NotifierProvider<CatalogueList>::family<bool>(
    [](const bool& myProducts) {
      return std::make_unique<CatalogueList>(
          [myProducts](platform::Ref ref) { return catalogueSource(ref, myProducts); });
    },
    true);

}  // namespace hub::marketplace
