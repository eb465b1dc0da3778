#pragma once
// The console's farm, listing and order lists on the list holder: numbered
// pages of 20, the farms filtered by status and search, listings and orders
// by status (the query; none: every status). Only the newest load is shown,
// so a slow answer to an earlier page or filter never replaces a later one.
// Each source asks the permission table with the signed-in user before it
// sends.

#include <optional>
#include <string>

#include "features/admin/data/admin_farm.h"
#include "features/admin/data/admin_market_records.h"
#include "platform/state/list_notifier.h"

namespace hub::admin {

using AdminFarmsList = platform::ListNotifier<AdminFarm, AdminFarmQuery>;
using AdminProductsList = platform::ListNotifier<AdminProduct, std::optional<std::string>>;
using AdminOrdersList = platform::ListNotifier<AdminOrder, std::optional<std::string>>;

platform::ListSource<AdminFarm, AdminFarmQuery> adminFarmsSource(platform::Ref ref);
platform::ListSource<AdminProduct, std::optional<std::string>> adminProductsSource(platform::Ref ref);
platform::ListSource<AdminOrder, std::optional<std::string>> adminOrdersSource(platform::Ref ref);

inline const auto adminFarmsListProvider = platform::NotifierProvider<AdminFarmsList>::autoDispose(
    [] { return std::make_unique<AdminFarmsList>(adminFarmsSource); }, "adminFarmsListProvider");
inline const auto adminProductsListProvider = platform::NotifierProvider<AdminProductsList>::autoDispose(
    [] { return std::make_unique<AdminProductsList>(adminProductsSource); }, "adminProductsListProvider");
inline const auto adminOrdersListProvider = platform::NotifierProvider<AdminOrdersList>::autoDispose(
    [] { return std::make_unique<AdminOrdersList>(adminOrdersSource); }, "adminOrdersListProvider");

}  // namespace hub::admin
