/*
 * Fetches the saved favorites through the engagement service and turns each item into a record,
 * duplicates included.
 */
#include "features/engagement/presentation/providers/favorites_list_provider.h"

#include "features/engagement/data/engagement_service.h"

namespace hub::engagement {

engine::Task<std::vector<Favorite>> fetchFavoritesList(platform::Ref ref) {
  auto service = ref.read(engagementServiceProvider);
  auto items = co_await service->getFavorites();
  std::vector<Favorite> records;
  records.reserve(items.size());
  // If one item throws while parsing, the whole fetch fails.
  for (const auto& item : items) records.push_back(Favorite::fromJson(item));
  co_return records;
}

}  // namespace hub::engagement
