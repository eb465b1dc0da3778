// Box decorations composed from cached pieces against the same decorations
// drawn shape by shape, and the clip of a rounded box whose content stays
// off its corners.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>

#include "engine/gtk/decoration_cache.h"
#include "engine/gtk/layout_widget.h"
#include "engine/ui/ui.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/gtk/pointer_input.h"

namespace gtk_tests {
namespace {

using namespace engine;

struct PaintSurface {
  cairo_surface_t* surface;
  cairo_t* cr;
  PaintSurface(int w, int h)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(surface)) {
    cairo_set_source_rgb(cr, 0.9, 0.92, 0.95);
    cairo_paint(cr);
  }
  ~PaintSurface() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

// The largest difference of one colour channel between the two pictures.
int largestDifference(PaintSurface& a, PaintSurface& b) {
  cairo_surface_flush(a.surface);
  cairo_surface_flush(b.surface);
  const int w = cairo_image_surface_get_width(a.surface), h = cairo_image_surface_get_height(a.surface);
  const int stride = cairo_image_surface_get_stride(a.surface);
  const unsigned char* pa = cairo_image_surface_get_data(a.surface);
  const unsigned char* pb = cairo_image_surface_get_data(b.surface);
  int worst = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 4; ++x) worst = std::max(worst, std::abs(pa[y * stride + x] - pb[y * stride + x]));
  return worst;
}

gtk::LayoutSpec look(std::vector<Shadow> shadows, std::optional<Color> color, std::optional<BorderSide> border,
                     BorderRadius radius) {
  gtk::LayoutSpec s;
  s.kind = gtk::LayoutKind::Box;
  s.shadows = std::move(shadows);
  s.color = color;
  s.border = border;
  s.radius = radius;
  return s;
}

TEST(DecorationCache, PiecesPaintWhatTheShapesPaint) {
  const std::vector<Shadow> card{Shadow{0x0B1C1917, {0, 1}, 3, 0}, Shadow{0x121C1917, {0, 6}, 14, 0}};
  const std::vector<Shadow> raised{Shadow{0x0F1C1917, {0, 2}, 4, 0}, Shadow{0x1FFF7A00, {0, 10}, 28, 0},
                                   Shadow{0x141C1917, {-3, 8}, 18, 2}};
  struct Case {
    const char* name;
    gtk::LayoutSpec spec;
  } cases[] = {
      {"card", look(card, 0xFFFFFDF9, std::nullopt, BorderRadius::all(16))},
      {"raised card", look(raised, 0xF0FFFFFF, std::nullopt, BorderRadius::all(12))},
      {"outline", look({}, std::nullopt, BorderSide{0xFF7A7A7A, 1.5}, BorderRadius::all(12))},
      {"uneven corners", look(card, 0x80FF7A00, BorderSide{0xFF000000, 1}, {16, 0, 8, 3})},
      {"square", look({Shadow{0x40000000, {2, 2}, 6, 1}}, 0xFF1E88E5, std::nullopt, {})},
  };
  for (const auto& c : cases) {
    for (auto [w, h] : {std::pair{1248, 76}, {300, 300}, {61, 45}, {20, 12}}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(w) + "x" + std::to_string(h));
      PaintSurface cached(w + 120, h + 120), shapes(w + 120, h + 120);
      gtk::paint_decoration(cached.cr, c.spec, 50, 40, w, h);
      gtk::paint_decoration_uncached(shapes.cr, c.spec, 50, 40, w, h);
      // Translucent layers composed once ahead round a little differently
      // from the same layers laid on the picture one by one; a misplaced
      // piece is off by far more.
      EXPECT_LE(largestDifference(cached, shapes), 6);
    }
  }
}

TEST(DecorationCache, OnlyBoxesOnWholePixelsAreComposed) {
  const auto spec = look({Shadow{0x40000000, {0, 4}, 10, 0}}, 0xFFFFFFFF, std::nullopt, BorderRadius::all(16));
  auto none = [](cairo_t*, const gtk::LayoutSpec&, double, double, double, double) {};
  PaintSurface c(400, 200);
  EXPECT_TRUE(gtk::paint_cached_decoration(c.cr, spec, 20, 20, 300, 80, none));
  EXPECT_FALSE(gtk::paint_cached_decoration(c.cr, spec, 20.5, 20, 300, 80, none));
  EXPECT_FALSE(gtk::paint_cached_decoration(c.cr, spec, 20, 20, 300, 80.25, none));
  EXPECT_FALSE(gtk::paint_cached_decoration(c.cr, spec, 20, 20, 30, 80, none));  // no room for the corners
  cairo_scale(c.cr, 2, 2);
  EXPECT_FALSE(gtk::paint_cached_decoration(c.cr, spec, 20, 20, 300, 80, none));
  cairo_identity_matrix(c.cr);
  cairo_translate(c.cr, 0.5, 0);
  EXPECT_FALSE(gtk::paint_cached_decoration(c.cr, spec, 20, 20, 300, 80, none));
}

// A rounded, clipping box holding a child that fills it, or one kept off the
// corners by padding.
class ClippedBoxes final : public StatelessComponent {
 public:
  Node build(BuildContext&) const override {
    auto clipped = [](double padding) {
      return Box({.padding = EdgeInsets::all(padding),
                  .width = 200.0,
                  .height = 100.0,
                  .color = colors::white,
                  .radius = BorderRadius::all(24),
                  .clip = true,
                  .child = Box({.color = colors::black})});
    };
    return Box({.padding = EdgeInsets::all(20),
                .alignment = Alignment::topLeft(),
                .color = 0xFF808080,
                .child = Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 20}, {clipped(0), clipped(24)})});
  }
};

TEST(LayoutWidget, AClippingBoxCutsItsContentAtTheRoundedCorners) {
  Window w(400, 300);
  w.mount(make<ClippedBoxes>());
  w.settle();
  // The first box stands at (20, 20) to (220, 120), the second 20 px below.
  EXPECT_TRUE(pixelNear(w, 22, 22, 0x808080)) << "the content shows beyond the rounded corner";
  EXPECT_TRUE(pixelNear(w, 120, 70, 0x000000));
  EXPECT_TRUE(pixelNear(w, 22, 142, 0x808080));
  EXPECT_TRUE(pixelNear(w, 30, 190, 0xFFFFFF));
  EXPECT_TRUE(pixelNear(w, 120, 190, 0x000000));
}

}  // namespace
}  // namespace gtk_tests
