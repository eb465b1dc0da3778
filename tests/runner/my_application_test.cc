/*
 * Checks the application object from the outside: the window it opens, the arguments its entry
 * point gets, repeated disposal, two processes side by side and a failed registration. The first
 * two tests go through runOnce, which runs the application in this process and records the
 * window's state while it is being mapped. Arguments come back by file: a test names the file in
 * QH_PROBE_ARGS_FILE, the probe entry point writes them there as JSON, and readJson loads them
 * after the run.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/embed/engine_view.h"
#include "runner/my_application.h"

namespace {

using nlohmann::json;

// Falls back to the system's temporary directory when QH_TEST_TMP is unset; a directory that
// already exists is fine for g_mkdir_with_parents.
std::string scratch(const std::string& name) {
  const char* t = g_getenv("QH_TEST_TMP");
  std::string dir = t ? t : g_get_tmp_dir();
  g_mkdir_with_parents(dir.c_str(), 0700);
  return dir + "/" + name;
}

// The defaults stand for "never seen", so a run whose window is not mapped leaves mapped false and
// the sizes 0.
struct WindowSeen {
  bool mapped = false;
  bool first_frame_before_map = false;
  bool view_has_focus = false;
  int width = 0, height = 0;
  std::string title;
  // Borrowed, with no reference taken: the window is gone by the time a test looks at this, so
  // compare it with null and don't dereference it.
  GtkWidget* titlebar = nullptr;
  std::string header_title;
  bool close_button = false;
  std::string type_name;
};

// Runs the application on `argv` in this process, closes its window once it
// is mapped and returns what the window looked like then.
WindowSeen runOnce(std::vector<std::string> args, int* status) {
  // g_setenv needs a non-null value, so QH_TEST_BUNDLE must be set before this runs.
  g_setenv("QH_BUNDLE_DIR", g_getenv("QH_TEST_BUNDLE"), TRUE);
  WindowSeen seen;
  MyApplication* app = my_application_new();
  seen.type_name = G_OBJECT_TYPE_NAME(app);
  // Connected before the run because the window is added during it. The unary plus turns a
  // captureless lambda into a plain function pointer, which G_CALLBACK can cast; the state goes
  // through the user data instead, and seen outlives the blocking run.
  g_signal_connect(app, "window-added", G_CALLBACK(+[](GtkApplication*, GtkWindow* window, WindowSeen* s) {
                     g_signal_connect(window, "map", G_CALLBACK(+[](GtkWidget* w, WindowSeen* s) {
                                        s->mapped = true;
                                        GtkWidget* view = gtk_bin_get_child(GTK_BIN(w));
                                        // Sampled inside the map signal, so true means the frame
                                        // was drawn before the window was shown, not shortly
                                        // after.
                                        s->first_frame_before_map =
                                            view && qh_engine_view_has_drawn_first_frame(QH_ENGINE_VIEW(view));
                                        s->view_has_focus = view && gtk_window_get_focus(GTK_WINDOW(w)) == view;
                                        // This is the size the application asked for, not the
                                        // allocation, which a window manager may change.
                                        gtk_window_get_default_size(GTK_WINDOW(w), &s->width, &s->height);
                                        const char* t = gtk_window_get_title(GTK_WINDOW(w));
                                        s->title = t ? t : "";
                                        s->titlebar = gtk_window_get_titlebar(GTK_WINDOW(w));
                                        if (s->titlebar && GTK_IS_HEADER_BAR(s->titlebar)) {
                                          const char* h = gtk_header_bar_get_title(GTK_HEADER_BAR(s->titlebar));
                                          s->header_title = h ? h : "";
                                          s->close_button =
                                              gtk_header_bar_get_show_close_button(GTK_HEADER_BAR(s->titlebar));
                                        }
                                        // Destroying the window inside its own map signal would
                                        // tear it down while it is still being mapped, so that
                                        // waits for the idle callback. Once its last window is
                                        // gone the application has nothing to keep it running, and
                                        // g_application_run returns.
                                        g_idle_add(
                                            +[](gpointer win) -> gboolean {
                                              gtk_widget_destroy(GTK_WIDGET(win));
                                              return G_SOURCE_REMOVE;
                                            },
                                            w);
                                      }),
                                      s);
                   }),
                   &seen);
  // These pointers lead into the strings of args, which is held by value and so stays alive and
  // writable for the whole run. The closing null is not counted: one argument gives argc 1 and a
  // vector of two.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  *status = g_application_run(G_APPLICATION(app), static_cast<int>(args.size()), argv.data());
  g_object_unref(app);
  return seen;
}

// A missing or empty file makes the extraction throw a parse error, which gtest reports as a
// failure of the calling test.
json readJson(const std::string& path) {
  std::ifstream in(path);
  json j;
  in >> j;
  return j;
}

TEST(Runner, OpensOneTitled1280By720WindowOnlyAfterTheFirstFrame) {
  std::string out = scratch("args-window.json");
  g_setenv("QH_PROBE_ARGS_FILE", out.c_str(), TRUE);
  // Starts at -1 so that a status nobody wrote cannot pass for success.
  int status = -1;
  WindowSeen seen = runOnce({"quorvel_hub"}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(seen.type_name, "MyApplication");
  // Fatal, since the other window fields hold only defaults when no window was mapped.
  ASSERT_TRUE(seen.mapped);
  EXPECT_TRUE(seen.first_frame_before_map);
  EXPECT_TRUE(seen.view_has_focus);
  EXPECT_EQ(seen.width, 1280);
  EXPECT_EQ(seen.height, 720);
  // Decides which decoration to expect. On X11 under a window manager other than GNOME Shell the
  // window has a plain title and no titlebar widget; under GNOME Shell, or on a display that isn't
  // X11, the title and close button sit in a header bar.
  bool plain = false;
#ifdef GDK_WINDOWING_X11
  GdkScreen* screen = gdk_screen_get_default();
  plain = GDK_IS_X11_SCREEN(screen) && g_strcmp0(gdk_x11_screen_get_window_manager_name(screen), "GNOME Shell") != 0;
#endif
  if (plain) {
    EXPECT_EQ(seen.titlebar, nullptr);
    EXPECT_EQ(seen.title, "quorvel_hub");
  } else {
    EXPECT_EQ(seen.header_title, "quorvel_hub");
    EXPECT_TRUE(seen.close_button);
  }
  EXPECT_EQ(readJson(out), json::array());
  EXPECT_STREQ(g_get_prgname(), "com.quorvel.hub");
}

TEST(Runner, TheEntryPointReceivesExactlyTheArgumentsAfterTheProgramName) {
  std::string out = scratch("args-given.json");
  g_setenv("QH_PROBE_ARGS_FILE", out.c_str(), TRUE);
  int status = -1;
  // An option-like word, a word with a space and an empty one show that nothing is parsed away,
  // split or dropped on the way.
  runOnce({"quorvel_hub", "--verbose", "two words", ""}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(readJson(out), (json{"--verbose", "two words", ""}));
}

// g_object_run_dispose runs dispose without giving up the reference, and the final unref disposes
// once more before finalizing. Dispose therefore runs three times here, and must leave its fields
// in a state it can meet again.
TEST(Runner, RepeatedDisposeFreesTheArgumentsOnce) {
  MyApplication* app = my_application_new();
  GApplicationFlags flags = g_application_get_flags(G_APPLICATION(app));
  EXPECT_EQ(static_cast<int>(flags), 32);
  EXPECT_STREQ(g_application_get_application_id(G_APPLICATION(app)), "com.quorvel.hub");
  g_object_run_dispose(G_OBJECT(app));
  g_object_run_dispose(G_OBJECT(app));
  g_object_unref(app);
}

// Two programs started at once: each its own process with its own window
// that reaches its first frame on screen.
TEST(Runner, TwoStartsGiveTwoIndependentWindows) {
  const char* program = g_getenv("QH_PROGRAM");
  ASSERT_NE(program, nullptr);
  std::vector<GPid> pids;
  std::vector<int> outs;
  for (int i = 0; i < 2; ++i) {
    std::string args_file = scratch("args-process-" + std::to_string(i) + ".json");
    // A private copy of the environment, so the settings for one child reach neither this process
    // nor the other child. Each g_environ_setenv may move the array, hence the reassignment.
    gchar** env = g_get_environ();
    env = g_environ_setenv(env, "QH_BUNDLE_DIR", g_getenv("QH_TEST_BUNDLE"), TRUE);
    env = g_environ_setenv(env, "QH_EXIT_AFTER_FIRST_FRAME", "1", TRUE);
    env = g_environ_setenv(env, "QH_PROBE_ARGS_FILE", args_file.c_str(), TRUE);
    std::string marker = "instance-" + std::to_string(i);
    const gchar* argv[] = {program, marker.c_str(), nullptr};
    GPid pid;
    int out = -1;
    GError* error = nullptr;
    // Without G_SPAWN_DO_NOT_REAP_CHILD GLib would reap the child itself and waitpid below could
    // not collect its status. Both children are started before either is waited for.
    ASSERT_TRUE(g_spawn_async_with_pipes(nullptr, const_cast<gchar**>(argv), env, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                                         nullptr, &pid, nullptr, &out, nullptr, &error))
        << error->message;
    g_strfreev(env);
    pids.push_back(pid);
    outs.push_back(out);
  }
  for (size_t i = 0; i < pids.size(); ++i) {
    int status = -1;
    ASSERT_EQ(waitpid(pids[i], &status, 0), pids[i]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "instance " << i;
    std::string printed;
    char buf[256];
    ssize_t n;
    while ((n = read(outs[i], buf, sizeof buf)) > 0) printed.append(buf, n);
    close(outs[i]);
    EXPECT_NE(printed.find("first-frame-at-us"), std::string::npos) << printed;
    // Each child had its own marker and file, so child 0 must have written exactly ["instance-0"],
    // without the program name.
    EXPECT_EQ(readJson(scratch("args-process-" + std::to_string(i) + ".json")),
              json::array({"instance-" + std::to_string(i)}));
  }
  EXPECT_NE(pids[0], pids[1]);
}

}  // namespace

namespace {

// Collects messages through GLib's handler signature, with the log itself as user data. Each
// message is copied into a string because it belongs to GLib and need not outlast the call.
struct WarningLog {
  std::vector<std::string> lines;
  static void handler(const gchar*, GLogLevelFlags, const gchar* message, gpointer data) {
    static_cast<WarningLog*>(data)->lines.push_back(message);
  }
};

// A second application object exporting the same path on the same session
// bus cannot register: the runner says so and exits with 1, without a window.
TEST(Runner, ARegistrationFailureIsReportedWithExitStatusOne) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) GTEST_SKIP() << "no session bus to register on";
  g_object_unref(bus);
  MyApplication* first = my_application_new();
  // Has to stay registered and alive until the second application has run, since its exported path
  // is what the second one collides with.
  ASSERT_TRUE(g_application_register(G_APPLICATION(first), nullptr, nullptr));

  WarningLog log;
  // A null domain catches messages logged without one, and only at warning level. The handler
  // points at a local, so it is removed as soon as the run ends.
  guint handler = g_log_set_handler(nullptr, G_LOG_LEVEL_WARNING, WarningLog::handler, &log);
  MyApplication* second = my_application_new();
  bool windowMade = false;
  g_signal_connect(second, "window-added", G_CALLBACK(+[](GtkApplication*, GtkWindow*, bool* made) { *made = true; }),
                   &windowMade);
  char program[] = "quorvel_hub";
  char* argv[] = {program, nullptr};
  int status = g_application_run(G_APPLICATION(second), 1, argv);
  g_log_remove_handler(nullptr, handler);

  EXPECT_EQ(status, 1);
  EXPECT_FALSE(windowMade);
  // Fatal, because the next line indexes the first entry.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(g_str_has_prefix(log.lines[0].c_str(), "Failed to register: ")) << log.lines[0];
  g_object_unref(second);
  g_object_unref(first);
}

}  // namespace
