/*
 * Joins fixed sub-paths onto a bundle folder to get the application library and assets paths,
 * without checking that either exists. Both constructors end in qh_engine_project_new_for_bundle;
 * the plain one first takes the folder from the environment or from the running program's
 * location. The paths stay fixed after that, while the arguments can be replaced. The object owns
 * its strings and the getters only lend them.
 */
#include "engine/embed/engine_project.h"

#include <gio/gio.h>

struct _QhEngineProject {
  GObject parent_instance;
  gchar* bundle_path;
  gchar* library_path;
  gchar* assets_path;
  gchar** arguments;
};

G_DEFINE_TYPE(QhEngineProject, qh_engine_project, G_TYPE_OBJECT)

namespace {

gchar* default_bundle_path() {
  const gchar* override_dir = g_getenv("QH_BUNDLE_DIR");
  // An empty variable counts as unset. A relative folder is made absolute here, so a later change
  // of working directory does not move the bundle.
  if (override_dir && *override_dir) return g_canonicalize_filename(override_dir, nullptr);
  gchar* exe = g_file_read_link("/proc/self/exe", nullptr);
  if (!exe) return g_get_current_dir();
  gchar* bin_dir = g_path_get_dirname(exe);
  // Two steps up: /opt/hub/bin/quorvel_hub gives /opt/hub/bin, then /opt/hub.
  gchar* bundle = g_path_get_dirname(bin_dir);
  g_free(bin_dir);
  g_free(exe);
  return bundle;
}

}  // namespace

static void qh_engine_project_finalize(GObject* object) {
  auto* self = QH_ENGINE_PROJECT(object);
  g_free(self->bundle_path);
  g_free(self->library_path);
  g_free(self->assets_path);
  g_strfreev(self->arguments);
  G_OBJECT_CLASS(qh_engine_project_parent_class)->finalize(object);
}

static void qh_engine_project_class_init(QhEngineProjectClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = qh_engine_project_finalize;
}

// One null element is an empty vector, so the getter has a list to return before any arguments are
// set.
static void qh_engine_project_init(QhEngineProject* self) { self->arguments = g_new0(gchar*, 1); }

QhEngineProject* qh_engine_project_new_for_bundle(const gchar* bundle_dir) {
  auto* self = QH_ENGINE_PROJECT(g_object_new(QH_TYPE_ENGINE_PROJECT, nullptr));
  self->bundle_path = g_strdup(bundle_dir);
  self->library_path = g_build_filename(bundle_dir, "lib", "libhubapp.so", nullptr);
  self->assets_path = g_build_filename(bundle_dir, "share", "quorvel_hub", "assets", nullptr);
  return self;
}

QhEngineProject* qh_engine_project_new(void) {
  gchar* bundle = default_bundle_path();
  QhEngineProject* self = qh_engine_project_new_for_bundle(bundle);
  g_free(bundle);
  return self;
}

void qh_engine_project_set_entrypoint_arguments(QhEngineProject* self, gchar** arguments) {
  g_return_if_fail(QH_IS_ENGINE_PROJECT(self));
  // Ends the life of the vector the getter lent out earlier; callers must not keep it across this
  // call.
  g_strfreev(self->arguments);
  self->arguments = arguments ? g_strdupv(arguments) : g_new0(gchar*, 1);
}

gchar** qh_engine_project_get_entrypoint_arguments(QhEngineProject* self) { return self->arguments; }
const gchar* qh_engine_project_get_bundle_path(QhEngineProject* self) { return self->bundle_path; }
const gchar* qh_engine_project_get_application_library_path(QhEngineProject* self) { return self->library_path; }
const gchar* qh_engine_project_get_assets_path(QhEngineProject* self) { return self->assets_path; }
