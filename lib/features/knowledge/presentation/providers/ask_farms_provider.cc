/*
 * Fetches the farms from the object that questionAskingProvider holds, one read per call.
 */
#include "features/knowledge/presentation/providers/ask_farms_provider.h"

namespace hub::knowledge {

engine::Task<std::vector<AskFarm>> fetchAskFarms(platform::Ref ref) {
  auto asking = ref.read(questionAskingProvider);
  auto reading = asking->farms();
  co_return co_await reading;
}

}  // namespace hub::knowledge
