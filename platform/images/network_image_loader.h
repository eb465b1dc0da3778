#pragma once
// NetworkImageLoader: fetches and decodes images by URL, keeping recent ones in
// a bounded in-memory cache (least recently used goes first). Loads of one URL
// under way at the same time share one request.
//
// The API's bearer token goes only to the API: with an AuthorisedOrigin, a
// request carries "Authorization: Bearer <token>" only when its scheme, host
// and port equal the origin's. Redirects are followed here, hop by hop, with
// the same check, so a redirect to another host never receives the token.

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/promise.h"
#include "engine/async/task.h"
#include "engine/ui/image_loader.h"
#include "platform/http/http_client.h"
#include "platform/http/same_origin.h"
#include "platform/images/image.h"

namespace platform::images {

struct AuthorisedOrigin {
  // Read at each request, so that a changed server address is followed; e.g.
  // "https://api.example.com" (a path, if any, is ignored).
  std::function<std::string()> origin;
  std::function<engine::Task<std::optional<std::string>>()> token;
};

using platform::http::sameOrigin;

class NetworkImageLoader {
 public:
  explicit NetworkImageLoader(std::size_t capacityBytes = 64u << 20,
                              std::optional<AuthorisedOrigin> authorised = std::nullopt);
  ~NetworkImageLoader();
  NetworkImageLoader(const NetworkImageLoader&) = delete;
  NetworkImageLoader& operator=(const NetworkImageLoader&) = delete;

  // Fails with platform::http::HttpError or ImageError.
  engine::Task<Image> load(std::string url);
  // The picture's bytes as served, for a renderer that decodes them itself
  // (the same rules, a cache of its own within the same bound). Fails with
  // platform::http::HttpError.
  engine::Task<engine::ImageBytes> loadBytes(std::string url);

  std::optional<Image> cached(const std::string& url);
  void clear();
  std::size_t cachedBytes() const;
  std::size_t cachedCount() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace platform::images
