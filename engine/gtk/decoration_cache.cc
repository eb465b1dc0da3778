/*
 * Paints box decorations by composing pieces kept from an earlier painting of the same look. A
 * call first refuses boxes the pieces cannot reproduce, then works out the margins the look needs,
 * finds or makes its pieces, and lays corners, edges and centre over the target. The pieces live
 * in one process-wide list with no lock, so painting has to stay on one thread. Every refusal
 * comes before the first drawing call, so a false result leaves the target untouched for the
 * direct painter.
 */
#include "engine/gtk/decoration_cache.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace engine::gtk {
namespace {

// What a decoration looks like, apart from its size.
struct Look {
  // These fields are the cache key. Anything else that changes how an accepted box is painted must
  // be added here, or boxes that differ in it would share pieces.
  std::vector<Shadow> shadows;
  std::optional<Color> color;
  std::optional<BorderSide> border;
  BorderRadius radius;
  bool operator==(const Look&) const = default;
};

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// The decoration of a box (2kx + 1) × (2ky + 1) px with room mx, my around
// it for the shadows. Its middle column and row are beyond every corner's
// curve, so they repeat to make any longer edge.
struct Pieces {
  Look look;
  cairo_surface_type_t type;
  // Surface type and device are part of the match too, since the pieces are made for one kind of
  // target. Image surfaces have a null device and so share their pieces.
  cairo_device_t* device;
  int kx = 0, ky = 0, mx = 0, my = 0;
  Surface patch, top, bottom, left, right, centre;
};

// Bounds the memory held, as each look keeps six surfaces.
constexpr size_t kMaxLooks = 48;

std::vector<std::unique_ptr<Pieces>>& cache() {
  static std::vector<std::unique_ptr<Pieces>> looks;
  return looks;
}

// The tolerance absorbs rounding left by floating-point layout sums.
bool whole(double v) { return std::fabs(v - std::round(v)) < 1e-6; }

Surface copyOf(cairo_surface_t* target, cairo_surface_t* from, int x, int y, int w, int h) {
  Surface s(cairo_surface_create_similar(target, CAIRO_CONTENT_COLOR_ALPHA, w, h));
  cairo_t* c = cairo_create(s.get());
  // SOURCE copies the pixels with their alpha as they are, instead of blending them onto the new
  // surface.
  cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(c, from, -x, -y);
  cairo_paint(c);
  cairo_destroy(c);
  return s;
}

// Paints the smallest box once into an image, then cuts it up into surfaces similar to the target.
// The whole patch is kept for the corners; the strips leave out the centre row and column at (cx,
// cy), which is why the bottom and right ones start one pixel further on.
std::unique_ptr<Pieces> makePieces(cairo_surface_t* target, const LayoutSpec& s, Look look, int kx, int ky, int mx,
                                   int my, DecorationPainter direct) {
  const int w = 2 * (mx + kx) + 1, h = 2 * (my + ky) + 1;
  Surface drawn(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  cairo_t* c = cairo_create(drawn.get());
  direct(c, s, mx, my, 2 * kx + 1, 2 * ky + 1);
  cairo_destroy(c);
  cairo_surface_flush(drawn.get());
  auto p = std::make_unique<Pieces>();
  p->look = std::move(look);
  p->type = cairo_surface_get_type(target);
  p->device = cairo_surface_get_device(target);
  p->kx = kx;
  p->ky = ky;
  p->mx = mx;
  p->my = my;
  const int cx = mx + kx, cy = my + ky;
  p->patch = copyOf(target, drawn.get(), 0, 0, w, h);
  p->top = copyOf(target, drawn.get(), cx, 0, 1, cy);
  p->bottom = copyOf(target, drawn.get(), cx, cy + 1, 1, cy);
  p->left = copyOf(target, drawn.get(), 0, cy, cx, 1);
  p->right = copyOf(target, drawn.get(), cx + 1, cy, cx, 1);
  p->centre = copyOf(target, drawn.get(), cx, cy, 1, 1);
  return p;
}

// (ox, oy) is where the surface's own origin lands, and the rectangle selects the part of it that
// shows. With repeat, a one-pixel strip fills any length.
void blit(cairo_t* cr, cairo_surface_t* s, double ox, double oy, double x0, double y0, double x1, double y1,
          bool repeat) {
  if (x1 <= x0 || y1 <= y0) return;
  cairo_set_source_surface(cr, s, ox, oy);
  if (repeat) cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  cairo_fill(cr);
}

}  // namespace

bool paint_cached_decoration(cairo_t* cr, const LayoutSpec& s, double x, double y, double w, double h,
                             DecorationPainter direct) {
  if (s.gradient || s.shape != BoxShape::Rectangle) return false;
  const BorderRadius& r = s.radius;
  if (std::min({r.topLeft, r.topRight, r.bottomLeft, r.bottomRight}) < 0) return false;
  // Inside a pushed group the drawing lands on the group's surface, so its type, scale and offset
  // are the ones that count.
  cairo_surface_t* target = cairo_get_group_target(cr);
  const cairo_surface_type_t type = cairo_surface_get_type(target);
  if (type != CAIRO_SURFACE_TYPE_XLIB && type != CAIRO_SURFACE_TYPE_IMAGE) return false;
  // Only where user space is device space moved by whole pixels.
  double sx = 1, sy = 1, ox = 0, oy = 0;
  cairo_surface_get_device_scale(target, &sx, &sy);
  cairo_surface_get_device_offset(target, &ox, &oy);
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  if (sx != 1 || sy != 1 || m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0) return false;
  if (!whole(x + m.x0 + ox) || !whole(y + m.y0 + oy) || !whole(w) || !whole(h)) return false;

  double offX = 0, offY = 0, grow = 0;
  for (const Shadow& sh : s.shadows) {
    if (sh.spread < 0 || sh.blur < 0) return false;
    offX = std::max(offX, std::fabs(sh.offset.x));
    offY = std::max(offY, std::fabs(sh.offset.y));
    grow = std::max(grow, sh.spread + sh.blur / 2);
  }
  const double corner = std::max({r.topLeft, r.topRight, r.bottomLeft, r.bottomRight});
  const double line = s.border ? std::max(0.0, s.border->width) : 0;
  // The shadow offset counts towards the corner because it shifts the shadow's own curve. Radius
  // 12 with no border and one shadow of offset (0, 4), blur 16 and spread 0 gives grow 8, kx 13,
  // ky 17, mx 9 and my 13: a 45 × 61 patch, usable for boxes from 27 × 35 up.
  const int kx = int(std::ceil(corner + offX + line)) + 1, ky = int(std::ceil(corner + offY + line)) + 1;
  const int mx = s.shadows.empty() ? 0 : int(std::ceil(grow + offX)) + 1;
  const int my = s.shadows.empty() ? 0 : int(std::ceil(grow + offY)) + 1;
  if (w < 2 * kx + 1 || h < 2 * ky + 1) return false;

  Look look{s.shadows, s.color, s.border, s.radius};
  auto& looks = cache();
  Pieces* p = nullptr;
  for (auto& e : looks) {
    // The margins need no comparing: they follow from the look alone.
    if (e->type == type && e->device == cairo_surface_get_device(target) && e->look == look) {
      p = e.get();
      break;
    }
  }
  if (!p) {
    // The look made first goes first, however recently it was used. Making room before the push
    // keeps the new entry from being the one dropped.
    if (looks.size() >= kMaxLooks) looks.erase(looks.begin());
    looks.push_back(makePieces(target, s, std::move(look), kx, ky, mx, my, direct));
    p = looks.back().get();
  }

  const double left = x - mx, top = y - my, right = x + w + mx, bottom = y + h + my;
  const double inL = x + kx, inT = y + ky, inR = x + w - kx, inB = y + h - ky;
  const double far = mx + kx + 1, low = my + ky + 1;  // where the right and bottom pieces start in the patch
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  // A path left by the caller is not set aside by cairo_save, and would be filled along with the
  // first piece.
  cairo_new_path(cr);
  cairo_surface_t* patch = p->patch.get();
  blit(cr, patch, left, top, left, top, inL, inT, false);
  // Shifting the patch back by far puts its first column after the centre exactly on inR; low does
  // the same for rows.
  blit(cr, patch, inR - far, top, inR, top, right, inT, false);
  blit(cr, patch, left, inB - low, left, inB, inL, bottom, false);
  blit(cr, patch, inR - far, inB - low, inR, inB, right, bottom, false);
  blit(cr, p->top.get(), inL, top, inL, top, inR, inT, true);
  blit(cr, p->bottom.get(), inL, inB, inL, inB, inR, bottom, true);
  blit(cr, p->left.get(), left, inT, left, inT, inL, inB, true);
  blit(cr, p->right.get(), inR, inT, inR, inT, right, inB, true);
  blit(cr, p->centre.get(), inL, inT, inL, inT, inR, inB, true);
  cairo_restore(cr);
  return true;
}

}  // namespace engine::gtk
