#include "platform/connectivity/network_manager_checker.h"

#include <gio/gio.h>

#include <mutex>

#include "engine/async/promise.h"
#include "engine/base/gobject_ptr.h"

namespace platform::connectivity {
namespace {

constexpr const char* kBusName = "org.freedesktop.NetworkManager";
constexpr const char* kObjectPath = "/org/freedesktop/NetworkManager";
constexpr const char* kInterface = "org.freedesktop.NetworkManager";

}  // namespace

struct NetworkManagerChecker::Impl {
  engine::GObjectPtr<GDBusProxy> proxy;
  engine::GObjectPtr<GNetworkMonitor> monitor;
  StreamController<LinkKind> changes;
  // Settles once the proxy attempt has finished (with or without a proxy).
  std::optional<engine::Promise<void>> ready;
  gulong propertiesHandler = 0;
  gulong ownerHandler = 0;
  gulong monitorHandler = 0;

  ~Impl() {
    if (proxy) {
      g_signal_handler_disconnect(proxy.get(), propertiesHandler);
      g_signal_handler_disconnect(proxy.get(), ownerHandler);
    }
    if (monitor && monitorHandler) g_signal_handler_disconnect(monitor.get(), monitorHandler);
  }

  bool networkManagerRuns() const {
    if (!proxy) return false;
    engine::GFreePtr<gchar> owner(g_dbus_proxy_get_name_owner(proxy.get()));
    return owner.get() != nullptr;
  }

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
    if (!g_network_monitor_get_network_available(monitor.get())) return LinkKind::none;
    // GIO does not say which kind of link it sees.
    return g_network_monitor_get_connectivity(monitor.get()) == G_NETWORK_CONNECTIVITY_LOCAL ? LinkKind::none
                                                                                              : LinkKind::other;
  }

  LinkKind current() const { return networkManagerRuns() ? fromNetworkManager() : fromMonitor(); }

  void announce() { changes.add(current()); }

  static bool mentions(GVariant* changed, const char* name) {
    GVariant* value = g_variant_lookup_value(changed, name, nullptr);
    if (!value) return false;
    g_variant_unref(value);
    return true;
  }

  static void onProperties(GDBusProxy*, GVariant* changed, GStrv, gpointer data) {
    if (mentions(changed, "Connectivity") || mentions(changed, "PrimaryConnectionType"))
      static_cast<Impl*>(data)->announce();
  }
  static void onOwner(GObject*, GParamSpec*, gpointer data) { static_cast<Impl*>(data)->announce(); }
  static void onMonitor(GNetworkMonitor*, gboolean, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    if (!self->networkManagerRuns()) self->announce();
  }

  void start(const std::shared_ptr<Impl>& self) {
    ready.emplace();
    monitor = engine::GObjectPtr<GNetworkMonitor>::share(g_network_monitor_get_default());
    if (monitor) monitorHandler = g_signal_connect(monitor.get(), "network-changed", G_CALLBACK(onMonitor), this);
    auto* keep = new std::weak_ptr<Impl>(self);
    g_dbus_proxy_new_for_bus(
        G_BUS_TYPE_SYSTEM, G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START, nullptr, kBusName, kObjectPath, kInterface, nullptr,
        [](GObject*, GAsyncResult* result, gpointer data) {
          std::unique_ptr<std::weak_ptr<Impl>> weak(static_cast<std::weak_ptr<Impl>*>(data));
          GError* error = nullptr;
          GDBusProxy* made = g_dbus_proxy_new_for_bus_finish(result, &error);
          if (error) g_error_free(error);
          auto impl = weak->lock();
          if (!impl) {
            if (made) g_object_unref(made);
            return;
          }
          if (made) {
            impl->proxy = engine::GObjectPtr<GDBusProxy>::adopt(made);
            impl->propertiesHandler =
                g_signal_connect(made, "g-properties-changed", G_CALLBACK(onProperties), impl.get());
            impl->ownerHandler = g_signal_connect(made, "notify::g-name-owner", G_CALLBACK(onOwner), impl.get());
          }
          // No system bus: the monitor answers from now on.
          impl->ready->resolve();
        },
        keep);
  }
};

NetworkManagerChecker::NetworkManagerChecker() : impl_(std::make_shared<Impl>()) {}
NetworkManagerChecker::~NetworkManagerChecker() = default;

engine::Task<LinkKind> NetworkManagerChecker::checkConnectivity() {
  auto impl = impl_;
  if (!impl->ready) impl->start(impl);
  auto waiting = impl->ready->task();
  co_await waiting;
  co_return impl->current();
}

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
  std::lock_guard lock(sharedMutex);
  auto& slot = sharedSlot();
  if (!slot) slot = std::make_shared<NetworkManagerChecker>();
  return slot;
}

void ConnectivityChecker::setShared(std::shared_ptr<ConnectivityChecker> checker) {
  std::lock_guard lock(sharedMutex);
  sharedSlot() = std::move(checker);
}

}  // namespace platform::connectivity
