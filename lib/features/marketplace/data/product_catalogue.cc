#include "features/marketplace/data/product_catalogue.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/offline/sync_status.h"
#include "core/utils/text.h"
#include "features/marketplace/data/local_product.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"

namespace hub::marketplace {

using nlohmann::json;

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
  return marketplaceSorts().front();
}

namespace {

std::string textMember(const json& record, std::string_view key) {
  const json* value = platform::member(record, key);
  if (!value || value->is_null()) return {};
  return value->is_string() ? value->get<std::string>() : platform::textAsReceived(*value);
}

double numberMember(const json& record, std::string_view key) { return platform::doubleAt(record, key).value_or(0); }

}  // namespace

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

std::vector<json> serverCatalogueItems(const json& answer) {
  std::vector<json> items;
  const json* list = platform::member(answer, "items");
  if (!list || list->is_null()) return items;
  if (!list->is_array()) throw platform::JsonFieldError("items", "is not a list");
  std::unordered_map<std::int64_t, std::size_t> placeOf;
  for (const auto& item : *list) {
    if (!item.is_object()) throw platform::JsonFieldError("items", "holds an entry that is not a record");
    const json* id = platform::member(item, "id");
    if (!id || id->is_null()) continue;
    const auto value = platform::requiredInt(item, "id");
    if (auto [it, fresh] = placeOf.try_emplace(value, items.size()); !fresh) {
      items[it->second] = item;
      continue;
    }
    items.push_back(item);
  }
  return items;
}

json catalogueEntry(const offline::LocalProduct& p) {
  return {
      {"id", p.serverId ? json(*p.serverId) : json(nullptr)},
      {"local_id", p.id},
      {"name", p.name},
      {"description", p.description ? json(*p.description) : json(nullptr)},
      {"price_per_unit", p.pricePerUnit},
      {"quantity_available", p.quantityAvailable},
      {"unit", p.unit},
      {"min_order_quantity", p.minOrderQuantity},
      {"farm_id", p.farmId ? json(*p.farmId) : json(nullptr)},
      {"status", p.status.empty() ? std::string("draft") : p.status},
      {"sync_status", offline::syncStatusText(p.syncStatus)},
  };
}

std::vector<json> shownLocalEntries(const std::vector<json>& local, const CatalogueQuery& query) {
  std::vector<json> shown;
  if (!query.myProducts || query.page != 1) return shown;
  const std::string search = toLowerCase(trim(query.search));
  for (const auto& entry : local) {
    const json* id = platform::member(entry, "id");
    if (id && !id->is_null()) continue;
    if (query.status && textMember(entry, "status") != *query.status) continue;
    if (!search.empty() && toLowerCase(textMember(entry, "name")).find(search) == std::string::npos &&
        toLowerCase(textMember(entry, "description")).find(search) == std::string::npos)
      continue;
    shown.push_back(entry);
  }
  return shown;
}

std::vector<json> mergeCatalogue(const std::vector<json>& local, std::vector<json> server) {
  std::unordered_set<std::int64_t> onServer;
  onServer.reserve(server.size());
  for (const auto& item : server)
    if (auto id = platform::intAt(item, "id")) onServer.insert(*id);
  std::vector<json> merged;
  merged.reserve(local.size() + server.size());
  for (const auto& entry : local) {
    const json* id = platform::member(entry, "id");
    if (id && id->is_number_integer() && onServer.count(id->get<std::int64_t>())) continue;
    merged.push_back(entry);
  }
  for (auto& item : server) merged.push_back(std::move(item));
  return merged;
}

namespace {

int cmpNum(double a, double b) { return a == b ? 0 : a < b ? -1 : 1; }

// The sort key of each record, read once rather than at every comparison.
struct Keyed {
  std::size_t index;
  bool featured;
  std::string text;
  double number;
};

}  // namespace

void sortCatalogue(std::vector<json>& products, MarketplaceSort sort) {
  std::vector<Keyed> keyed;
  keyed.reserve(products.size());
  for (std::size_t i = 0; i < products.size(); ++i) {
    const json& p = products[i];
    Keyed k{i, platform::boolAt(p, "is_featured").value_or(false), {}, 0};
    switch (sort) {
      case MarketplaceSort::featured:
      case MarketplaceSort::newest: k.text = textMember(p, "created_at"); break;
      case MarketplaceSort::priceLow:
      case MarketplaceSort::priceHigh: k.number = numberMember(p, "price_per_unit"); break;
      case MarketplaceSort::nameAz: k.text = toLowerCase(textMember(p, "name")); break;
    }
    keyed.push_back(std::move(k));
  }
  auto less = [sort](const Keyed& a, const Keyed& b) {
    switch (sort) {
      case MarketplaceSort::featured:
        if (a.featured != b.featured) return a.featured;
        return a.text > b.text;
      case MarketplaceSort::newest: return a.text > b.text;
      case MarketplaceSort::priceLow: return cmpNum(a.number, b.number) < 0;
      case MarketplaceSort::priceHigh: return cmpNum(a.number, b.number) > 0;
      case MarketplaceSort::nameAz: return a.text < b.text;
    }
    return false;
  };
  std::stable_sort(keyed.begin(), keyed.end(), less);
  std::vector<json> sorted;
  sorted.reserve(products.size());
  for (const auto& k : keyed) sorted.push_back(std::move(products[k.index]));
  products = std::move(sorted);
}

std::int64_t catalogueTotal(const json& answer, std::size_t shown) {
  const auto total = platform::intAt(answer, "total").value_or(0);
  return std::max<std::int64_t>(total, std::int64_t(shown));
}

std::int64_t cataloguePageCount(std::int64_t total) {
  return total <= 0 ? 0 : (total + kCataloguePageSize - 1) / kCataloguePageSize;
}

}  // namespace hub::marketplace
