#pragma once
// QhEngineView: the GTK widget the engine draws into. Realising it starts the
// application library on the next main-loop turn; it emits "first-frame" once
// after the first tree has been drawn, and is the plug-in registry.

#include <gtk/gtk.h>

#include "engine/embed/engine_project.h"
#include "engine/embed/plugin_registry.h"

G_BEGIN_DECLS

#define QH_TYPE_ENGINE_VIEW (qh_engine_view_get_type())
G_DECLARE_FINAL_TYPE(QhEngineView, qh_engine_view, QH, ENGINE_VIEW, GtkBin)

QhEngineView* qh_engine_view_new(QhEngineProject* project);
void qh_engine_view_set_background_color(QhEngineView* self, const GdkRGBA* color);
QhEngineProject* qh_engine_view_get_project(QhEngineView* self);
gboolean qh_engine_view_has_drawn_first_frame(QhEngineView* self);

G_END_DECLS
