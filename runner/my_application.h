#pragma once

#include <gtk/gtk.h>

G_BEGIN_DECLS

G_DECLARE_FINAL_TYPE(MyApplication, my_application, MY, APPLICATION, GtkApplication)

// The application object of quorvel_hub: one window with the engine view.
MyApplication* my_application_new();

G_END_DECLS
