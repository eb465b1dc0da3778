/*
 * Answers what kind of link is up from NetworkManager's cached D-Bus properties, or from
 * GNetworkMonitor while NetworkManager has no owner on the bus. The first query or stream request
 * calls start(), which connects the monitor and begins creating the proxy; ready settles when that
 * attempt ends. Queries wait for ready and then read current(), while signal handlers recompute
 * current() and push it into the changes stream. The same Impl serves both, and the asynchronous
 * callbacks reach it through a heap-allocated weak pointer.
 */
#include "platform/connectivity/network_manager_checker.h"

#include <gio/gio.h>

#include <mutex>
#include <string>

#include "engine/async/promise.h"
#include "engine/base/gobject_ptr.h"

namespace platform::connectivity {
namespace {

constexpr const char* kBusName = "org.freedesktop.NetworkManager";
constexpr const char* kObjectPath = "/org/freedesktop/NetworkManager";
constexpr const char* kInterface = "org.freedesktop.NetworkManager";

}  // namespace

struct NetworkManagerChecker::Impl {
  explicit Impl(std::string address) : busAddress(std::move(address)) {}

  std::string busAddress;  // empty: the system bus
  engine::GObjectPtr<GDBusProxy> proxy;
  engine::GObjectPtr<GNetworkMonitor> monitor;
  StreamController<LinkKind> changes;
  // Settles once the proxy attempt has finished (with or without a proxy).
  std::optional<engine::Promise<void>> ready;
  // GObject handler ids are above zero, so 0 means not connected.
  gulong propertiesHandler = 0;
  gulong ownerHandler = 0;
  gulong monitorHandler = 0;

  // The handlers carry a raw Impl pointer, and the default monitor outlives this object, so each
  // must be disconnected before the members go.
  ~Impl() {
    if (proxy) {
      g_signal_handler_disconnect(proxy.get(), propertiesHandler);
      g_signal_handler_disconnect(proxy.get(), ownerHandler);
    }
    if (monitor && monitorHandler) g_signal_handler_disconnect(monitor.get(), monitorHandler);
  }

  // A proxy alone proves nothing: with DO_NOT_AUTO_START it is created even when nobody owns the
  // name. The owner string is a new allocation, null while the name is unowned.
  bool networkManagerRuns() const {
    if (!proxy) return false;
    engine::GFreePtr<gchar> owner(g_dbus_proxy_get_name_owner(proxy.get()));
    return owner.get() != nullptr;
  }

  // Needs a proxy, which current() ensures by asking networkManagerRuns() first. A property that
  // is missing or of another type keeps its default: without a state the type decides, and without
  // a type the answer is none.
  LinkKind fromNetworkManager() const {
    std::uint32_t state = 0;
    std::string type;
    if (GVariant* v = g_dbus_proxy_get_cached_property(proxy.get(), "Connectivity")) {
      if (g_variant_is_of_type(v, G_VARIANT_TYPE_UINT32)) state = g_variant_get_uint32(v);
      g_variant_unref(v);
    }
    if (GVariant* v = g_dbus_proxy_get_cached_property(proxy.get(), "PrimaryConnectionType")) {
      if (g_variant_is_of_type(v, G_VARIANT_TYPE_STRING)) type = g_variant_get_string(v, nullptr);
      g_variant_unref(v);
    }
    return linkKindFor(state, type);
  }

  LinkKind fromMonitor() const {
    if (!monitor) return LinkKind::none;
    // An available network can still be local only, which the next check also reports as none.
    if (!g_network_monitor_get_network_available(monitor.get())) return LinkKind::none;
    // GIO does not say which kind of link it sees.
    return g_network_monitor_get_connectivity(monitor.get()) == G_NETWORK_CONNECTIVITY_LOCAL ? LinkKind::none
                                                                                             : LinkKind::other;
  }

  LinkKind current() const { return networkManagerRuns() ? fromNetworkManager() : fromMonitor(); }

  // Sends the kind as it is now, without comparing it to the last one, so listeners can receive
  // the same kind twice in a row.
  void announce() { changes.add(current()); }

  // The lookup returns a new reference, which has to be released even though only its presence
  // matters.
  static bool mentions(GVariant* changed, const char* name) {
    GVariant* value = g_variant_lookup_value(changed, name, nullptr);
    if (!value) return false;
    g_variant_unref(value);
    return true;
  }

  // GDBusProxy updates its cache before emitting this signal, so announce() already reads the new
  // values. Changes to other properties are ignored.
  static void onProperties(GDBusProxy*, GVariant* changed, GStrv, gpointer data) {
    if (mentions(changed, "Connectivity") || mentions(changed, "PrimaryConnectionType"))
      static_cast<Impl*>(data)->announce();
  }
  // Runs when NetworkManager appears or leaves; current() then picks the other source by itself.
  static void onOwner(GObject*, GParamSpec*, gpointer data) { static_cast<Impl*>(data)->announce(); }
  static void onMonitor(GNetworkMonitor*, gboolean, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    // While NetworkManager runs it is the one source, so the monitor's signal must not announce as
    // well.
    if (!self->networkManagerRuns()) self->announce();
  }

  // Every asynchronous step holds only a weak reference: a checker destroyed
  // meanwhile drops what arrives late.
  using Weak = std::weak_ptr<Impl>;
  // Takes ownership of the weak pointer and deletes it, so it must be called exactly once for each
  // one allocated in start(). Returns null when the Impl is gone.
  static std::shared_ptr<Impl> claim(gpointer data) {
    std::unique_ptr<Weak> weak(static_cast<Weak*>(data));
    return weak->lock();
  }

  static void onProxy(GObject*, GAsyncResult* result, gpointer data) {
    engine::GErrorHolder error;
    // Finishing comes before the check on the Impl, so a proxy that arrives too late is still
    // released.
    auto made = engine::GObjectPtr<GDBusProxy>::adopt(g_dbus_proxy_new_finish(result, error.out()));
    auto impl = claim(data);
    if (!impl) return;
    if (made) {
      impl->propertiesHandler =
          g_signal_connect(made.get(), "g-properties-changed", G_CALLBACK(onProperties), impl.get());
      impl->ownerHandler = g_signal_connect(made.get(), "notify::g-name-owner", G_CALLBACK(onOwner), impl.get());
      impl->proxy = std::move(made);
    }
    // Without a proxy (no bus there) the monitor answers from now on.
    impl->ready->resolve();
  }

  static void makeProxy(GDBusConnection* connection, Weak* keep) {
    g_dbus_proxy_new(connection, G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START, nullptr, kBusName, kObjectPath, kInterface,
                     nullptr, onProxy, keep);
  }

  static void onConnection(GObject*, GAsyncResult* result, gpointer data) {
    engine::GErrorHolder error;
    auto connection =
        engine::GObjectPtr<GDBusConnection>::adopt(g_dbus_connection_new_for_address_finish(result, error.out()));
    // The weak pointer passes on unclaimed, since onProxy will claim it; only the failure path
    // below claims it here.
    if (connection) return makeProxy(connection.get(), static_cast<Weak*>(data));
    if (auto impl = claim(data)) impl->ready->resolve();
  }

  // Must run once per Impl: both public methods call it only while ready is empty, and ready is
  // filled first. The D-Bus results arrive through the calling thread's default main context,
  // which therefore has to keep running.
  void start(const std::shared_ptr<Impl>& self) {
    ready.emplace();
    monitor = engine::GObjectPtr<GNetworkMonitor>::share(g_network_monitor_get_default());
    if (monitor) monitorHandler = g_signal_connect(monitor.get(), "network-changed", G_CALLBACK(onMonitor), this);
    auto* keep = new Weak(self);
    if (busAddress.empty()) {
      g_dbus_proxy_new_for_bus(G_BUS_TYPE_SYSTEM, G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START, nullptr, kBusName, kObjectPath,
                               kInterface, nullptr, onProxy, keep);
      return;
    }
    g_dbus_connection_new_for_address(busAddress.c_str(),
                                      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                      nullptr, nullptr, onConnection, keep);
  }
};

NetworkManagerChecker::NetworkManagerChecker(std::string busAddress)
    : impl_(std::make_shared<Impl>(std::move(busAddress))) {}
NetworkManagerChecker::~NetworkManagerChecker() = default;

engine::Task<LinkKind> NetworkManagerChecker::checkConnectivity() {
  // This copy keeps the Impl alive across the wait, even if the checker is destroyed meanwhile.
  auto impl = impl_;
  if (!impl->ready) impl->start(impl);
  auto waiting = impl->ready->task();
  co_await waiting;
  co_return impl->current();
}

// Does not wait for the proxy and adds no initial value; a caller that needs the present kind asks
// checkConnectivity().
Stream<LinkKind> NetworkManagerChecker::onConnectivityChanged() {
  if (!impl_->ready) impl_->start(impl_);
  return impl_->changes.stream();
}

namespace {
std::mutex sharedMutex;
std::shared_ptr<ConnectivityChecker>& sharedSlot() {
  static std::shared_ptr<ConnectivityChecker> slot;
  return slot;
}
}  // namespace

std::shared_ptr<ConnectivityChecker> ConnectivityChecker::shared() {
  // Held through the creation as well, so two threads making the first call get the same checker.
  std::lock_guard lock(sharedMutex);
  auto& slot = sharedSlot();
  if (!slot) slot = std::make_shared<NetworkManagerChecker>();
  return slot;
}

void ConnectivityChecker::setShared(std::shared_ptr<ConnectivityChecker> checker) {
  std::lock_guard lock(sharedMutex);
  // Callers that already hold the earlier checker keep it; only later calls to shared() see the
  // new one.
  sharedSlot() = std::move(checker);
}

}  // namespace platform::connectivity
