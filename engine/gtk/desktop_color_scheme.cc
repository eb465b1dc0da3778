/*
 * Reports the desktop's dark or light preference, combining two sources: the settings portal over
 * D-Bus and a GTK setting. The GTK setting is reported at once; the bus connection and the
 * portal's answer arrive later through asynchronous callbacks. Both sources end in report(), which
 * alone decides between them, using the last portal value stored. The callbacks hold a plain
 * pointer to Impl, so destruction has to cancel or disconnect each of them before Impl is freed.
 */
#include "engine/gtk/desktop_color_scheme.h"

#include "engine/base/gobject_ptr.h"
#include "engine/ui/system_color_scheme.h"

namespace engine {
namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kColorScheme = "color-scheme";
constexpr const char* kGtkPreferDark = "gtk-application-prefer-dark-theme";

// Older portals answer Read with the value wrapped in one more variant.
GVariant* unwrap(GVariant* value) {
  while (value && g_variant_is_of_type(value, G_VARIANT_TYPE_VARIANT)) {
    GVariant* inner = g_variant_get_variant(value);
    g_variant_unref(value);
    value = inner;
  }
  return value;
}

}  // namespace

struct DesktopColorScheme::Impl {
  GObjectPtr<GDBusConnection> bus;
  GObjectPtr<GtkSettings> settings;
  GObjectPtr<GCancellable> cancellable = GObjectPtr<GCancellable>::adopt(g_cancellable_new());
  guint subscription = 0;
  gulong settingsHandler = 0;
  int portalValue = -1;  // none yet

  void report() {
    // Only 1 and 2 state a preference. With -1, 0 or any other number the GTK setting decides, and
    // without settings the result is light.
    if (portalValue == 1 || portalValue == 2) {
      SystemColorScheme::instance().report(portalValue == 1);
      return;
    }
    gboolean dark = FALSE;
    if (settings) g_object_get(settings.get(), kGtkPreferDark, &dark, nullptr);
    SystemColorScheme::instance().report(dark);
  }

  // Owns the reference it is given. A value of another type leaves the last portal value in force.
  void takePortalValue(GVariant* value) {
    value = unwrap(value);
    if (value && g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32)) portalValue = int(g_variant_get_uint32(value));
    if (value) g_variant_unref(value);
    report();
  }

  void start(GDBusConnection* connection) {
    bus = GObjectPtr<GDBusConnection>::share(connection);
    // Subscribing comes before reading, so a change made while the read is under way is not
    // missed. The bus filters on the namespace only, so the key is checked in the callback.
    subscription = g_dbus_connection_signal_subscribe(
        connection, kPortalName, kSettingsInterface, "SettingChanged", kPortalPath, kAppearance,
        G_DBUS_SIGNAL_FLAGS_NONE,
        +[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
            gpointer data) {
          const gchar* ns = nullptr;
          const gchar* key = nullptr;
          GVariant* value = nullptr;
          // The two strings are borrowed from parameters, but value is a new reference that each
          // branch must pass on or release.
          g_variant_get(parameters, "(&s&sv)", &ns, &key, &value);
          if (g_strcmp0(ns, kAppearance) == 0 && g_strcmp0(key, kColorScheme) == 0) {
            static_cast<Impl*>(data)->takePortalValue(value);
          } else if (value) {
            g_variant_unref(value);
          }
        },
        this, nullptr);
    read("ReadOne");
  }

  // ReadOne is the current method; a portal older than it only has Read.
  void read(const char* method) {
    g_dbus_connection_call(
        bus.get(), kPortalName, kPortalPath, kSettingsInterface, method,
        g_variant_new("(ss)", kAppearance, kColorScheme), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, -1,
        cancellable.get(),
        g_str_equal(method, "ReadOne")
            ? +[](GObject* source, GAsyncResult* result, gpointer data) { answered(source, result, data, true); }
            : +[](GObject* source, GAsyncResult* result, gpointer data) { answered(source, result, data, false); },
        this);
  }

  static void answered(GObject* source, GAsyncResult* result, gpointer data, bool readOne) {
    GErrorHolder error;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.out());
    // This test must precede any use of data, which points to a freed Impl after a cancel.
    if (!reply && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;  // we are gone
    auto* self = static_cast<Impl*>(data);
    if (!reply) {
      // No portal, or one without this setting: the GTK setting stays in charge.
      if (readOne && g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD)) self->read("Read");
      return;
    }
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    g_variant_unref(reply);
    self->takePortalValue(value);
  }
};

DesktopColorScheme::DesktopColorScheme(GDBusConnection* bus, GtkSettings* settings) : impl_(std::make_unique<Impl>()) {
  impl_->settings = GObjectPtr<GtkSettings>::share(settings);
  if (settings) {
    impl_->settingsHandler = g_signal_connect_swapped(settings, "notify::gtk-application-prefer-dark-theme",
                                                      G_CALLBACK(+[](Impl* impl) { impl->report(); }), impl_.get());
  }
  impl_->report();
  if (bus) {
    impl_->start(bus);
    return;
  }
  g_bus_get(
      G_BUS_TYPE_SESSION, impl_->cancellable.get(),
      +[](GObject*, GAsyncResult* result, gpointer data) {
        GErrorHolder error;
        auto connection = GObjectPtr<GDBusConnection>::adopt(g_bus_get_finish(result, error.out()));
        if (!connection) return;  // no session bus (cancelled, or none): the GTK setting decides
        static_cast<Impl*>(data)->start(connection.get());
      },
      impl_.get());
}

DesktopColorScheme::~DesktopColorScheme() {
  // Cancelling makes the pending calls finish with an error, on which their callbacks return
  // without touching Impl.
  g_cancellable_cancel(impl_->cancellable.get());
  if (impl_->subscription) g_dbus_connection_signal_unsubscribe(impl_->bus.get(), impl_->subscription);
  if (impl_->settingsHandler) g_signal_handler_disconnect(impl_->settings.get(), impl_->settingsHandler);
}

bool DesktopColorScheme::portalAnswered() const { return impl_->portalValue >= 0; }

void followDesktopColorScheme() {
  // The static is initialised once and the object is never deleted, so its callbacks stay valid
  // until the process ends.
  static DesktopColorScheme* follower = new DesktopColorScheme(nullptr, gtk_settings_get_default());
  (void)follower;
}

}  // namespace engine
