#include "features/profile/presentation/providers/user_public_profile_provider.h"

#include "features/credit_score/data/credit_score_service.h"
#include "features/profile/data/user_profile_service.h"
#include "platform/json/json_values.h"

namespace hub::profile {

engine::Task<UserPublicProfile> fetchUserPublicProfile(platform::Ref ref, std::int64_t userId) {
  auto service = ref.read(userProfileServiceProvider);
  auto credit = ref.read(credit_score::creditScoreServiceProvider);
  auto reading = service->getPublicProfile(userId);
  nlohmann::json profile = co_await reading;
  UserPublicProfile result;
  result.profile = std::move(profile);
  const nlohmann::json* role = platform::member(result.profile, "role");
  if (role && role->is_string() && role->get<std::string>() == "farmer") {
    try {
      auto asking = credit->getFarmerSummary(userId);
      result.creditSummary = co_await asking;
    } catch (...) {
      result.creditSummary.reset();
    }
  }
  co_return result;
}

}  // namespace hub::profile
