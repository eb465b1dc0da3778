// Start-up warm-up. The first build of the application's tree asks
// fontconfig which families are installed, and fontconfig then reads its
// configuration and caches: several milliseconds the main thread would spend
// right before the first frame. A helper thread does that reading while the
// main thread connects to the session bus and the display. fontconfig's
// initialisation is safe to race, so whichever thread comes first does it.
//
// (Loading the application library the same way was measured too: it holds
// up thread creation on the main thread by as much as it saves, so it is not
// done.)
//
// This file is linked only into the program and libengine.so (nothing refers
// to it, so a static link of the engine leaves it out); QH_NO_WARM_UP=1 turns
// it off (to measure the difference).

#include <fontconfig/fontconfig.h>
#include <glib.h>

#include "engine/embed/app_entry.h"
#include "engine/embed/engine_project.h"

namespace {

gpointer read_font_configuration(gpointer) {
  FcInit();
  return nullptr;
}

__attribute__((constructor)) void start_warm_up() {
  if (g_strcmp0(g_getenv("QH_NO_WARM_UP"), "1") == 0) return;
  // Only a program with the application, or started from a bundle with its
  // library, runs an application that draws text.
  QhEngineProject* project = qh_engine_project_new();
  if (engine::linkedAppEntry() ||
      g_file_test(qh_engine_project_get_application_library_path(project), G_FILE_TEST_IS_REGULAR)) {
    g_thread_unref(g_thread_new("qh-fonts", read_font_configuration, nullptr));
  }
  g_object_unref(project);
}

}  // namespace
