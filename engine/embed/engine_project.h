#pragma once
// QhEngineProject: where the application library and its assets are, and the
// arguments handed to the library's entry point.

#include <glib-object.h>

G_BEGIN_DECLS

#define QH_TYPE_ENGINE_PROJECT (qh_engine_project_get_type())
G_DECLARE_FINAL_TYPE(QhEngineProject, qh_engine_project, QH, ENGINE_PROJECT, GObject)

// The default bundle: the folder one level above the program's folder
// (bin/quorvel_hub → lib/libhubapp.so, share/quorvel_hub/assets). The
// environment variable QH_BUNDLE_DIR names another bundle folder (tests,
// development trees).
QhEngineProject* qh_engine_project_new(void);
QhEngineProject* qh_engine_project_new_for_bundle(const gchar* bundle_dir);

// Copies a NULL-terminated vector (NULL gives an empty one).
void qh_engine_project_set_entrypoint_arguments(QhEngineProject* self, gchar** arguments);
// Never NULL; owned by the project.
gchar** qh_engine_project_get_entrypoint_arguments(QhEngineProject* self);

const gchar* qh_engine_project_get_bundle_path(QhEngineProject* self);
const gchar* qh_engine_project_get_application_library_path(QhEngineProject* self);
const gchar* qh_engine_project_get_assets_path(QhEngineProject* self);

G_END_DECLS
