/*
 * Turns a filter and a page number into one request for a farm's tasks, and the answer into a list
 * page that knows whether more follow.
 */
#include "features/farm_detail/presentation/providers/farm_tasks_list_provider.h"

#include <optional>

#include "features/farm_detail/data/farm_tasks_service.h"

namespace hub::farm_detail {

namespace {

engine::Task<platform::ListPage<FarmTask>> tasksOf(std::shared_ptr<FarmTasksService> service, std::int64_t farmId,
                                                   FarmTaskQuery query, int page) {
  const auto status = query.filter != "all" ? std::optional<std::string>(query.filter) : std::nullopt;
  auto request = service->listTasks(farmId, page, kFarmTaskPageSize, status);
  FarmTaskPage answer = co_await request;
  platform::ListPage<FarmTask> shown;
  if (answer.total >= 0) {
    shown.total = answer.total;
    // Pages count from 1. With 250 tasks, page 2 gives 200 < 250, so more follow; page 3 gives
    // 300, so none do. Widening first keeps the product from overflowing int.
    shown.hasMore = std::int64_t(page) * kFarmTaskPageSize < answer.total;
  } else {
    shown.hasMore = static_cast<int>(answer.items.size()) >= kFarmTaskPageSize;
  }
  shown.rows = std::move(answer.items);
  co_return shown;
}

}  // namespace

platform::ListSource<FarmTask, FarmTaskQuery> farmTasksSource(platform::Ref ref, std::int64_t farmId) {
  auto service = ref.watch(farmTasksServiceProvider);
  platform::ListSource<FarmTask, FarmTaskQuery> source;
  source.paging = platform::ListPaging::numbered;
  source.server = [service, farmId](FarmTaskQuery query, int page) {
    return tasksOf(service, farmId, std::move(query), page);
  };
  return source;
}

}  // namespace hub::farm_detail
