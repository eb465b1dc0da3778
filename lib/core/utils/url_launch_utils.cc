/*
 * Lets a link through only if its parsed scheme is on a short list, then asks a method channel to
 * launch it. launchExternalUrl runs launchableScheme first, so a refused link never reaches the
 * channel.
 */
#include "core/utils/url_launch_utils.h"

#include <glib.h>

#include "core/utils/text.h"
#include "engine/embed/method_channel.h"

namespace hub {
namespace {
constexpr const char* kUrlLauncherChannel = "quorvel_hub/url_launcher";
}

std::string launchableScheme(const std::string& url) {
  const std::string text = trim(url);
  // A text without a scheme, such as "example.com", does not parse and gives "".
  GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NON_DNS, nullptr);
  if (!uri) return "";
  std::string scheme = g_uri_get_scheme(uri) ? g_uri_get_scheme(uri) : "";
  g_uri_unref(uri);
  gchar* lower = g_ascii_strdown(scheme.c_str(), -1);
  scheme = lower;
  g_free(lower);
  for (const char* allowed : {"http", "https", "mailto", "tel", "sms"}) {
    if (scheme == allowed) return scheme;
  }
  return "";
}

engine::Task<bool> launchExternalUrl(std::string url) {
  const std::string text = trim(url);
  if (launchableScheme(text).empty()) co_return false;
  try {
    nlohmann::json args = nlohmann::json::object();
    args["url"] = text;
    auto answer = co_await engine::MethodChannel(kUrlLauncherChannel).invoke("launch", std::move(args));
    // An answer that is not a boolean counts as failure.
    co_return answer.is_boolean() && answer.get<bool>();
  } catch (...) {
    co_return false;
  }
}

}  // namespace hub
