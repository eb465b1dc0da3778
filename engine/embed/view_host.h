#pragma once
// What the renderer needs of the engine view, without GTK headers.

#include <string>

typedef struct _GtkWidget GtkWidget;

namespace engine {

// The view whose application entry point ran last (one per process in the
// program), or nullptr.
GtkWidget* activeView();

// Puts the renderer's root widget into the view. The first content a view
// receives makes it emit "first-frame" once that content is laid out and
// drawn.
void setViewContent(GtkWidget* view, GtkWidget* content);

// The assets folder of the view's project ("" without a view).
std::string viewAssetsPath(GtkWidget* view);

}  // namespace engine
