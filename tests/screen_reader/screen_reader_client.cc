// A stand-in for a screen reader: it listens to the accessibility events of
// every application on the bus and reads the source of each, and once a
// second walks every application's whole tree, reading each object's states,
// name and role, as a screen reader's review mode does. The toolkit answers
// these reads through its bridge, which is where stale accessible objects show
// up as criticals in the application under test.
//
// Usage: screen_reader_client APP_NAME SUMMARY_FILE. On SIGTERM it writes to
// SUMMARY_FILE how many objects of APP_NAME it read, and exits.
#include <atspi/atspi.h>
#include <glib-unix.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string appName;
std::string summaryPath;
long objectsRead = 0;
long eventsRead = 0;

void readObject(AtspiAccessible* node) {
  if (AtspiStateSet* states = atspi_accessible_get_state_set(node)) g_object_unref(states);
  g_free(atspi_accessible_get_name(node, nullptr));
  atspi_accessible_get_role(node, nullptr);
}

void walk(AtspiAccessible* node, int depth) {
  if (!node || depth > 80) return;
  readObject(node);
  ++objectsRead;
  const int n = atspi_accessible_get_child_count(node, nullptr);
  for (int i = 0; i < n; ++i) {
    AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, nullptr);
    if (!child) continue;
    walk(child, depth + 1);
    g_object_unref(child);
  }
}

gboolean walkApplication(gpointer) {
  AtspiAccessible* desktop = atspi_get_desktop(0);
  const int n = atspi_accessible_get_child_count(desktop, nullptr);
  for (int i = 0; i < n; ++i) {
    AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
    if (!app) continue;
    gchar* name = atspi_accessible_get_name(app, nullptr);
    if (name && appName == name) walk(app, 0);
    g_free(name);
    g_object_unref(app);
  }
  g_object_unref(desktop);
  return G_SOURCE_CONTINUE;
}

void onEvent(AtspiEvent* event, void*) {
  if (event->source) {
    readObject(event->source);
    ++eventsRead;
  }
  g_boxed_free(ATSPI_TYPE_EVENT, event);
}

gboolean stop(gpointer) {
  if (FILE* out = std::fopen(summaryPath.c_str(), "w")) {
    std::fprintf(out, "%ld objects read, %ld events read\n", objectsRead, eventsRead);
    std::fclose(out);
  }
  atspi_event_quit();
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s APP_NAME SUMMARY_FILE\n", argv[0]);
    return 2;
  }
  appName = argv[1];
  summaryPath = argv[2];
  if (atspi_init() < 0) {
    std::fprintf(stderr, "screen reader: no accessibility bus\n");
    return 1;
  }
  AtspiEventListener* listener = atspi_event_listener_new(onEvent, nullptr, nullptr);
  for (const char* kind : {"object:state-changed", "object:children-changed", "object:property-change",
                           "object:visible-data-changed", "focus:", "window:"}) {
    atspi_event_listener_register(listener, kind, nullptr);
  }
  g_timeout_add(1000, walkApplication, nullptr);
  g_unix_signal_add(SIGTERM, stop, nullptr);
  atspi_event_main();
  g_object_unref(listener);
  return 0;
}
