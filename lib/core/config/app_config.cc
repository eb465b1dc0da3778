/*
 * Holds the server, pack download and click-to-chat addresses as process-wide strings, each filled
 * from a build-time macro on first use and replaceable through a setter. API, socket and image
 * addresses are derived from the runtime address at each call, so they follow a change at once.
 * The loopback and cleartext checks serve the warning given when the runtime address changes.
 */
#include "core/config/app_config.h"

#include <glib.h>

#include "core/utils/text.h"

#ifndef QH_CLICK_TO_CHAT_URL
#define QH_CLICK_TO_CHAT_URL ""
#endif

#ifndef QH_PRODUCTION_API_URL
#define QH_PRODUCTION_API_URL "https://api.quorvelhub.com"
#endif
#ifndef QH_PACK_DOWNLOAD_URL
#define QH_PACK_DOWNLOAD_URL "https://packs.quorvelhub.com"
#endif
#ifndef QH_PUBLIC_WEB_URL
#define QH_PUBLIC_WEB_URL ""
#endif

namespace hub {
namespace {

// Returned by reference because the setter assigns through it; it starts as the production
// address.
std::string& runtimeUrl() {
  static std::string url = [] {
    std::string u = trim(QH_PRODUCTION_API_URL);
    if (!u.empty() && u.back() == '/') u.pop_back();
    return u;
  }();
  return url;
}

void replaceFirst(std::string& s, const std::string& from, const std::string& to) {
  auto pos = s.find(from);
  if (pos != std::string::npos) s.replace(pos, from.size(), to);
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

std::string& clickToChatUrl() {
  static std::string url = trim(QH_CLICK_TO_CHAT_URL);
  return url;
}

std::string withoutTrailingSlash(std::string url) {
  url = trim(url);
  if (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

std::string& packDownloadUrl() {
  static std::string url = withoutTrailingSlash(QH_PACK_DOWNLOAD_URL);
  return url;
}

}  // namespace

std::string AppConfig::packDownloadBaseUrl() { return packDownloadUrl(); }

void AppConfig::setPackDownloadBaseUrl(const std::string& url) { packDownloadUrl() = withoutTrailingSlash(url); }

void AppConfig::setClickToChatBaseUrl(const std::string& url) { clickToChatUrl() = trim(url); }

std::optional<std::string> AppConfig::clickToChatBaseUrl() {
  std::string url = clickToChatUrl();
  const std::string scheme = "https://";
  // Needs at least one character after the scheme, which also keeps the index on the next line in
  // range. The scheme is compared in lower case, but the address is returned as it was written.
  if (url.size() <= scheme.size() || toLowerCase(url.substr(0, scheme.size())) != scheme) return std::nullopt;
  // A slash right after the scheme means there is no host.
  if (url[scheme.size()] == '/' || url.find_first_of("?# ") != std::string::npos) return std::nullopt;
  if (url.back() != '/') url += '/';
  return url;
}

std::string AppConfig::productionBaseUrl() {
  std::string u = trim(QH_PRODUCTION_API_URL);
  if (!u.empty() && u.back() == '/') u.pop_back();
  return u;
}

std::string AppConfig::publicWebBaseUrl() {
  std::string u = trim(QH_PUBLIC_WEB_URL);
  if (u.empty()) return productionBaseUrl();
  if (u.back() == '/') u.pop_back();
  return u;
}

void AppConfig::setRuntimeBaseUrl(const std::string& url) {
  std::string u = trim(url);
  if (!u.empty() && u.back() == '/') u.pop_back();
  // Compared before the new value is stored, so setting the same address again does not repeat the
  // warning. The address is stored either way.
  if (isCleartextRemoteAddress(u) && u != runtimeUrl()) {
    g_warning("server address %s uses plain http to another machine: sign-in data and tokens travel unencrypted",
              u.c_str());
  }
  runtimeUrl() = u;
}

// Refers to the live string: a later setRuntimeBaseUrl changes what the caller sees, so copy it to
// keep a value.
const std::string& AppConfig::runtimeBaseUrl() { return runtimeUrl(); }

std::string AppConfig::apiBaseUrl() { return runtimeUrl() + "/api/v1"; }

std::string AppConfig::wsBaseUrl() {
  std::string u = runtimeUrl();
  replaceFirst(u, "http://", "ws://");
  replaceFirst(u, "https://", "wss://");
  return u;
}

std::optional<std::string> AppConfig::resolveImageUrl(const std::optional<std::string>& path) {
  if (!path) return std::nullopt;
  std::string p = trim(*path);
  if (p.empty()) return std::nullopt;
  if (startsWith(p, "http://") || startsWith(p, "https://")) return p;
  std::string base = runtimeUrl();
  // Exactly one slash joins the two: "img/a.png" and "/img/a.png" give the same address.
  if (base.empty() || base.back() != '/') base += '/';
  if (p.front() == '/') p.erase(0, 1);
  return base + p;
}

bool isLoopbackHost(const std::string& hostIn) {
  std::string host = hostIn;
  // An IPv6 host may arrive in URL brackets; "[::1]" becomes "::1".
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  gchar* lower = g_ascii_strdown(host.c_str(), -1);
  host = lower;
  g_free(lower);
  if (host == "localhost" || host == "::1") return true;
  // Dotted quad starting 127.
  if (!startsWith(host, "127.")) return false;
  int parts = 0;
  const gchar* p = host.c_str();
  while (*p) {
    if (!g_ascii_isdigit(*p)) return false;
    int value = 0, digits = 0;
    while (g_ascii_isdigit(*p)) {
      value = value * 10 + (*p - '0');
      if (++digits > 3 || value > 255) return false;
      ++p;
    }
    ++parts;
    if (*p == '.') {
      ++p;
      if (!*p) return false;
    } else if (*p) {
      return false;
    }
  }
  return parts == 4;
}

bool isCleartextRemoteAddress(const std::string& url) {
  GUri* uri = g_uri_parse(trim(url).c_str(), G_URI_FLAGS_NONE, nullptr);
  // An address that cannot be parsed counts as not cleartext, so it causes no warning.
  if (!uri) return false;
  bool result = false;
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  if (scheme && g_ascii_strcasecmp(scheme, "http") == 0 && host) result = !isLoopbackHost(host);
  // The scheme and host pointers belong to the parsed URI, so it is released only after their last
  // use.
  g_uri_unref(uri);
  return result;
}

}  // namespace hub
