// Content primitives: text (GtkLabel with Pango attributes), icons (glyphs
// of the icon font), images (gdk-pixbuf, painted with cairo to honour fit and
// radius) and canvases (GtkDrawingArea).

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cmath>

#include "engine/async/task.h"
#include "engine/embed/view_host.h"
#include "engine/gtk/handle.h"
#include "engine/gtk/pixbuf_decode.h"
#include "engine/gtk/text_label.h"
#include "engine/ui/error_boundary.h"
#include "engine/ui/image_loader.h"
#include "engine/ui/primitives/content.h"

namespace engine::gtk {
namespace {

// ---- text ------------------------------------------------------------------

struct SpanRange {
  // The range is half open, start included and end not, and counts into the joined text of all
  // spans, as Pango's indexes do.
  int start, end;  // byte offsets
  Callback onTap;
};

// Walks the span tree depth first, adding each span's text and then its children's, so a span's
// range covers its whole subtree. Children get the merged style as their base. A link is recorded
// after those inside it: for "Read " with the child "terms", the child's range 5 to 10 comes
// before the parent's 0 to 10, and clicked() finds the inner one first.
void appendSpans(const std::vector<TextSpan>& spans, const TextStyle& base, std::string& text, PangoAttrList* attrs,
                 std::vector<SpanRange>& links) {
  for (const TextSpan& sp : spans) {
    TextStyle style = base.merged(sp.style);
    int start = static_cast<int>(text.size());
    text += sp.text;
    appendSpans(sp.children, style, text, attrs, links);
    int end = static_cast<int>(text.size());
    PangoAttrList* own = textAttributes(style);
    // Copy this span's attributes onto its byte range.
    PangoAttrIterator* it = pango_attr_list_get_iterator(own);
    // The iterator returns copies of the attributes, and pango_attr_list_change takes ownership of
    // each, so only the list's nodes are freed afterwards.
    GSList* list = pango_attr_iterator_get_attrs(it);
    for (GSList* l = list; l; l = l->next) {
      auto* a = static_cast<PangoAttribute*>(l->data);
      a->start_index = start;
      a->end_index = end;
      pango_attr_list_change(attrs, a);
    }
    g_slist_free(list);
    pango_attr_iterator_destroy(it);
    pango_attr_list_unref(own);
    if (sp.onTap) links.push_back({start, end, sp.onTap});
  }
}

// Shows either plain text or a tree of spans in one label. update() sets text and attributes,
// applyShape() sets wrapping, alignment and accessibility, and clicked() maps a click back to the
// span under it through links_.
class TextHandle final : public Handle {
 public:
  // The label is the text's widget, with no holder round it: a list of texts
  // builds, realizes and measures half the widgets. It has no input window
  // either (one round every text made each scroll step move hundreds of
  // windows and each new row create them) until a span can be tapped
  // (listenForLinks).
  TextHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    setWidget(text_label_new());
    label_ = widget();
  }

  // A text has no children of its own.
  void setChildren(const std::vector<RenderChild>&) override {}

  void update() override {
    const auto& p = el->props<TextProps>();
    GtkLabel* l = GTK_LABEL(label_);
    // Ranges and handlers belong to the previous spans, so they go before the text is looked at;
    // plain text leaves the list empty.
    links_.clear();
    std::string text;
    if (p.spans.empty()) {
      text = p.text;
      // Setting a label's text or attributes throws its layout away and
      // measures it again, even when nothing changed: a rebuild of a long
      // list would re-measure every text in it.
      if (!shownSpans_ && text == shownText_ && p.style == shownStyle_ && shownOnce_) {
        applyShape(p);
        return;
      }
      PangoAttrList* attrs = textAttributes(p.style);
      gtk_label_set_text(l, text.c_str());
      gtk_label_set_attributes(l, attrs);
      pango_attr_list_unref(attrs);
    } else {
      PangoAttrList* attrs = pango_attr_list_new();
      PangoAttrList* base = textAttributes(p.style);
      pango_attr_list_splice(attrs, base, 0, 0);
      pango_attr_list_unref(base);
      appendSpans(p.spans, p.style, text, attrs, links_);
      if (!links_.empty()) listenForLinks();
      gtk_label_set_text(l, text.c_str());
      gtk_label_set_attributes(l, attrs);
      pango_attr_list_unref(attrs);
    }
    shownOnce_ = true;
    shownSpans_ = !p.spans.empty();
    // applyShape reads shownText_ for the accessible name, so this has to be stored before the
    // call below.
    shownText_ = text;
    shownStyle_ = p.style;
    applyShape(p);
  }

 private:
  // Wrapping, alignment and what assistive technologies hear; GTK ignores
  // these setters when the value is unchanged.
  void applyShape(const TextProps& p) {
    GtkLabel* l = GTK_LABEL(label_);
    const std::string& text = shownText_;
    bool single = p.maxLines == 1 || !p.softWrap;
    gtk_label_set_line_wrap(l, !single);
    gtk_label_set_line_wrap_mode(l, PANGO_WRAP_WORD_CHAR);
    gtk_label_set_lines(l, p.maxLines > 0 ? p.maxLines : -1);
    // GTK limits the number of lines only in a label that ellipsizes, so a line limit turns the
    // ellipsis on unless the overflow is Visible. With maxLines 2, a third line is cut and the
    // second ends in an ellipsis.
    bool ellipsis = p.overflow == TextOverflow::Ellipsis || (p.maxLines > 0 && p.overflow != TextOverflow::Visible);
    gtk_label_set_ellipsize(l, ellipsis ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
    float x = 0;
    GtkJustification j = GTK_JUSTIFY_LEFT;
    // Both values are needed: xalign places the whole text block within the label, while the
    // justification lines up the rows against each other.
    switch (p.align) {
      case TextAlign::Center:
        x = 0.5f;
        j = GTK_JUSTIFY_CENTER;
        break;
      case TextAlign::End:
        x = 1.0f;
        j = GTK_JUSTIFY_RIGHT;
        break;
      case TextAlign::Justify: j = GTK_JUSTIFY_FILL; break;
      case TextAlign::Start: break;
    }
    gtk_label_set_xalign(l, x);
    gtk_label_set_justify(l, j);
    gtk_label_set_selectable(l, p.selectable);
    // Wrapping labels ask for little width and grow in height instead.
    gtk_label_set_max_width_chars(l, single ? -1 : 80);
    gtk_label_set_width_chars(l, -1);
    // A semantics label replaces the visible text as the accessible name.
    const std::string name = p.semantics.label.empty() ? text : p.semantics.label;
    setAccessible(label_, name, p.semantics.role == SemanticRole::None ? SemanticRole::None : p.semantics.role);
    setAccessibleRole(label_, p.semantics.role == SemanticRole::Header ? ATK_ROLE_HEADING : ATK_ROLE_LABEL);
  }

  // The label hears clicks once a span can be tapped, for the handle's life
  // (clicks find no link when the spans lose theirs).
  void listenForLinks() {
    // update() calls this each time it finds links, so the guard keeps it to a single connection.
    if (listening_) return;
    listening_ = true;
    text_label_listen(label_);
    connect(label_, "button-release-event",
            QH_CB(+[](GtkWidget*, GdkEventButton* ev, TextHandle* h) -> gboolean { return h->clicked(ev); }));
  }

  // Turns the click into a byte index in the layout and runs the first link whose range holds it.
  // FALSE lets the event go on to the widgets around the label, so a click beside a link can still
  // reach them.
  gboolean clicked(GdkEventButton* ev) {
    if (links_.empty() || ev->button != 1) return FALSE;
    PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(label_));
    int ox = 0, oy = 0;
    gtk_label_get_layout_offsets(GTK_LABEL(label_), &ox, &oy);
    GtkAllocation box;
    gtk_widget_get_allocation(label_, &box);
    // Layout offsets are in the parent window's coordinates; the event is in
    // the label's own input window.
    int x = static_cast<int>(ev->x) + box.x - ox, y = static_cast<int>(ev->y) + box.y - oy;
    int index = 0, trailing = 0;
    // Pango answers false for a point outside the text, so the blank space after a line does not
    // trigger the link at its end.
    if (!pango_layout_xy_to_index(layout, x * PANGO_SCALE, y * PANGO_SCALE, &index, &trailing)) return FALSE;
    for (const auto& r : links_) {
      if (index >= r.start && index < r.end) {
        runHandler(*el, r.onTap);
        return TRUE;
      }
    }
    return FALSE;
  }

  GtkWidget* label_;
  bool listening_ = false;
  std::vector<SpanRange> links_;
  std::string shownText_;
  TextStyle shownStyle_;
  bool shownSpans_ = false;
  bool shownOnce_ = false;
};

// ---- icon --------------------------------------------------------------------

class IconHandle final : public Handle {
 public:
  IconHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) { setWidget(gtk_label_new(nullptr)); }
  void update() override {
    const auto& p = el->props<IconProps>();
    // Only a changed glyph is set again (setting it re-measures the label).
    if (!shown_ || shown_->name != p.name || shown_->size != p.size || shown_->color != p.color) {
      setIconLabel(widget(), p.name, p.size, p.color);
      shown_ = p;
    }
    setAccessible(widget(), p.semantics.label,
                  p.semantics.role == SemanticRole::None ? SemanticRole::Image : p.semantics.role);
    // This comes after setAccessible so that the filler role is the last one set for an excluded
    // icon.
    if (p.semantics.excluded) setAccessibleRole(widget(), ATK_ROLE_FILLER);
  }

 private:
  std::optional<IconProps> shown_;
};

// ---- image ---------------------------------------------------------------------

class ImageHandle final : public Handle {
 public:
  // The drawing area is the lowest layer of a stack, with the placeholder or error widget laid
  // over it. A load, immediate or not, ends in finish(), which stores the picture, sizes the area
  // and reports the new state; paint() then draws whatever pixbuf_ holds.
  ImageHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    LayoutSpec s;
    s.kind = LayoutKind::Stack;
    s.stackExpand = true;
    setWidget(layout_widget_new(s));
    area_ = hold(gtk_drawing_area_new());
    gtk_widget_show(area_);
    connect(area_, "draw", QH_CB(+[](GtkWidget* w, cairo_t* cr, ImageHandle* h) -> gboolean {
              h->paint(w, cr);
              return TRUE;
            }));
    // The picture's box is in place from the start, so an image without a
    // placeholder keeps its room while it loads.
    show();
  }
  // The call belongs in this destructor: the pixbuf and source that a pending fetch would use are
  // destroyed right after its body.
  ~ImageHandle() override { endLife(); }

  void update() override {
    const auto& p = el->props<ImageProps>();
    // Only a different source is loaded again. loadedOnce_ makes the first load happen even if the
    // source equals a default one.
    if (!loadedOnce_ || !(p.source == source_)) {
      loadedOnce_ = true;
      source_ = p.source;
      load();
    }
    // finish() sizes the area too, but width or height can change while the source stays the same.
    sizeArea();
    setAccessible(area_, p.semantics.label, SemanticRole::Image);
    gtk_widget_queue_draw(area_);
  }

  void setChildren(const std::vector<RenderChild>& children) override {
    placeholder_ = slotWidget(children, Slot::Placeholder);
    error_ = slotWidget(children, Slot::Error);
    show();
  }

  void stateChanged(StateChange what) override {
    if (what == StateChange::Image) show();
  }

 private:
  void show() {
    // The area comes first in every state, so the other widgets are stacked on top of it and its
    // room is kept.
    std::vector<GtkWidget*> kids{area_};
    ImageLoadState st = el->imageState();
    if (st == ImageLoadState::Loading && placeholder_) kids.push_back(placeholder_);
    if (st == ImageLoadState::Failed && error_) kids.push_back(error_);
    layout_widget_set_children(widget(), kids);
  }

  // Takes the size from the props and fills a missing side from the picture's proportions: a 400
  // by 200 picture with height 100 gets the width 400 * 100 / 200 = 200. With neither side given
  // it uses the picture's own size. Until a picture is there, a missing side stays -1, which
  // requests nothing.
  void sizeArea() {
    const auto& p = el->props<ImageProps>();
    int w = p.width ? static_cast<int>(*p.width) : -1, h = p.height ? static_cast<int>(*p.height) : -1;
    if (pixbuf_ && (w < 0 || h < 0)) {
      double pw = gdk_pixbuf_get_width(pixbuf_.get()), ph = gdk_pixbuf_get_height(pixbuf_.get());
      if (w < 0 && h < 0) {
        w = static_cast<int>(pw);
        h = static_cast<int>(ph);
      } else if (w < 0) {
        w = static_cast<int>(pw * h / std::max(ph, 1.0));
      } else {
        h = static_cast<int>(ph * w / std::max(pw, 1.0));
      }
    }
    gtk_widget_set_size_request(area_, w, h);
  }

  // Takes ownership of pb; null means failure. An empty error text fails without a log line. The
  // state is reported last, when picture and size already match it.
  void finish(GdkPixbuf* pb, const std::string& error) {
    pixbuf_ = GObjectPtr<GdkPixbuf>::adopt(pb);
    if (!pb && !error.empty()) g_message("Image not shown: %s", error.c_str());
    sizeArea();
    gtk_widget_queue_draw(area_);
    el->imageStateChanged(pb ? ImageLoadState::Loaded : ImageLoadState::Failed);
  }

  void load() {
    const ImageSource& src = source_;
    std::string error;
    switch (src.kind) {
      case ImageSource::Kind::Asset:
      case ImageSource::Kind::File: {
        std::string path = src.location;
        if (src.kind == ImageSource::Kind::Asset) {
          std::string assets = viewAssetsPath(activeView());
          // Asset paths name files below the assets folder, nothing else.
          if (path.find("..") != std::string::npos || assets.empty()) {
            finish(nullptr, "asset outside the bundle: " + path);
            return;
          }
          // The prefix is optional: "assets/img/a.png" and "img/a.png" both lead to img/a.png
          // below the assets folder.
          std::string rel = path.rfind("assets/", 0) == 0 ? path.substr(7) : path;
          path = assets + "/" + rel;
        }
        GdkPixbuf* pb = loadPixbufFile(path, &error);
        finish(pb, error);
        return;
      }
      case ImageSource::Kind::Bytes: {
        GdkPixbuf* pb = src.bytes ? decodePixbuf(*src.bytes, &error) : nullptr;
        finish(pb, error);
        return;
      }
      case ImageSource::Kind::Url: loadUrl(src.location); return;
    }
  }

  void loadUrl(std::string url) {
    // Without a loader the image goes straight to the failed state, with nothing logged.
    ImageLoader* loader = ImageLoader::current();
    if (!loader) {
      finish(nullptr, "");
      return;
    }
    detach(fetch(loader, std::move(url)));
  }

  // Bound to the handle: it does not resume when the handle went away first.
  Task<void> fetch(ImageLoader* loader, std::string url) {
    // An exception leaves bytes empty, so a failed download takes the same path as an empty answer
    // and ends in finish() with no picture.
    ImageBytes bytes;
    try {
      bytes = co_await loader->load(url);
    } catch (...) {
    }
    // The source may have changed during the wait. If A was asked for and the props now name B,
    // the late bytes of A are dropped so that they cannot replace B.
    if (!(source_.location == url)) co_return;
    std::string error;
    GdkPixbuf* pb = bytes ? decodePixbuf(*bytes, &error) : nullptr;
    finish(pb, error);
  }

  void paint(GtkWidget* w, cairo_t* cr) {
    if (!pixbuf_) return;
    const auto& p = el->props<ImageProps>();
    double W = gtk_widget_get_allocated_width(w), H = gtk_widget_get_allocated_height(w);
    double pw = gdk_pixbuf_get_width(pixbuf_.get()), ph = gdk_pixbuf_get_height(pixbuf_.get());
    // A 400 by 200 picture in a 100 by 100 area gives the scales 0.25 and 0.5. Contain takes 0.25
    // and draws 100 by 50, moved down by 25; Cover takes 0.5 and draws 200 by 100, moved left by
    // 50, with the sides clipped.
    double sx = W / pw, sy = H / ph;
    switch (p.fit) {
      case BoxFit::Contain: sx = sy = std::min(sx, sy); break;
      case BoxFit::Cover: sx = sy = std::max(sx, sy); break;
      case BoxFit::Fill: break;
      case BoxFit::FitWidth: sy = sx; break;
      case BoxFit::FitHeight: sx = sy; break;
      case BoxFit::None: sx = sy = 1; break;
      case BoxFit::ScaleDown: sx = sy = std::min(1.0, std::min(sx, sy)); break;
    }
    // Clip and offset are in widget pixels, so both come before the scaling; after it, the corner
    // radius would grow or shrink with the picture.
    rounded_rect_path(cr, 0, 0, W, H, p.radius, BoxShape::Rectangle);
    cairo_clip(cr);
    cairo_translate(cr, (W - pw * sx) / 2, (H - ph * sy) / 2);
    cairo_scale(cr, sx, sy);
    gdk_cairo_set_source_pixbuf(cr, pixbuf_.get(), 0, 0);
    // The filter belongs to the source pattern, so it can be set only once the pixbuf has become
    // the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
  }

  GtkWidget* area_;
  GtkWidget* placeholder_ = nullptr;
  GtkWidget* error_ = nullptr;
  GObjectPtr<GdkPixbuf> pixbuf_;
  ImageSource source_;
  bool loadedOnce_ = false;
};

// ---- canvas ------------------------------------------------------------------

class CanvasHandle final : public Handle {
 public:
  CanvasHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* area = gtk_drawing_area_new();
    // A drawing area receives no pointer events unless it asks for them.
    gtk_widget_add_events(
        area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK | GDK_LEAVE_NOTIFY_MASK);
    setWidget(area);
    connect(
        area, "draw", QH_CB(+[](GtkWidget* w, cairo_t* cr, Handle* h) -> gboolean {
          const auto& p = h->el->props<CanvasProps>();
          if (p.paint) {
            // Saving and restoring keeps the painter's transforms, clips and colours from leaking
            // into later drawing.
            cairo_save(cr);
            p.paint(cr, Size{double(gtk_widget_get_allocated_width(w)), double(gtk_widget_get_allocated_height(w))});
            cairo_restore(cr);
          }
          return TRUE;
        }));
    connect(area, "button-release-event", QH_CB(+[](GtkWidget*, GdkEventButton* ev, Handle* h) -> gboolean {
              if (ev->button != 1) return FALSE;
              // The offset counts from the canvas's top left corner, in the same units as the Size
              // given to the painter.
              h->el->tapAt(Offset{ev->x, ev->y});
              return TRUE;
            }));
    connect(area, "motion-notify-event", QH_CB(+[](GtkWidget*, GdkEventMotion* ev, Handle* h) -> gboolean {
              h->el->hoverAt(Offset{ev->x, ev->y});
              return FALSE;
            }));
    connect(area, "leave-notify-event", QH_CB(+[](GtkWidget*, GdkEventCrossing*, Handle* h) -> gboolean {
              // An empty position tells the element that the pointer has left.
              h->el->hoverAt(std::nullopt);
              return FALSE;
            }));
  }
  void update() override {
    const auto& p = el->props<CanvasProps>();
    gtk_widget_set_size_request(widget(), p.width ? static_cast<int>(*p.width) : -1,
                                p.height ? static_cast<int>(*p.height) : -1);
    setAccessible(widget(), p.semantics.label,
                  p.semantics.role == SemanticRole::None ? SemanticRole::Image : p.semantics.role);
    // The painter may draw something else after any rebuild, so each update repaints.
    gtk_widget_queue_draw(widget());
  }
};

}  // namespace

// Returns null for a kind that is not content, so the caller has to check the result.
std::unique_ptr<Handle> makeContentHandle(PrimitiveElement& e, RendererContext& c) {
  switch (e.primitiveKind()) {
    case PrimitiveKind::Text: return std::make_unique<TextHandle>(e, c);
    case PrimitiveKind::Icon: return std::make_unique<IconHandle>(e, c);
    case PrimitiveKind::Image: return std::make_unique<ImageHandle>(e, c);
    case PrimitiveKind::Canvas: return std::make_unique<CanvasHandle>(e, c);
    default: return nullptr;
  }
}

}  // namespace engine::gtk
