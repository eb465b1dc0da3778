/*
 * Compares URLs by origin and checks for web schemes, using GLib's URI parser. sameOrigin()
 * reduces both URLs to an Origin in lower case with the port filled in, so plain equality is
 * enough.
 */
#include "platform/http/same_origin.h"

#include <glib.h>

#include <optional>

namespace platform::http {

namespace {

struct Origin {
  std::string scheme, host;
  int port = -1;
};

std::optional<Origin> originOf(const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return std::nullopt;
  Origin o;
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  if (scheme) {
    gchar* s = g_ascii_strdown(scheme, -1);
    o.scheme = s;
    g_free(s);
  }
  if (host) {
    gchar* h = g_ascii_strdown(host, -1);
    o.host = h;
    g_free(h);
  }
  o.port = g_uri_get_port(uri);
  // Scheme and host belong to the GUri, so they are copied before this releases it.
  g_uri_unref(uri);
  if (o.port < 0) o.port = o.scheme == "https" ? 443 : o.scheme == "http" ? 80 : -1;
  if (o.scheme.empty() || o.host.empty()) return std::nullopt;
  return o;
}

}  // namespace

bool sameOrigin(const std::string& url, const std::string& origin) {
  auto a = originOf(url), b = originOf(origin);
  // Two unparsable URLs never match.
  return a && b && a->scheme == b->scheme && a->host == b->host && a->port == b->port;
}

bool isWebUrl(const std::string& url) {
  gchar* scheme = g_uri_parse_scheme(url.c_str());
  bool web = scheme && (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0);
  g_free(scheme);
  return web;
}

}  // namespace platform::http
