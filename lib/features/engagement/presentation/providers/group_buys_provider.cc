/*
 * Fetches the group buys through the engagement service and parses each item into a record,
 * without filtering or sorting.
 */
#include "features/engagement/presentation/providers/group_buys_provider.h"

#include "features/engagement/data/engagement_service.h"

namespace hub::engagement {

engine::Task<std::vector<GroupBuy>> fetchGroupBuys(platform::Ref ref) {
  auto service = ref.read(engagementServiceProvider);
  auto items = co_await service->getGroupBuys();
  std::vector<GroupBuy> records;
  records.reserve(items.size());
  // An exception here discards the records parsed so far.
  for (const auto& item : items) records.push_back(GroupBuy::fromJson(item));
  co_return records;
}

}  // namespace hub::engagement
