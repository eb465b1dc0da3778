#pragma once
// Building request URLs: query keys and values percent-encoded by
// platform::percentEncode, the one encoder that locations use as well.

#include <string>
#include <string_view>

#include "platform/http/request.h"

namespace platform::http {

// "k=v&k2=v2", each part encoded: everything but RFC 3986's unreserved
// characters is escaped, so a space is "%20" and "&", "=", "+", "#" never
// split a value.
std::string encodeQuery(const QueryParams& query);

// base + path (an absolute http(s) path stands alone) + "?" or "&" + query.
std::string buildUrl(std::string_view baseUrl, std::string_view path, const QueryParams& query);

// The multipart file name made safe to put in a header.
std::string safeFileName(std::string_view name);

}  // namespace platform::http
