#include "platform/images/network_image_loader.h"

#include <glib.h>

#include "engine/async/worker.h"

namespace platform::images {

namespace http = platform::http;

namespace {

std::optional<std::string> resolve(const std::string& base, const std::string& location) {
  GError* error = nullptr;
  gchar* out = g_uri_resolve_relative(base.c_str(), location.c_str(), G_URI_FLAGS_NONE, &error);
  if (!out) {
    if (error) g_error_free(error);
    return std::nullopt;
  }
  std::string r = out;
  g_free(out);
  return r;
}

}  // namespace

struct NetworkImageLoader::State {
  State(std::size_t capacity, std::optional<AuthorisedOrigin> authorised)
      : capacity(capacity), authorised(std::move(authorised)) {}
  std::size_t capacity;
  std::optional<AuthorisedOrigin> authorised;
  http::HttpClient client;
  std::list<std::pair<std::string, Image>> lru;  // most recent first
  std::map<std::string, std::list<std::pair<std::string, Image>>::iterator> index;
  std::map<std::string, engine::Promise<Image>> loading;
  std::size_t bytes = 0;

  void put(const std::string& url, const Image& image) {
    if (image.byteSize() > capacity) return;
    if (auto it = index.find(url); it != index.end()) {
      bytes -= it->second->second.byteSize();
      lru.erase(it->second);
      index.erase(it);
    }
    lru.emplace_front(url, image);
    index[url] = lru.begin();
    bytes += image.byteSize();
    while (bytes > capacity && !lru.empty()) {
      bytes -= lru.back().second.byteSize();
      index.erase(lru.back().first);
      lru.pop_back();
    }
  }
  std::optional<Image> get(const std::string& url) {
    auto it = index.find(url);
    if (it == index.end()) return std::nullopt;
    lru.splice(lru.begin(), lru, it->second);
    return it->second->second;
  }
};

namespace {

constexpr int kMaxRedirects = 5;

// Made on first use, from the loop's thread (results come back to it).
engine::Worker& decoder() {
  static engine::Worker worker("image-decode");
  return worker;
}

engine::Task<Image> fetch(std::shared_ptr<NetworkImageLoader::State> state, std::string url) {
  std::string current = url;
  for (int hop = 0;; ++hop) {
    http::Request req = http::Request::get(current);
    req.followRedirects = false;
    req.validateStatus = [](int s) { return s >= 200 && s < 400; };
    if (state->authorised && state->authorised->token && sameOrigin(current, state->authorised->origin)) {
      auto pending = state->authorised->token();
      std::optional<std::string> token = co_await pending;
      if (token && !token->empty()) req.headers.set("Authorization", "Bearer " + *token);
    }
    auto sending = state->client.send(req);
    http::Response resp = co_await sending;
    if (resp.status >= 300) {
      auto location = resp.headers.get("Location");
      std::optional<std::string> next = location ? resolve(current, *location) : std::nullopt;
      // A picture comes from the web only, as any request of the client.
      if (!next || !http::isWebUrl(*next) || hop >= kMaxRedirects) {
        throw http::HttpError(http::HttpErrorKind::Status, req, resp, "redirect not followed");
      }
      current = *next;
      continue;
    }
    // Decoding a large photo takes long enough to stall the loop; the pixbuf
    // made on the decoder thread is only read afterwards.
    auto decode = [body = std::move(resp.body)] { return Image::decode(body); };
    auto decoded = decoder().run(std::move(decode));
    co_return co_await decoded;
  }
}

}  // namespace

NetworkImageLoader::NetworkImageLoader(std::size_t capacityBytes, std::optional<AuthorisedOrigin> authorised)
    : state_(std::make_shared<State>(capacityBytes, std::move(authorised))) {}

NetworkImageLoader::~NetworkImageLoader() = default;

engine::Task<Image> NetworkImageLoader::load(std::string url) {
  auto state = state_;
  if (auto hit = state->get(url)) co_return *hit;
  if (auto it = state->loading.find(url); it != state->loading.end()) {
    auto waiting = it->second.task();
    co_return co_await waiting;
  }
  engine::Promise<Image> promise;
  state->loading.emplace(url, promise);
  std::exception_ptr failure;
  std::optional<Image> image;
  auto fetching = fetch(state, url);
  try {
    image = co_await fetching;
  } catch (...) {
    failure = std::current_exception();
  }
  state->loading.erase(url);
  if (failure) {
    promise.reject(failure);
    std::rethrow_exception(failure);
  }
  state->put(url, *image);
  promise.resolve(*image);
  co_return *image;
}

std::optional<Image> NetworkImageLoader::cached(const std::string& url) { return state_->get(url); }

void NetworkImageLoader::clear() {
  state_->lru.clear();
  state_->index.clear();
  state_->bytes = 0;
}

std::size_t NetworkImageLoader::cachedBytes() const { return state_->bytes; }
std::size_t NetworkImageLoader::cachedCount() const { return state_->lru.size(); }

}  // namespace platform::images
