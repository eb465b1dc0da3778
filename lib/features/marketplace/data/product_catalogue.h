#pragma once
// The catalogue's rules, apart from its page so that tests and benchmarks
// reach them: the sort orders, the query of one load, how a server page is
// read (items without `id` left out, one entry per `id`), how the seller's
// listings kept on this device join it, and the device-side sorts.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "features/marketplace/data/catalogue_entry.h"

namespace hub::marketplace {

inline constexpr int kCataloguePageSize = 20;

enum class MarketplaceSort { featured, newest, priceLow, priceHigh, nameAz };

struct MarketplaceSortOption {
  MarketplaceSort sort;
  std::string_view label;
  std::string_view sent;  // the `sort` query value
};

// The five sorts in menu order.
const std::array<MarketplaceSortOption, 5>& marketplaceSorts();
const MarketplaceSortOption& sortOption(MarketplaceSort sort);

// What one products load asks for.
struct CatalogueQuery {
  int page = 1;
  bool myProducts = false;
  std::optional<std::int64_t> categoryId;
  std::string search;  // as typed; sent trimmed, and not at all when blank
  std::optional<std::string> status;
  bool verifiedOnly = false;
  MarketplaceSort sort = MarketplaceSort::featured;

  // page, page_size, farmer_id=me (my products), category_id, search, status,
  // verified_only=true (browse with the switch on), sort (browse only).
  QueryParameters toQuery() const;
};

// The server's page: "items" (missing or null: none) where every element is
// an object; elements without an `id` (or a null one) left out; a later
// element of an `id` already seen replaces the earlier one's content in its
// place. An `id` that is not an integer fails the whole page.
std::vector<CatalogueEntry> serverCatalogueItems(const nlohmann::json& answer);

// The device's entries the first page of my products shows: only those the
// server has never acknowledged (a synchronised one is the server's record,
// wherever it is paged), and only those the search text (name or description,
// any case) and the status filter let through. Later pages show none.
std::vector<CatalogueEntry> shownLocalEntries(const std::vector<CatalogueEntry>& local, const CatalogueQuery& query);

// The local entries first, less any whose `id` the server page holds, then
// the server's page in its order.
std::vector<CatalogueEntry> mergeCatalogue(const std::vector<CatalogueEntry>& local,
                                           std::vector<CatalogueEntry> server);

// The device-side orders of the five sorts; missing keys count as "" or 0, so
// records without `created_at` go last in the newest order and within their
// group in the featured one. Prices compare exactly.
void sortCatalogue(std::vector<CatalogueEntry>& products, MarketplaceSort sort);

// The answer's "total" (missing or null: 0), never below what is shown.
std::int64_t catalogueTotal(const nlohmann::json& answer, std::size_t shown);

// One server page of the catalogue: its entries and the query's total.
struct CataloguePage {
  std::vector<CatalogueEntry> items;
  std::int64_t total = 0;
};
// serverCatalogueItems and catalogueTotal of one answer.
CataloguePage cataloguePage(const nlohmann::json& answer);
// Pages of 20 for `total` records.
std::int64_t cataloguePageCount(std::int64_t total);

}  // namespace hub::marketplace
