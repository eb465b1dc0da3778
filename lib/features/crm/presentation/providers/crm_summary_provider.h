#pragma once
// crmSummaryProvider: the CRM home's summary, read when the home first
// watches it and again on each invalidation; the answer of a superseded read
// is dropped, so the latest read is the one shown.

#include "features/crm/data/crm_service.h"
#include "platform/state/future_provider.h"

namespace hub::crm {

inline engine::Task<CrmSummary> fetchCrmSummary(platform::Ref ref) {
  auto service = ref.watch(crmServiceProvider);
  co_return co_await service->readSummary();
}

inline const auto crmSummaryProvider =
    platform::FutureProvider<CrmSummary>::autoDispose(fetchCrmSummary, "crmSummaryProvider");

}  // namespace hub::crm
