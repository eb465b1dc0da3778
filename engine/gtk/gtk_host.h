#pragma once
// GtkHost: a component tree drawn by the GtkRenderer. runApp mounts the
// application's root component into the engine view it runs in.

#include <memory>

#include "engine/ui/geometry.h"
#include "engine/ui/node.h"

typedef struct _GtkWidget GtkWidget;

namespace engine {

class ComponentTree;
class GtkRenderer;

class GtkHost {
 public:
  explicit GtkHost(Size windowSize = {1280, 720});
  ~GtkHost();
  GtkHost(const GtkHost&) = delete;
  GtkHost& operator=(const GtkHost&) = delete;

  // Builds the first frame at once.
  void mount(Node app);
  // The root widget (valid after mount).
  GtkWidget* widget() const;
  // Follows the size of `widget` (the view or a test window) as the window size.
  void trackSize(GtkWidget* widget);

  ComponentTree& tree();
  GtkRenderer& renderer();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Mounts `app` into the engine view the application library runs in; the
// view shows the window once this first tree is drawn. Called once, from the
// library's entry point.
void runApp(Node app);

}  // namespace engine
