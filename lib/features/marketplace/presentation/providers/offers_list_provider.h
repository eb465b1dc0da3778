#pragma once
// The price offers one side sees ("buyer" or "seller", the query): the
// server's whole list in one page, the newest load's answer only.

#include <string>

#include "features/marketplace/data/price_offer.h"
#include "platform/state/list_notifier.h"

namespace hub::marketplace {

using OffersList = platform::ListNotifier<PriceOffer, std::string>;

platform::ListSource<PriceOffer, std::string> offersSource(platform::Ref ref);

inline const auto offersListProvider = platform::NotifierProvider<OffersList>::autoDispose(
    [] { return std::make_unique<OffersList>(offersSource); }, "offersListProvider");

}  // namespace hub::marketplace
