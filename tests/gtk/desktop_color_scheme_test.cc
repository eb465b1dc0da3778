/*
 * Runs the desktop colour scheme follower against a private D-Bus daemon, so that the portal's
 * answers and GTK's own setting can both be changed from inside a test. PortalBus plays the bus
 * and, if asked, the portal; a DesktopColorScheme on its app connection feeds the process-wide
 * SystemColorScheme, which the helpers read. Portal replies and signals arrive through the main
 * loop, so checks on them must iterate it first. The GTK setting and SystemColorScheme outlive a
 * test, which therefore puts both back to light at its end.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <optional>
#include <string>

#include "engine/async/main_loop.h"
#include "engine/gtk/desktop_color_scheme.h"
#include "engine/ui/system_color_scheme.h"

namespace {

using engine::DesktopColorScheme;
using engine::SystemColorScheme;
using namespace std::chrono_literals;

// The Settings interface of a portal; a portal older than ReadOne has Read only.
std::string settingsXml(bool hasReadOne) {
  std::string methods = R"(<method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="v" direction="out"/></method>)";
  // Without this block a call to ReadOne is answered with an unknown-method error, and the value
  // can be had through Read alone.
  if (hasReadOne) {
    methods += R"(<method name="ReadOne"><arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="v" direction="out"/></method>)";
  }
  return R"(<node><interface name="org.freedesktop.portal.Settings">)" + methods +
         R"(<signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
      </interface></node>)";
}

GDBusConnection* connectTo(const char* address) {
  GError* error = nullptr;
  // Opens a new connection at each call, so that the portal and the app are separate peers on the
  // bus. The message bus flag makes GDBus say Hello, without which the daemon would serve neither
  // of them.
  GDBusConnection* c =
      g_dbus_connection_new_for_address_sync(address,
                                             GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                  G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                             nullptr, nullptr, &error);
  EXPECT_TRUE(c) << (error ? error->message : "");
  if (error) g_error_free(error);
  return c;
}

// A session bus of the test's own (a real dbus-daemon), with the desktop
// portal on it when asked for.
class PortalBus {
 public:
  // Three set-ups in one argument: nullopt leaves the bus without a portal, false gives one with
  // Read only, true one with both methods.
  explicit PortalBus(std::optional<bool> portalHasReadOne) {
    bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(bus_);
    app = connectTo(g_test_dbus_get_bus_address(bus_));
    if (!portalHasReadOne) return;
    portal_ = connectTo(g_test_dbus_get_bus_address(bus_));
    GVariant* owned =
        g_dbus_connection_call_sync(portal_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "RequestName", g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u), nullptr,
                                    G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    EXPECT_TRUE(owned);
    if (owned) g_variant_unref(owned);
    info_ = g_dbus_node_info_new_for_xml(settingsXml(*portalHasReadOne).c_str(), nullptr);
    // The handlers are plain function pointers and capture nothing; the bus object reaches them as
    // the user data given at registration.
    static const GDBusInterfaceVTable vtable = {
        +[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant*,
            GDBusMethodInvocation* call, gpointer data) {
          // The value is looked up at the time of the call, so a test sets scheme before it makes
          // the follower. The arguments are not examined.
          GVariant* value = g_variant_new_uint32(static_cast<PortalBus*>(data)->scheme);
          // Read wraps the value in one more variant, as the older portals answer.
          if (g_str_equal(method, "Read")) value = g_variant_new_variant(value);
          // The "(v)" adds a variant of its own: ReadOne answers v(u), Read answers v(v(u)).
          g_dbus_method_invocation_return_value(call, g_variant_new("(v)", value));
        },
        nullptr,
        nullptr,
        {}};
    object_ = g_dbus_connection_register_object(portal_, "/org/freedesktop/portal/desktop", info_->interfaces[0],
                                                &vtable, this, nullptr, nullptr);
  }
  ~PortalBus() {
    if (portal_) {
      g_dbus_connection_unregister_object(portal_, object_);
      g_dbus_node_info_unref(info_);
      g_object_unref(portal_);
    }
    g_object_unref(app);
    g_test_dbus_down(bus_);
    g_object_unref(bus_);
  }

  // Needs a bus made with a portal. The field is set before the signal goes out, so a Read that
  // follows agrees with it.
  void change(guint32 value) {
    scheme = value;
    g_dbus_connection_emit_signal(
        portal_, nullptr, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings", "SettingChanged",
        g_variant_new("(ssv)", "org.freedesktop.appearance", "color-scheme", g_variant_new_uint32(value)), nullptr);
  }

  guint32 scheme = 0;
  GDBusConnection* app = nullptr;

 private:
  GTestDBus* bus_ = nullptr;
  GDBusConnection* portal_ = nullptr;
  GDBusNodeInfo* info_ = nullptr;
  guint object_ = 0;
};

void setGtkPrefersDark(bool dark) {
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", gboolean(dark), nullptr);
}

bool prefersDark() { return SystemColorScheme::instance().prefersDark(); }

void expectPrefersDark(bool dark) {
  engine::iterateUntil([&] { return prefersDark() == dark; }, 5s);
  EXPECT_EQ(prefersDark(), dark);
}

TEST(DesktopColorScheme, FollowsThePortalLiveAndTheGtkSettingWhenItStatesNoPreference) {
  for (bool hasReadOne : {true, false}) {
    SCOPED_TRACE(hasReadOne ? "ReadOne" : "Read only");
    setGtkPrefersDark(false);
    PortalBus bus(hasReadOne);
    bus.scheme = 1;  // prefers dark
    {
      DesktopColorScheme follower(bus.app, gtk_settings_get_default());
      engine::iterateUntil([&] { return follower.portalAnswered(); }, 5s);
      EXPECT_TRUE(prefersDark());
      bus.change(2);  // the desktop switches to light
      expectPrefersDark(false);
      setGtkPrefersDark(true);  // the portal's word counts over GTK's
      engine::drainMainLoop();
      EXPECT_FALSE(prefersDark());
      bus.change(0);  // no preference: GTK's setting decides
      expectPrefersDark(true);
    }
    // With the follower gone, the light GTK setting must not replace the dark last reported.
    setGtkPrefersDark(false);
    engine::drainMainLoop();
    EXPECT_TRUE(prefersDark()) << "a follower that is gone reports nothing";
    SystemColorScheme::instance().report(false);
  }
}

TEST(DesktopColorScheme, WithoutAPortalTheGtkSettingDecidesLive) {
  setGtkPrefersDark(true);
  PortalBus bus(std::nullopt);
  {
    DesktopColorScheme follower(bus.app, gtk_settings_get_default());
    // Checked before the loop has run, so the GTK setting has to count from construction on.
    EXPECT_TRUE(prefersDark());
    const gint64 until = g_get_monotonic_time() + 300'000;  // the bus has answered that nobody is there
    engine::iterateUntil([&] { return g_get_monotonic_time() >= until; });
    EXPECT_FALSE(follower.portalAnswered());
    setGtkPrefersDark(false);
    expectPrefersDark(false);
    setGtkPrefersDark(true);
    expectPrefersDark(true);
  }
  setGtkPrefersDark(false);
  SystemColorScheme::instance().report(false);
}

}  // namespace
