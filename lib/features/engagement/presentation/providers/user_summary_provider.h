#pragma once
// The signed-in user's counters. The first load never fails: a failed request
// or answer gives no summary. A refresh does report its failure as the error
// state, for the page to show as it chooses.

#include <optional>

#include "features/engagement/data/user_summary.h"
#include "platform/state/future_provider.h"

namespace hub::engagement {

class UserSummaryNotifier : public platform::AsyncNotifier<std::optional<UserSummary>> {
 public:
  engine::Task<std::optional<UserSummary>> build() override;
  // Loading, then the new summary or the error; completes either way.
  engine::Task<void> refresh();

 private:
  engine::Task<UserSummary> fetch();
};

inline const auto userSummaryProvider = platform::AsyncNotifierProvider<UserSummaryNotifier>(
    [] { return std::make_unique<UserSummaryNotifier>(); }, "userSummaryProvider");

}  // namespace hub::engagement
