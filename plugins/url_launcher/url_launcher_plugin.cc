#include "plugins/url_launcher/url_launcher_plugin.h"

#include <gio/gio.h>

#include <cstddef>

#include "engine/async/promise.h"
#include "engine/embed/channel_error.h"
#include "engine/embed/messenger.h"

namespace {

using nlohmann::json;

std::string url_of(const json& args) {
  if (!args.is_object() || !args.contains("url") || !args["url"].is_string()) {
    throw engine::ChannelError("invalid_argument", "a string url is required");
  }
  return args["url"].get<std::string>();
}

void on_launched(GObject*, GAsyncResult* result, gpointer data) {
  auto* promise = static_cast<engine::Promise<std::string>*>(data);
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri_finish(result, &error)) {
    promise->resolve(std::string());
  } else {
    promise->resolve(std::string(error ? error->message : "no application handles this address"));
    g_clear_error(&error);
  }
  delete promise;
}

engine::Task<json> handle(engine::MethodCall call) {
  if (call.method != "canLaunch" && call.method != "launch") {
    throw engine::ChannelError("not_implemented", "Unknown method " + call.method);
  }
  std::string url = url_of(call.args);
  std::string scheme = url_launcher_allowed_scheme(url);
  if (call.method == "canLaunch") {
    if (scheme.empty()) co_return false;
    GAppInfo* handler = g_app_info_get_default_for_uri_scheme(scheme.c_str());
    bool found = handler != nullptr;
    if (handler) g_object_unref(handler);
    co_return found;
  }
  if (scheme.empty()) throw engine::ChannelError("refused", "This kind of address is not opened");
  auto* promise = new engine::Promise<std::string>();
  auto task = promise->task();
  g_app_info_launch_default_for_uri_async(url.c_str(), nullptr, nullptr, on_launched, promise);
  std::string failure = co_await task;
  if (!failure.empty()) throw engine::ChannelError("launch_failed", failure);
  co_return true;
}

}  // namespace

namespace {

// A mail link may ask the mail program to attach a local file
// ("mailto:x@y?attach=/home/me/.ssh/id_rsa"); such links are not opened.
bool asks_for_attachment(const std::string& url) {
  auto query = url.find('?');
  if (query == std::string::npos) return false;
  std::string rest = url.substr(query + 1);
  rest = rest.substr(0, rest.find('#'));
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find('&', start);
    if (end == std::string::npos) end = rest.size();
    std::string field = rest.substr(start, end - start);
    std::string name = field.substr(0, field.find('='));
    gchar* decoded = g_uri_unescape_string(name.c_str(), nullptr);
    // An escaped NUL cannot be decoded; a mail program may still cut the
    // name at it, so such a link is not opened either.
    if (!decoded) return true;
    std::string plain = decoded;
    g_free(decoded);
    for (auto& c : plain) c = g_ascii_tolower(c);
    // Mail programs trim a field name of any blank or control character
    // (and some read "+" as a space), so none of them may hide an attach.
    auto padding = [](unsigned char c) { return c <= 0x20 || c == 0x7f || c == '+'; };
    while (!plain.empty() && padding(plain.back())) plain.pop_back();
    std::size_t first = 0;
    while (first < plain.size() && padding(plain[first])) ++first;
    plain.erase(0, first);
    if (plain == "attach" || plain == "attachment") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string url_launcher_allowed_scheme(const std::string& url) {
  // Spaces, control characters and malformed escapes make GUri refuse the
  // text, so what reaches the desktop is exactly one well-formed URL.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return {};
  }
  if (!g_uri_is_valid(url.c_str(), G_URI_FLAGS_NONE, nullptr)) return {};
  gchar* raw = g_uri_parse_scheme(url.c_str());
  if (!raw) return {};
  std::string scheme = raw;
  g_free(raw);
  for (auto& c : scheme) c = g_ascii_tolower(c);
  if (scheme == "mailto" && asks_for_attachment(url)) return {};
  for (const char* allowed : {"http", "https", "mailto", "tel", "sms"}) {
    if (scheme == allowed) return scheme;
  }
  return {};
}

void url_launcher_plugin_register_with_registrar(QhPluginRegistrar*) {
  engine::Messenger::instance().setHandler(URL_LAUNCHER_CHANNEL, handle);
}
