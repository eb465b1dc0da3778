#pragma once
// The bound on the pixels of any image decoded here. An image's header may
// claim any size in a few bytes (20000 x 20000 is 1.2 GB decoded); 50
// megapixels (200 MB decoded) is above any phone camera's photo.

#include <cstdint>

namespace engine {

inline constexpr std::int64_t kMaxImagePixels = 50'000'000;

}  // namespace engine
