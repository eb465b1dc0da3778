#pragma once
// The media type an uploaded file is sent under, named from what it holds
// (its first bytes, then its name), as a back end that checks types expects.

#include <cstdint>
#include <string>
#include <vector>

namespace platform::http {

inline constexpr const char* kUnknownContentType = "application/octet-stream";

// The type GIO guesses for `bytes` named `fileName` (either may be empty);
// `fallback` when it can name none.
std::string contentTypeOf(const std::string& fileName, const std::vector<std::uint8_t>& bytes,
                          const std::string& fallback = kUnknownContentType);

}  // namespace platform::http
