#pragma once
// AppConfig: the process-wide server address that everything building a URL
// reads (the HTTP client, the chat socket, image URLs).

#include <optional>
#include <string>

namespace hub {

class AppConfig {
 public:
  // The production server address: a deployment setting fixed at build time
  // (CMake cache variable QH_PRODUCTION_API_URL).
  static std::string productionBaseUrl();
  // The public web address that shared links (a public invoice) open: a
  // build-time setting (QH_PUBLIC_WEB_URL) that defaults to the production
  // server address; trimmed, without a trailing "/".
  static std::string publicWebBaseUrl();

  // Trims, drops one trailing "/" and stores the address.
  static void setRuntimeBaseUrl(const std::string& url);
  static const std::string& runtimeBaseUrl();

  static std::string apiBaseUrl();  // runtime address + "/api/v1"
  static std::string wsBaseUrl();   // http:// → ws://, then https:// → wss://

  // Absolute http(s) addresses come back trimmed; relative paths are put
  // under the runtime address; nothing or blanks give nothing.
  static std::optional<std::string> resolveImageUrl(const std::optional<std::string>& path);

  // The messaging service's click-to-chat address, whose path takes a phone
  // number: a deployment setting (CMake cache variable QH_CLICK_TO_CHAT_URL,
  // empty unless the deployment gives one). Only an https address with a host
  // and no query or fragment is used, ending with "/"; otherwise nothing.
  static void setClickToChatBaseUrl(const std::string& url);
  static std::optional<std::string> clickToChatBaseUrl();

  // The host serving the model packs whose manifest entry names no address: a
  // deployment setting (CMake cache variable QH_PACK_DOWNLOAD_URL, https);
  // trimmed, without a trailing "/".
  static std::string packDownloadBaseUrl();
  static void setPackDownloadBaseUrl(const std::string& url);
};

// True for 127.0.0.0/8, ::1 and "localhost".
bool isLoopbackHost(const std::string& host);

// Plain http to a host other than this machine sends bearer tokens and
// passwords in clear; such an address is allowed (the user chose it) but
// deserves a warning in the log.
bool isCleartextRemoteAddress(const std::string& url);

}  // namespace hub
