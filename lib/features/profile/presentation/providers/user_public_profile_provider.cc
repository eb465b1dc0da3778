#include "features/profile/presentation/providers/user_public_profile_provider.h"

#include "features/credit_score/data/credit_score_service.h"
#include "features/profile/data/user_profile_service.h"

namespace hub::profile {

engine::Task<UserPublicProfile> fetchUserPublicProfile(platform::Ref ref, std::int64_t userId) {
  auto service = ref.read(userProfileServiceProvider);
  auto credit = ref.read(credit_score::creditScoreServiceProvider);
  auto reading = service->getPublicProfile(userId);
  // Awaited on its own line: an await inside a braced initialiser is not
  // safe with every compiler.
  PublicProfile profile = co_await reading;
  UserPublicProfile result;
  result.profile = std::move(profile);
  if (result.profile.farmer()) {
    try {
      auto asking = credit->getFarmerSummary(userId);
      auto summary = co_await asking;
      result.creditSummary = credit_score::CreditSummary::fromJson(summary);
    } catch (...) {
      result.creditSummary.reset();
    }
  }
  co_return result;
}

}  // namespace hub::profile
