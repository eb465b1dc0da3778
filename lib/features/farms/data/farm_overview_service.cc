/*
 * Fetches the overview through the API client and passes the answer to
 * FarmOverviewView::fromAnswer, raising an error first if it is not a JSON object.
 */
#include "features/farms/data/farm_overview_service.h"

#include <stdexcept>

namespace hub::farms {

engine::Task<FarmOverviewView> FarmOverviewService::getOverview() {
  auto api = api_;
  auto request = api->get("/farmers/farms/overview");
  ApiResponse response = co_await request;
  if (!response.data.is_object()) throw std::runtime_error("The overview answer is not a JSON object");
  co_return FarmOverviewView::fromAnswer(response.data);
}

}  // namespace hub::farms
