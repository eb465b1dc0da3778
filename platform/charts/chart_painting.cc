/*
 * Gives the chart painters their shared cairo drawing: source colour, anchored text and plot
 * borders. Text and borders save and restore the cairo state around their changes, while setSource
 * deliberately leaves the new colour in place for the caller's next fill or stroke.
 */
#include "platform/charts/chart_painting.h"

namespace platform::charts::detail {

void setSource(cairo_t* cr, Argb c) {
  using namespace platform::colour;
  cairo_set_source_rgba(cr, redOf(c) / 255.0, greenOf(c) / 255.0, blueOf(c) / 255.0, alphaOf(c) / 255.0);
}

void drawText(cairo_t* cr, const char* family, const TickLabel& label, double x, double y, Anchor anchor) {
  if (label.text.empty()) return;
  cairo_save(cr);
  // cairo's simple font selection knows just normal and bold, so the numeric weight is cut at 600.
  // Face and size must both be set before the text is measured.
  cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL,
                         label.fontWeight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, label.fontSize);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, label.text.c_str(), &ext);
  // Height comes from the font size rather than the measured ink, so labels with and without
  // descenders share a baseline. At size 10, a top anchor puts the baseline 8 below y and a middle
  // anchor 3.5 below.
  double w = ext.x_advance, h = label.fontSize;
  double left = x, baseline = y;
  switch (anchor) {
    case Anchor::kTopCentre:
      left = x - w / 2;
      baseline = y + h * 0.8;
      break;
    case Anchor::kBottomCentre:
      left = x - w / 2;
      baseline = y - h * 0.2;
      break;
    case Anchor::kRightMiddle:
      left = x - w;
      baseline = y + h * 0.35;
      break;
    case Anchor::kLeftMiddle:
      left = x;
      baseline = y + h * 0.35;
      break;
    case Anchor::kCentre:
      left = x - w / 2;
      baseline = y + h * 0.35;
      break;
  }
  setSource(cr, label.colour);
  cairo_move_to(cr, left, baseline);
  cairo_show_text(cr, label.text.c_str());
  cairo_restore(cr);
}

void strokeBorder(cairo_t* cr, const ChartBorder& border, const ChartRect& plot) {
  if (border.sides == kBorderNone || border.width <= 0) return;
  cairo_save(cr);
  setSource(cr, border.colour);
  cairo_set_line_width(cr, border.width);
  // cairo centres a stroke on its path, so moving each line inwards by half its width keeps the
  // border inside the plot.
  double h = border.width / 2;
  auto line = [&](double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
  };
  if (border.sides & kBorderLeft) line(plot.left + h, plot.top, plot.left + h, plot.bottom());
  if (border.sides & kBorderRight) line(plot.right() - h, plot.top, plot.right() - h, plot.bottom());
  if (border.sides & kBorderTop) line(plot.left, plot.top + h, plot.right(), plot.top + h);
  if (border.sides & kBorderBottom) line(plot.left, plot.bottom() - h, plot.right(), plot.bottom() - h);
  cairo_restore(cr);
}

}  // namespace platform::charts::detail
