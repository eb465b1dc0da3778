/*
 * Reports any pack as not installed and gives no classifier, whatever id is asked.
 */
#include "core/ai/services/health_vision_pack.h"

namespace hub::ai {

engine::Task<bool> healthVisionPackInstalled(std::string) { co_return false; }

engine::Task<std::unique_ptr<ImageClassifier>> loadHealthImageClassifier(std::string) { co_return nullptr; }

}  // namespace hub::ai
