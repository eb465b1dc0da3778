#pragma once
// What the health vision service asks of the model packs: whether the
// enhanced health pack is installed, and its image classifier.

#include <memory>
#include <string>

#include "core/ai/engines/health_image_classifier.h"
#include "engine/async/task.h"

namespace hub::ai {

inline constexpr const char* kEnhancedHealthVisionPackId = "poultry_health_vision_v2";

// Whether the pack is installed, for a service made without the pack
// manager; the provider's service asks the manager instead.
engine::Task<bool> healthVisionPackInstalled(std::string packId);

// The classifier of an installed pack, loaded only from a pack whose download
// was checked against its digest. This build has no image-model runtime, so
// it is always none.
engine::Task<std::unique_ptr<ImageClassifier>> loadHealthImageClassifier(std::string packId);

}  // namespace hub::ai
