#pragma once

#include <optional>
#include <string>

#include "engine/ui/node.h"

namespace hub {

// The local image file at `path`, scaled to cover the given size.
engine::Node localImagePreview(const std::string& path, std::optional<double> width = std::nullopt,
                               std::optional<double> height = std::nullopt);

}  // namespace hub
