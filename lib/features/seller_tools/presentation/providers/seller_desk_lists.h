#pragma once
// The seller desk's lists on the list holder, each the server's whole list
// in one page with only the newest load shown: the inbox and the orders not
// yet recorded as paid. Each lives while its page shows it.

#include <variant>

#include "features/seller_tools/data/seller_desk_records.h"
#include "platform/state/list_notifier.h"

namespace hub::seller_tools {

using SellerInboxList = platform::ListNotifier<SellerInboxEntry, std::monostate>;
using UnsettledOrdersList = platform::ListNotifier<UnsettledOrder, std::monostate>;

platform::ListSource<SellerInboxEntry, std::monostate> sellerInboxSource(platform::Ref ref);
platform::ListSource<UnsettledOrder, std::monostate> unsettledOrdersSource(platform::Ref ref);

inline const auto sellerInboxListProvider = platform::NotifierProvider<SellerInboxList>::autoDispose(
    [] { return std::make_unique<SellerInboxList>(sellerInboxSource); }, "sellerInboxListProvider");
inline const auto unsettledOrdersListProvider = platform::NotifierProvider<UnsettledOrdersList>::autoDispose(
    [] { return std::make_unique<UnsettledOrdersList>(unsettledOrdersSource); }, "unsettledOrdersListProvider");

}  // namespace hub::seller_tools
