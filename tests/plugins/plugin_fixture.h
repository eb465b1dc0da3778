/*
 * Gives each plug-in test a live engine view and turns channel calls into plain function calls. A
 * test first creates a PluginView, which registers the four plug-ins, and then uses call for
 * results or errorCode for expected failures. Both address a channel by name alone, so the view
 * must stay in scope while they run.
 */
#pragma once
// A window with an engine view whose registry registers the plug-ins, as the
// runner does, and a call helper that waits for the reply.

#include <gtk/gtk.h>

#include <string>

#include "engine/async/main_loop.h"
#include "engine/embed/engine_view.h"
#include "engine/embed/method_channel.h"
#include "plugins/audio_recorder/audio_recorder_plugin.h"
#include "plugins/file_selector/file_selector_plugin.h"
#include "plugins/secure_storage/secure_storage_plugin.h"
#include "plugins/url_launcher/url_launcher_plugin.h"

namespace plugin_tests {

class PluginView {
 public:
  PluginView() {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    QhEngineProject* project = qh_engine_project_new_for_bundle("/nonexistent");
    view_ = GTK_WIDGET(qh_engine_view_new(project));
    g_object_unref(project);
    gtk_container_add(GTK_CONTAINER(window_), view_);
    // Looks up a registrar under the plug-in's name, lets the plug-in register with it, then drops
    // the reference that the lookup returned.
    auto reg = [this](const char* name, void (*fn)(QhPluginRegistrar*)) {
      QhPluginRegistrar* r = qh_plugin_registry_get_registrar_for_plugin(QH_PLUGIN_REGISTRY(view_), name);
      fn(r);
      g_object_unref(r);
    };
    reg(FILE_SELECTOR_PLUGIN_NAME, file_selector_plugin_register_with_registrar);
    reg(SECURE_STORAGE_PLUGIN_NAME, secure_storage_plugin_register_with_registrar);
    reg(AUDIO_RECORDER_PLUGIN_NAME, audio_recorder_plugin_register_with_registrar);
    reg(URL_LAUNCHER_PLUGIN_NAME, url_launcher_plugin_register_with_registrar);
  }
  // Destroying the window also destroys the view inside it, so view_ needs no call of its own.
  ~PluginView() { gtk_widget_destroy(window_); }
  GtkWidget* window() const { return window_; }

 private:
  GtkWidget* window_;
  GtkWidget* view_;
};

// Blocks until the reply arrives; a failed call throws ChannelError.
inline nlohmann::json call(const char* channel, const char* method, nlohmann::json args = nullptr) {
  return engine::runUntilComplete(engine::MethodChannel(channel).invoke(method, std::move(args)));
}

// The code of the ChannelError a call fails with ("" when it succeeds).
inline std::string errorCode(const char* channel, const char* method, nlohmann::json args = nullptr) {
  // Other exceptions pass through and fail the test.
  try {
    call(channel, method, std::move(args));
    return "";
  } catch (const engine::ChannelError& e) {
    return e.code();
  }
}

// Only the presence of the variable counts, so an empty value or "0" also means yes.
inline bool withoutSecretService() { return g_getenv("QH_NO_SECRET_SERVICE") != nullptr; }

}  // namespace plugin_tests
