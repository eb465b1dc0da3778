#pragma once
// Building request URLs: percent-encoding of query keys and values.

#include <string>
#include <string_view>

#include "platform/http/request.h"

namespace platform::http {

// Percent-encodes everything but RFC 3986's unreserved characters, so a space
// is "%20" and "&", "=", "+", "#" never split a value.
std::string percentEncode(std::string_view text);

// "k=v&k2=v2", each part encoded.
std::string encodeQuery(const QueryParams& query);

// base + path (an absolute http(s) path stands alone) + "?" or "&" + query.
std::string buildUrl(std::string_view baseUrl, std::string_view path, const QueryParams& query);

// The multipart file name made safe to put in a header.
std::string safeFileName(std::string_view name);

}  // namespace platform::http
