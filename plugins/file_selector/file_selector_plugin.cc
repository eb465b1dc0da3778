/*
 * Shows native GTK file dialogs for method calls from a messenger channel and answers with the
 * chosen paths. Each supported method maps to one chooser action and goes through the same
 * coroutine, which builds the dialog from the JSON arguments, shows it and suspends until the
 * response signal resolves a promise. The main loop keeps running meanwhile, so a busy flag
 * refuses a second dialog until the first is answered. Helpers turn the accepted type groups into
 * GTK filters and read optional strings.
 */
#include "plugins/file_selector/file_selector_plugin.h"

#include <string>

#include "engine/async/promise.h"
#include "engine/base/gobject_ptr.h"
#include "engine/embed/channel_error.h"
#include "engine/embed/messenger.h"

namespace {

using nlohmann::json;

// Matches an extension in any letter case ("png" → "*.[pP][nN][gG]").
std::string caseless_pattern(const std::string& extension) {
  std::string ext = extension;
  // A leading dot is dropped because the pattern already has one: ".jp2" becomes "*.[jJ][pP]2",
  // with the digit copied as it is.
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  std::string pattern = "*.";
  for (char c : ext) {
    if (g_ascii_isalpha(c)) {
      pattern += '[';
      pattern += g_ascii_tolower(c);
      pattern += g_ascii_toupper(c);
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']') {
      continue;  // glob characters in an extension are not the caller's to inject
    } else {
      pattern += c;
    }
  }
  return pattern;
}

// Adds one filter for each group that is an object; a missing or malformed list adds none, which
// leaves the dialog unfiltered.
void add_filters(GtkFileChooser* chooser, const json& args) {
  if (!args.is_object() || !args.contains("acceptedTypeGroups") || !args["acceptedTypeGroups"].is_array()) return;
  for (const auto& group : args["acceptedTypeGroups"]) {
    if (!group.is_object()) continue;
    GtkFileFilter* filter = gtk_file_filter_new();
    std::string label = group.value("label", std::string());
    // Set only by string entries, so a group whose lists are empty or hold other types counts as
    // having no rule.
    bool any = false;
    if (group.contains("extensions") && group["extensions"].is_array()) {
      for (const auto& e : group["extensions"]) {
        if (!e.is_string()) continue;
        gtk_file_filter_add_pattern(filter, caseless_pattern(e.get<std::string>()).c_str());
        any = true;
      }
    }
    if (group.contains("mimeTypes") && group["mimeTypes"].is_array()) {
      for (const auto& m : group["mimeTypes"]) {
        if (!m.is_string()) continue;
        gtk_file_filter_add_mime_type(filter, m.get<std::string>().c_str());
        any = true;
      }
    }
    // A filter without a rule would match no file, so such a group accepts everything instead.
    if (!any) gtk_file_filter_add_pattern(filter, "*");
    gtk_file_filter_set_name(filter, label.empty() ? "Files" : label.c_str());
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  }
}

// A missing argument and one of the wrong type both give "", which the callers treat as not set.
std::string string_arg(const json& args, const char* name) {
  if (!args.is_object() || !args.contains(name) || !args[name].is_string()) return {};
  return args[name].get<std::string>();
}

class FileSelector {
 public:
  explicit FileSelector(QhPluginRegistrar* registrar)
      : registrar_(engine::GObjectPtr<QhPluginRegistrar>::share(registrar)) {}

  // Not a coroutine itself: it hands back the task of run(), and an unknown method throws straight
  // from this call.
  engine::Task<json> handle(engine::MethodCall call) {
    if (call.method == "open") {
      bool multiple = call.args.is_object() && call.args.value("multiple", false);
      return run(GTK_FILE_CHOOSER_ACTION_OPEN, call.args, multiple);
    }
    if (call.method == "save") return run(GTK_FILE_CHOOSER_ACTION_SAVE, call.args, false);
    if (call.method == "directory") return run(GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, call.args, false);
    throw engine::ChannelError("not_implemented", "Unknown method " + call.method);
  }

 private:
  // `data` points to the promise inside the suspended run() coroutine; resolving it is what lets
  // run() continue.
  static void on_response(GtkNativeDialog*, gint response, gpointer data) {
    static_cast<engine::Promise<int>*>(data)->resolve(response);
  }

  // `args` is taken by value so that the coroutine has its own copy while it is suspended, after
  // the original call is gone.
  engine::Task<json> run(GtkFileChooserAction action, json args, bool multiple) {
    if (busy_) throw engine::ChannelError("already_active", "A file dialog is already open");
    // Set before the await, so a call that arrives while the dialog is open is refused above.
    busy_ = true;
    GtkWindow* parent = nullptr;
    if (GtkWidget* view = qh_plugin_registrar_get_view(registrar_.get())) {
      GtkWidget* top = gtk_widget_get_toplevel(view);
      // gtk_widget_get_toplevel() returns the topmost widget even when that is no window, as for a
      // view not yet placed in one; the dialog then has no parent.
      if (GTK_IS_WINDOW(top)) parent = GTK_WINDOW(top);
    }
    std::string title = string_arg(args, "title");
    const char* accept = action == GTK_FILE_CHOOSER_ACTION_SAVE ? "_Save" : "_Open";
    if (title.empty()) {
      title = action == GTK_FILE_CHOOSER_ACTION_SAVE            ? "Save File"
              : action == GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER ? "Select Folder"
                                                                : "Open File";
    }
    // The native chooser is not a widget that GTK owns for us: the caller holds the reference
    // returned here and has to release it.
    auto dialog = engine::GObjectPtr<GtkFileChooserNative>::adopt(
        gtk_file_chooser_native_new(title.c_str(), parent, action, accept, "_Cancel"));
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog.get()), TRUE);
    gtk_file_chooser_set_select_multiple(chooser, multiple);
    std::string folder = string_arg(args, "initialDirectory");
    if (!folder.empty()) gtk_file_chooser_set_current_folder(chooser, folder.c_str());
    if (action == GTK_FILE_CHOOSER_ACTION_SAVE) {
      gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
      std::string suggested = string_arg(args, "suggestedName");
      if (!suggested.empty()) gtk_file_chooser_set_current_name(chooser, suggested.c_str());
    }
    // Type filters apply to files, so the folder dialog goes without them.
    if (action != GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER) add_filters(chooser, args);

    // Lives in the coroutine's frame, so its address stays valid for the signal handler across the
    // suspension.
    engine::Promise<int> promise;
    gulong handler = g_signal_connect(dialog.get(), "response", G_CALLBACK(on_response), &promise);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog.get()));
    int response = co_await promise.task();
    // The dialog outlives this coroutine through the idle below, while the promise does not, so
    // the handler must be gone before the frame ends.
    g_signal_handler_disconnect(dialog.get(), handler);
    busy_ = false;
    // The answer arrives inside the dialog's "response" emission, and the
    // chooser's own handlers still run after it: the last reference goes on
    // an idle, so the dialog is not destroyed under them.
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer d) {
          g_object_unref(d);
          return G_SOURCE_REMOVE;
        },
        g_object_ref(dialog.get()), nullptr);

    // Closing the dialog counts as cancelling, since any response but ACCEPT gives null.
    if (response != GTK_RESPONSE_ACCEPT) co_return json(nullptr);
    GSList* files = gtk_file_chooser_get_filenames(chooser);
    json paths = json::array();
    for (GSList* l = files; l; l = l->next) paths.push_back(static_cast<char*>(l->data));
    // The JSON array has its own copies of the names, so the list and its strings can be freed
    // here.
    g_slist_free_full(files, g_free);
    // Opening returns an array even for a single choice, such as ["/a/b.png"]; saving and folder
    // selection return the bare "/a/b.png", or null if the chooser gave no path.
    if (action == GTK_FILE_CHOOSER_ACTION_OPEN) co_return paths;
    co_return paths.empty() ? json(nullptr) : paths[0];
  }

  engine::GObjectPtr<QhPluginRegistrar> registrar_;
  bool busy_ = false;
};

}  // namespace

void file_selector_plugin_register_with_registrar(QhPluginRegistrar* registrar) {
  // Shared with the handler, which keeps the selector and its busy flag alive from one call to the
  // next.
  auto selector = std::make_shared<FileSelector>(registrar);
  engine::Messenger::instance().setHandler(
      FILE_SELECTOR_CHANNEL, [selector](engine::MethodCall call) { return selector->handle(std::move(call)); });
}
