/*
 * Builds the catalogue query, reads a server page, and filters, merges and sorts entries. A page
 * is read into entries first and its total is settled afterwards, because the total depends on how
 * many entries were kept. Local entries are filtered against the query in one step and joined to
 * the server's page in another, and neither step sorts. The functions keep no state between calls
 * beyond a constant table of sort options.
 */
#include "features/marketplace/data/product_catalogue.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/utils/text.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"

namespace hub::marketplace {

using nlohmann::json;

// The table is a function-level static, built on first use, so the references handed out here and
// by sortOption stay valid.
const std::array<MarketplaceSortOption, 5>& marketplaceSorts() {
  static const std::array<MarketplaceSortOption, 5> sorts{{
      {MarketplaceSort::featured, "Featured first", "featured"},
      {MarketplaceSort::newest, "Newest", "newest"},
      {MarketplaceSort::priceLow, "Price: low to high", "price_asc"},
      {MarketplaceSort::priceHigh, "Price: high to low", "price_desc"},
      {MarketplaceSort::nameAz, "Name A–Z", "name_asc"},
  }};
  return sorts;
}

const MarketplaceSortOption& sortOption(MarketplaceSort sort) {
  for (const auto& option : marketplaceSorts())
    if (option.sort == sort) return option;
  // A value that is not in the table falls back to the first option, featured, so there is always
  // something to refer to.
  return marketplaceSorts().front();
}

QueryParameters CatalogueQuery::toQuery() const {
  QueryParameters q{{"page", std::to_string(page)}, {"page_size", std::to_string(kCataloguePageSize)}};
  if (myProducts) q.emplace_back("farmer_id", "me");
  if (categoryId) q.emplace_back("category_id", std::to_string(*categoryId));
  if (auto text = trim(search); !text.empty()) q.emplace_back("search", std::move(text));
  if (status) q.emplace_back("status", *status);
  if (!myProducts && verifiedOnly) q.emplace_back("verified_only", "true");
  if (!myProducts) q.emplace_back("sort", std::string(sortOption(sort).sent));
  return q;
}

std::vector<CatalogueEntry> serverCatalogueItems(const json& answer) {
  std::vector<CatalogueEntry> items;
  const json* list = platform::member(answer, "items");
  if (!list || list->is_null()) return items;
  if (!list->is_array()) throw platform::JsonFieldError("items", "is not a list");
  // Maps an id to its index in `items`. An index stays right when push_back moves the vector's
  // storage, where a pointer would not.
  std::unordered_map<std::int64_t, std::size_t> placeOf;
  for (const auto& item : *list) {
    if (!item.is_object()) throw platform::JsonFieldError("items", "holds an entry that is not a record");
    const json* id = platform::member(item, "id");
    // Checked before requiredInt, so a missing or null id skips the element while an id of the
    // wrong type throws.
    if (!id || id->is_null()) continue;
    const auto value = platform::requiredInt(item, "id");
    // `items.size()` is the slot the push_back below will fill, so nothing may be added to `items`
    // in between. For ids 7, 9, 7 the slots are 0 and 1, and the third element overwrites slot 0,
    // giving the later 7 and then 9.
    if (auto [it, fresh] = placeOf.try_emplace(value, items.size()); !fresh) {
      items[it->second] = CatalogueEntry::fromJson(item);
      continue;
    }
    items.push_back(CatalogueEntry::fromJson(item));
  }
  return items;
}

std::vector<CatalogueEntry> shownLocalEntries(const std::vector<CatalogueEntry>& local, const CatalogueQuery& query) {
  std::vector<CatalogueEntry> shown;
  if (!query.myProducts || query.page != 1) return shown;
  // Search and entry texts are both lowered, so case does not matter; the status filter below
  // compares exactly.
  const std::string search = toLowerCase(trim(query.search));
  for (const auto& entry : local) {
    if (entry.id) continue;
    if (query.status && entry.status != *query.status) continue;
    if (!search.empty() && toLowerCase(entry.name.value_or("")).find(search) == std::string::npos &&
        toLowerCase(entry.description).find(search) == std::string::npos)
      continue;
    shown.push_back(entry);
  }
  return shown;
}

std::vector<CatalogueEntry> mergeCatalogue(const std::vector<CatalogueEntry>& local,
                                           std::vector<CatalogueEntry> server) {
  std::unordered_set<std::int64_t> onServer;
  onServer.reserve(server.size());
  for (const auto& item : server)
    if (item.id) onServer.insert(*item.id);
  std::vector<CatalogueEntry> merged;
  merged.reserve(local.size() + server.size());
  for (const auto& entry : local) {
    // Local ids none, 4 and 6 with server ids 4 and 8 give none, 6, 4, 8: the server's copy of 4
    // wins, and an entry without an id is always kept.
    if (entry.id && onServer.count(*entry.id)) continue;
    merged.push_back(entry);
  }
  for (auto& item : server) merged.push_back(std::move(item));
  return merged;
}

namespace {

// The sort key of each record, read once rather than at every comparison.
struct Keyed {
  // The record's place in the unsorted vector, which lets the sort move small keys instead of
  // whole entries.
  std::size_t index;
  bool featured;
  std::string text;
  DecimalAmount price;
};

}  // namespace

// Works in three steps: take one key per entry, sort the keys, then move the entries into the
// order of the keys' indexes.
void sortCatalogue(std::vector<CatalogueEntry>& products, MarketplaceSort sort) {
  std::vector<Keyed> keyed;
  keyed.reserve(products.size());
  for (std::size_t i = 0; i < products.size(); ++i) {
    const CatalogueEntry& p = products[i];
    Keyed k{i, p.isFeatured, {}, {}};
    switch (sort) {
      case MarketplaceSort::featured:
      case MarketplaceSort::newest: k.text = p.createdAt; break;
      case MarketplaceSort::priceLow:
      case MarketplaceSort::priceHigh: k.price = p.pricePerUnit; break;
      case MarketplaceSort::nameAz: k.text = toLowerCase(p.name.value_or("")); break;
    }
    keyed.push_back(std::move(k));
  }
  // Equal keys must give false in both directions, as std::stable_sort requires a strict order;
  // `>=` or `<=` here would break that.
  auto less = [sort](const Keyed& a, const Keyed& b) {
    switch (sort) {
      case MarketplaceSort::featured:
        if (a.featured != b.featured) return a.featured;
        return a.text > b.text;
      case MarketplaceSort::newest: return a.text > b.text;
      case MarketplaceSort::priceLow: return a.price < b.price;
      case MarketplaceSort::priceHigh: return b.price < a.price;
      case MarketplaceSort::nameAz: return a.text < b.text;
    }
    return false;
  };
  // Stability keeps ties in their incoming order: prices 5, 3, 5 sorted low to high take indexes
  // 1, 0, 2.
  std::stable_sort(keyed.begin(), keyed.end(), less);
  std::vector<CatalogueEntry> sorted;
  sorted.reserve(products.size());
  // Each index occurs exactly once among the keys, so no entry is moved from twice.
  for (const auto& k : keyed) sorted.push_back(std::move(products[k.index]));
  products = std::move(sorted);
}

std::int64_t catalogueTotal(const json& answer, std::size_t shown) {
  const auto total = platform::intAt(answer, "total").value_or(0);
  // With 20 entries shown, a missing total gives 20 and a total of 45 stays 45.
  return std::max<std::int64_t>(total, std::int64_t(shown));
}

CataloguePage cataloguePage(const json& answer) {
  CataloguePage page{.items = serverCatalogueItems(answer)};
  // Counts the entries kept after repeated ids and elements without an id were dropped, so the
  // items must be read first.
  page.total = catalogueTotal(answer, page.items.size());
  return page;
}

std::int64_t cataloguePageCount(std::int64_t total) {
  // Rounds up with integer arithmetic: 40 gives 59 / 20 = 2 and 41 gives 60 / 20 = 3. Zero or a
  // negative total gives no pages.
  return total <= 0 ? 0 : (total + kCataloguePageSize - 1) / kCataloguePageSize;
}

}  // namespace hub::marketplace
