/*
 * Fetches the signed-in farmer's report through the service and parses it; a failure in either
 * step ends the task with that exception.
 */
#include "features/credit_score/presentation/providers/credit_report_provider.h"

#include "features/credit_score/data/credit_score_service.h"

namespace hub::credit_score {

engine::Task<CreditReport> fetchCreditReport(platform::Ref ref) {
  auto service = ref.read(creditScoreServiceProvider);
  auto loading = service->getMyReport();
  auto body = co_await loading;
  co_return CreditReport::fromJson(body);
}

}  // namespace hub::credit_score
