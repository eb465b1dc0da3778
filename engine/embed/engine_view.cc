#include "engine/embed/engine_view.h"

#include <dlfcn.h>
#include <utility>

#include <cstdio>

#include "engine/embed/app_entry.h"
#include "engine/embed/first_screen.h"
#include "engine/embed/view_host.h"

// The application's entry point where the program is linked with it: one
// image, so that none of it is looked up or relocated by the dynamic linker
// at start; null elsewhere.
extern "C" __attribute__((weak)) void qh_app_entry(int argc, char** argv);

QhAppEntryFn engine::linkedAppEntry() {
  const gchar* bundle = g_getenv("QH_BUNDLE_DIR");
  if (bundle && *bundle) {
    QhEngineProject* project = qh_engine_project_new();
    const bool own = g_file_test(qh_engine_project_get_application_library_path(project), G_FILE_TEST_IS_REGULAR);
    g_object_unref(project);
    if (own) return nullptr;
  }
  return qh_app_entry;
}

struct _QhEngineView {
  GtkBin parent_instance;
  QhEngineProject* project;
  GdkRGBA background;
  bool has_background;
  bool started;
  bool content_set;
  bool first_frame_emitted;
  guint start_source;
  guint frame_source;
};

enum { SIGNAL_FIRST_FRAME, SIGNAL_COUNT };
static guint view_signals[SIGNAL_COUNT];

static void qh_engine_view_registry_init(QhPluginRegistryInterface* iface);

G_DEFINE_TYPE_WITH_CODE(QhEngineView, qh_engine_view, GTK_TYPE_BIN,
                        G_IMPLEMENT_INTERFACE(QH_TYPE_PLUGIN_REGISTRY, qh_engine_view_registry_init))

namespace {

GtkWidget* g_active_view = nullptr;  // weak

void set_active_view(GtkWidget* view) {
  if (g_active_view) g_object_remove_weak_pointer(G_OBJECT(g_active_view), reinterpret_cast<gpointer*>(&g_active_view));
  g_active_view = view;
  if (view) g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&g_active_view));
}

bool exit_after_first_frame() {
  const gchar* v = g_getenv("QH_EXIT_AFTER_FIRST_FRAME");
  return v && g_strcmp0(v, "1") == 0;
}

// Shown in place of the application when it cannot be started, so the
// failure is visible in the window as well as in the log.
void show_start_failure(QhEngineView* self, const gchar* message) {
  g_warning("The application could not be started: %s", message);
  GtkWidget* label = gtk_label_new(message);
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_widget_show(label);
  engine::setViewContent(GTK_WIDGET(self), label);
}

gboolean start_application(gpointer data) {
  auto* self = QH_ENGINE_VIEW(data);
  self->start_source = 0;
  // This view paints the application's first screen; what the application
  // defers until that paint (engine::afterFirstPaint) waits for it.
  engine::expectFirstPaint();
  if (QhAppEntryFn entry = engine::linkedAppEntry()) {
    set_active_view(GTK_WIDGET(self));
    gchar** args = qh_engine_project_get_entrypoint_arguments(self->project);
    entry(static_cast<int>(g_strv_length(args)), args);
    return G_SOURCE_REMOVE;
  }
  const gchar* path = qh_engine_project_get_application_library_path(self->project);
  // RTLD_LOCAL: the library's own symbols stay its own; the engine it links
  // is this already-loaded libengine.so. RTLD_LAZY: each function it calls in
  // another library is looked up at its first call, as the program's own
  // calls are, rather than all of them (most unused before the first frame)
  // while it loads.
  void* handle = dlopen(path, RTLD_LAZY | RTLD_LOCAL);
  if (!handle) {
    gchar* message = g_strdup_printf("Cannot load %s: %s", path, dlerror());
    show_start_failure(self, message);
    g_free(message);
    return G_SOURCE_REMOVE;
  }
  auto entry = reinterpret_cast<QhAppEntryFn>(dlsym(handle, QH_APP_ENTRY_SYMBOL));
  if (!entry) {
    gchar* message = g_strdup_printf("%s has no entry point %s", path, QH_APP_ENTRY_SYMBOL);
    show_start_failure(self, message);
    g_free(message);
    return G_SOURCE_REMOVE;
  }
  // The library stays loaded for the life of the process: its code backs
  // every widget and callback from now on.
  set_active_view(GTK_WIDGET(self));
  gchar** args = qh_engine_project_get_entrypoint_arguments(self->project);
  entry(static_cast<int>(g_strv_length(args)), args);
  return G_SOURCE_REMOVE;
}

// When the window's first frame was painted. Taken in the draw handler, not
// in the idle that reports it: animations starting with the first frame keep
// the frame clock busy and the idle waits behind them.
gint64 g_first_frame_drawn_at = 0;

gboolean report_drawn_and_exit(gpointer) {
  std::printf("first-frame-at-us %" G_GINT64_FORMAT "\n", g_first_frame_drawn_at);
  std::fflush(stdout);
  if (GApplication* app = g_application_get_default()) {
    g_application_quit(app);
  } else {
    gtk_main_quit();
  }
  return G_SOURCE_REMOVE;
}

gboolean run_after_first_paint(gpointer) {
  engine::firstScreenPainted();
  return G_SOURCE_REMOVE;
}

gboolean on_drawn_on_screen(GtkWidget* widget, cairo_t*, gpointer) {
  g_first_frame_drawn_at = g_get_real_time();
  g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(on_drawn_on_screen), nullptr);
  // Ahead of the frame clock: a first screen that animates (a loading
  // spinner) would otherwise keep the quit waiting behind its frames.
  if (exit_after_first_frame()) g_idle_add_full(G_PRIORITY_HIGH_IDLE, report_drawn_and_exit, nullptr, nullptr);
  // Once the paint is done, not inside it.
  g_idle_add(run_after_first_paint, nullptr);
  return FALSE;
}

// A window that is never drawn (started minimised) does not hold up what
// waits for the first paint for longer than this after the first screen
// (long enough for a start under a profiler, whose layout takes seconds).
constexpr guint kFirstPaintPatienceSeconds = 10;

// The first frame: the content has been built and measured. The embedder
// shows the window in answer to this signal, so nobody ever sees it empty;
// GTK paints it on the next tick of the frame clock.
gboolean emit_first_frame(gpointer data) {
  auto* self = QH_ENGINE_VIEW(data);
  self->frame_source = 0;
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(self));
  if (child) {
    GtkRequisition natural;
    gtk_widget_get_preferred_size(child, nullptr, &natural);
  }
  self->first_frame_emitted = true;
  // The whole window's paint, as the bare benchmark window measures it, once
  // it shows the application's first screen (a router still waiting for its
  // first page has the frame drawn without one).
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(self));
  g_object_ref(toplevel);
  engine::whenFirstScreenShown([toplevel] {
    g_signal_connect_after(toplevel, "draw", G_CALLBACK(on_drawn_on_screen), nullptr);
    if (exit_after_first_frame()) gtk_widget_queue_draw(toplevel);
    g_object_unref(toplevel);
    g_timeout_add_seconds(kFirstPaintPatienceSeconds, run_after_first_paint, nullptr);
  });
  g_signal_emit(self, view_signals[SIGNAL_FIRST_FRAME], 0);
  return G_SOURCE_REMOVE;
}

}  // namespace

static void qh_engine_view_realize(GtkWidget* widget) {
  GTK_WIDGET_CLASS(qh_engine_view_parent_class)->realize(widget);
  auto* self = QH_ENGINE_VIEW(widget);
  if (!self->started) {
    self->started = true;
    // Not at once: the embedder registers its plug-ins after realising the
    // view, and the application may call them as soon as it starts.
    self->start_source = g_idle_add_full(G_PRIORITY_HIGH_IDLE, start_application, self, nullptr);
  }
}

static gboolean qh_engine_view_draw(GtkWidget* widget, cairo_t* cr) {
  auto* self = QH_ENGINE_VIEW(widget);
  if (self->has_background) {
    gdk_cairo_set_source_rgba(cr, &self->background);
    cairo_paint(cr);
  }
  return GTK_WIDGET_CLASS(qh_engine_view_parent_class)->draw(widget, cr);
}

static void qh_engine_view_dispose(GObject* object) {
  auto* self = QH_ENGINE_VIEW(object);
  if (self->start_source) g_source_remove(std::exchange(self->start_source, 0));
  if (self->frame_source) g_source_remove(std::exchange(self->frame_source, 0));
  g_clear_object(&self->project);
  G_OBJECT_CLASS(qh_engine_view_parent_class)->dispose(object);
}

static QhPluginRegistrar* qh_engine_view_get_registrar_for_plugin(QhPluginRegistry* registry, const gchar* name) {
  return qh_plugin_registrar_new(name, GTK_WIDGET(registry));
}

static void qh_engine_view_registry_init(QhPluginRegistryInterface* iface) {
  iface->get_registrar_for_plugin = qh_engine_view_get_registrar_for_plugin;
}

static void qh_engine_view_class_init(QhEngineViewClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = qh_engine_view_dispose;
  GTK_WIDGET_CLASS(klass)->realize = qh_engine_view_realize;
  GTK_WIDGET_CLASS(klass)->draw = qh_engine_view_draw;
  view_signals[SIGNAL_FIRST_FRAME] = g_signal_new("first-frame", G_TYPE_FROM_CLASS(klass), G_SIGNAL_RUN_LAST, 0,
                                                  nullptr, nullptr, nullptr, G_TYPE_NONE, 0);
}

static void qh_engine_view_init(QhEngineView* self) {
  gtk_widget_set_can_focus(GTK_WIDGET(self), TRUE);
  gtk_widget_set_hexpand(GTK_WIDGET(self), TRUE);
  gtk_widget_set_vexpand(GTK_WIDGET(self), TRUE);
}

QhEngineView* qh_engine_view_new(QhEngineProject* project) {
  auto* self = QH_ENGINE_VIEW(g_object_new(QH_TYPE_ENGINE_VIEW, nullptr));
  self->project = QH_ENGINE_PROJECT(g_object_ref(project));
  return self;
}

void qh_engine_view_set_background_color(QhEngineView* self, const GdkRGBA* color) {
  g_return_if_fail(QH_IS_ENGINE_VIEW(self));
  self->has_background = color != nullptr;
  if (color) self->background = *color;
  gtk_widget_queue_draw(GTK_WIDGET(self));
}

QhEngineProject* qh_engine_view_get_project(QhEngineView* self) { return self->project; }

gboolean qh_engine_view_has_drawn_first_frame(QhEngineView* self) { return self->first_frame_emitted; }

namespace engine {

GtkWidget* activeView() { return g_active_view; }

void setViewContent(GtkWidget* view, GtkWidget* content) {
  g_return_if_fail(QH_IS_ENGINE_VIEW(view));
  auto* self = QH_ENGINE_VIEW(view);
  if (GtkWidget* old = gtk_bin_get_child(GTK_BIN(view))) gtk_container_remove(GTK_CONTAINER(view), old);
  gtk_container_add(GTK_CONTAINER(view), content);
  gtk_widget_show(content);
  if (!self->content_set) {
    self->content_set = true;
    self->frame_source = g_idle_add_full(GDK_PRIORITY_REDRAW + 10, emit_first_frame, self, nullptr);
  }
}

std::string viewAssetsPath(GtkWidget* view) {
  if (!view || !QH_IS_ENGINE_VIEW(view)) return {};
  return qh_engine_project_get_assets_path(QH_ENGINE_VIEW(view)->project);
}

}  // namespace engine
