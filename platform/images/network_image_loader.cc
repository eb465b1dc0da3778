/*
 * Loads pictures over HTTP, either decoded or as served, through one path: `shared` looks in the
 * cache, then joins a load under way, and only then starts a fetch. `fetchBody` follows redirects
 * itself and decides on the token afresh at each hop; `fetch` adds decoding on a worker thread.
 * Caches and pending loads live in a State that running coroutines hold by shared_ptr, so they
 * outlast the loader if need be. No lock guards State, so loads belong on the loop's thread.
 */
#include "platform/images/network_image_loader.h"

#include <glib.h>

#include "engine/async/worker.h"

namespace platform::images {

namespace http = platform::http;

namespace {

// Turns a Location, which may be relative, into a full URL; nullopt when either part does not
// parse.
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

// The most recently used entries within a bound on their bytes.
template <typename V>
struct RecentCache {
  // `lru` owns the entries, `index` points into it, and `bytes` is the sum of their sizes; each
  // change must keep the three in step.
  std::size_t capacity;
  std::list<std::pair<std::string, V>> lru;  // most recent first
  std::map<std::string, typename std::list<std::pair<std::string, V>>::iterator> index;
  std::size_t bytes = 0;

  void put(const std::string& url, const V& value) {
    // A value above the whole bound would push out every other entry and then itself, so it is not
    // kept.
    if (sizeOf(value) > capacity) return;
    if (auto it = index.find(url); it != index.end()) {
      bytes -= sizeOf(it->second->second);
      lru.erase(it->second);
      index.erase(it);
    }
    lru.emplace_front(url, value);
    index[url] = lru.begin();
    bytes += sizeOf(value);
    while (bytes > capacity && !lru.empty()) {
      bytes -= sizeOf(lru.back().second);
      // The key is read from the entry itself, so the index goes first and the entry after it.
      index.erase(lru.back().first);
      lru.pop_back();
    }
  }
  std::optional<V> get(const std::string& url) {
    auto it = index.find(url);
    if (it == index.end()) return std::nullopt;
    // Moving a list node leaves its iterator valid, so the index needs no update.
    lru.splice(lru.begin(), lru, it->second);
    return it->second->second;
  }
  void clear() {
    lru.clear();
    index.clear();
    bytes = 0;
  }
  static std::size_t sizeOf(const Image& image) { return image.byteSize(); }
  static std::size_t sizeOf(const engine::ImageBytes& body) { return body ? body->size() : 0; }
};

struct NetworkImageLoader::State {
  // Each cache gets the full capacity: with the default of 64 MiB the two can hold 128 MiB
  // together.
  State(std::size_t capacity, std::optional<AuthorisedOrigin> authorised)
      : authorised(std::move(authorised)), images{capacity}, bodies{capacity} {}
  std::optional<AuthorisedOrigin> authorised;
  http::HttpClient client;
  RecentCache<Image> images;
  RecentCache<engine::ImageBytes> bodies;
  // Loads under way by URL. Decoded and raw loads are kept apart, so asking for both forms of one
  // URL sends two requests.
  std::map<std::string, engine::Promise<Image>> loading;
  std::map<std::string, engine::Promise<engine::ImageBytes>> fetching;
};

namespace {

constexpr int kMaxRedirects = 5;

// Made on first use, from the loop's thread (results come back to it).
engine::Worker& decoder() {
  static engine::Worker worker("image-decode");
  return worker;
}

engine::Task<Bytes> fetchBody(std::shared_ptr<NetworkImageLoader::State> state, std::string url) {
  std::string current = url;
  for (int hop = 0;; ++hop) {
    // A new request for each hop, so an Authorization header set for one host is not carried to
    // the next.
    http::Request req = http::Request::get(current);
    req.followRedirects = false;
    // Lets 3xx through as a response, so that the loop can read its Location.
    req.validateStatus = [](int s) { return s >= 200 && s < 400; };
    if (state->authorised && state->authorised->token && sameOrigin(current, state->authorised->origin())) {
      auto pending = state->authorised->token();
      std::optional<std::string> token = co_await pending;
      // Without a token the request still goes out, only unauthorised.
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
    co_return std::move(resp.body);
  }
}

engine::Task<Image> fetch(std::shared_ptr<NetworkImageLoader::State> state, std::string url) {
  auto receiving = fetchBody(state, std::move(url));
  Bytes body = co_await receiving;
  // Decoding a large photo takes long enough to stall the loop; the pixbuf
  // made on the decoder thread is only read afterwards.
  auto decode = [body = std::move(body)] { return Image::decode(body); };
  auto decoded = decoder().run(std::move(decode));
  co_return co_await decoded;
}

// One load per URL at a time: a second caller waits for the first's result;
// only a success is kept.
template <typename V, typename Fetch>
engine::Task<V> shared(RecentCache<V>& cache, std::map<std::string, engine::Promise<V>>& loading, std::string url,
                       Fetch fetchIt) {
  // The caller's `cache` and `loading` are references, so they must outlive this coroutine; load
  // and loadBytes see to that by holding State.
  if (auto hit = cache.get(url)) co_return *hit;
  if (auto it = loading.find(url); it != loading.end()) {
    auto waiting = it->second.task();
    co_return co_await waiting;
  }
  engine::Promise<V> promise;
  // Registered before the fetch starts, so that a caller arriving while it is suspended finds the
  // promise.
  loading.emplace(url, promise);
  std::exception_ptr failure;
  std::optional<V> value;
  auto running = fetchIt();
  try {
    value = co_await running;
  } catch (...) {
    failure = std::current_exception();
  }
  // Removed before the promise settles, so that a retry after a failure starts a new fetch instead
  // of joining the failed one.
  loading.erase(url);
  if (failure) {
    promise.reject(failure);
    std::rethrow_exception(failure);
  }
  // Cached before the waiters are told, so that a further load of the URL from one of them can hit
  // the cache.
  cache.put(url, *value);
  promise.resolve(*value);
  co_return *value;
}

}  // namespace

NetworkImageLoader::NetworkImageLoader(std::size_t capacityBytes, std::optional<AuthorisedOrigin> authorised)
    : state_(std::make_shared<State>(capacityBytes, std::move(authorised))) {}

NetworkImageLoader::~NetworkImageLoader() = default;

engine::Task<Image> NetworkImageLoader::load(std::string url) {
  // A copy in the coroutine's frame keeps State alive if the loader is destroyed during the load.
  auto state = state_;
  auto loading = shared(state->images, state->loading, url, [state, url] { return fetch(state, url); });
  co_return co_await loading;
}

engine::Task<engine::ImageBytes> NetworkImageLoader::loadBytes(std::string url) {
  auto state = state_;
  auto loading = shared(state->bodies, state->fetching, url, [state, url]() -> engine::Task<engine::ImageBytes> {
    auto receiving = fetchBody(state, url);
    Bytes body = co_await receiving;
    co_return std::make_shared<const Bytes>(std::move(body));
  });
  co_return co_await loading;
}

// Counts as a use: the entry moves to the front and is evicted later.
std::optional<Image> NetworkImageLoader::cached(const std::string& url) { return state_->images.get(url); }

// Loads under way are not cancelled, and they put their results into the emptied caches when they
// finish.
void NetworkImageLoader::clear() {
  state_->images.clear();
  state_->bodies.clear();
}

// These two figures cover decoded images only, not the raw bodies.
std::size_t NetworkImageLoader::cachedBytes() const { return state_->images.bytes; }
std::size_t NetworkImageLoader::cachedCount() const { return state_->images.lru.size(); }

}  // namespace platform::images
