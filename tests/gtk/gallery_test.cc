#include <gtest/gtest.h>

#include "engine/gallery/component_gallery.h"
#include "tests/gtk/gtk_fixture.h"

namespace gtk_tests {
namespace {

// The gallery mounts every primitive: drawn in a real window it must raise no
// toolkit warning, and the screenshot is kept in the build tree for people.
TEST(GtkRenderer, ComponentGalleryDrawsAndIsSavedAsPng) {
  takeToolkitWarnings();
  {
    Window w;
    w.mount(engine::make<engine::ComponentGallery>());
    w.settle();
    EXPECT_TRUE(w.screenshot(scratchPath("component_gallery.png")));
    EXPECT_GT(w.distinctColours(), 20) << "the window looks blank";
  }
  for (const auto& line : takeToolkitWarnings()) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace gtk_tests
