#pragma once
// The signed-in farmer's credit report: fetched when the credit page first
// watches it, dropped when it leaves, fetched again on invalidate.

#include "features/credit_score/data/credit_report.h"
#include "platform/state/future_provider.h"

namespace hub::credit_score {

engine::Task<CreditReport> fetchCreditReport(platform::Ref ref);

inline const auto creditReportProvider =
    platform::FutureProvider<CreditReport>::autoDispose(fetchCreditReport, "creditReportProvider");

}  // namespace hub::credit_score
