/*
 * Joins a base URL and a path with a single slash between them, appends the encoded query, and
 * replaces the characters of a file name that would break a header value.
 */
#include "platform/http/url_encoding.h"

#include "platform/routing/route_location.h"

namespace platform::http {

std::string encodeQuery(const QueryParams& query) {
  std::string out;
  for (const auto& [k, v] : query) {
    // Each pair adds at least '=', so an empty string here means the first pair, even when its key
    // is empty.
    if (!out.empty()) out += '&';
    out += platform::percentEncode(k);
    out += '=';
    out += platform::percentEncode(v);
  }
  return out;
}

namespace {
bool isAbsolute(std::string_view path) { return path.starts_with("http://") || path.starts_with("https://"); }
}  // namespace

std::string buildUrl(std::string_view baseUrl, std::string_view path, const QueryParams& query) {
  std::string url;
  if (isAbsolute(path) || baseUrl.empty()) {
    url = path;
  } else if (path.empty()) {
    url = baseUrl;
  } else {
    url = baseUrl;
    bool slashEnd = url.ends_with('/');
    bool slashStart = path.starts_with('/');
    if (slashEnd && slashStart) {
      url.pop_back();
    } else if (!slashEnd && !slashStart) {
      url += '/';
    }
    url += path;
  }
  if (!query.empty()) {
    // A path such as "/a?x=1" already has its '?', so the query joins it with '&'.
    url += url.find('?') == std::string::npos ? '?' : '&';
    url += encodeQuery(query);
  }
  return url;
}

std::string safeFileName(std::string_view name) {
  std::string out;
  // Unsigned, so that UTF-8 bytes from 0x80 up are not negative, hence below 0x20, and pass
  // through unchanged.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f || c == '"' || c == '\\' || c == '/' || c == ';') {
      out += '_';
    } else {
      out += char(c);
    }
  }
  if (out.empty() || out == "." || out == "..") out = "file";
  return out;
}

}  // namespace platform::http
