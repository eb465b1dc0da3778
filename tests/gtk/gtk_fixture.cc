#include "tests/gtk/gtk_fixture.h"

#include <glib/gstdio.h>

#include <set>
#include <utility>

#include "engine/async/main_loop.h"
#include "engine/gtk/layout_widget.h"

namespace gtk_tests {
namespace {
std::vector<std::string>& warnings() {
  static std::vector<std::string> w;
  return w;
}
}  // namespace

void recordToolkitWarning(const std::string& line) { warnings().push_back(line); }

std::vector<std::string> takeToolkitWarnings() {
  auto out = std::move(warnings());
  warnings().clear();
  return out;
}

Window::Window(int width, int height) : host_(engine::Size{double(width), double(height)}) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window_), width, height);
}

Window::~Window() {
  // The tree goes first, while its widgets are still there: an animation
  // left running would otherwise touch labels of a destroyed window.
  host_.tree().unmountAll();
  gtk_widget_destroy(window_);
  engine::drainMainLoop();
}

void Window::mount(engine::Node app) {
  host_.mount(std::move(app));
  gtk_container_add(GTK_CONTAINER(window_), host_.widget());
  host_.trackSize(window_);
  gtk_widget_show(window_);
  settle();
}

void Window::settle() {
  bool drawn = false;
  gulong id = g_signal_connect_after(window_, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, bool* d) -> gboolean {
                                       *d = true;
                                       return FALSE;
                                     }),
                                     &drawn);
  // The events after a drawing (an answer that arrived, the frame it
  // scheduled) may map widgets that GTK lays out only on its next frame:
  // while they rebuilt anything, draw again. Bounded, since a page that
  // keeps rebuilding would never settle.
  for (int round = 0; round < 10; ++round) {
    drawn = false;
    gtk_widget_queue_draw(window_);
    engine::iterateUntil([&] { return drawn && !host_.tree().framePending(); }, std::chrono::seconds(10));
    const size_t frames = host_.tree().framesRun();
    engine::drainMainLoop();
    if (host_.tree().framesRun() == frames && !host_.tree().framePending()) break;
  }
  g_signal_handler_disconnect(window_, id);
}

bool Window::screenshot(const std::string& path) {
  settle();
  GdkWindow* w = gtk_widget_get_window(window_);
  int width = gtk_widget_get_allocated_width(window_), height = gtk_widget_get_allocated_height(window_);
  GdkPixbuf* pb = gdk_pixbuf_get_from_window(w, 0, 0, width, height);
  if (!pb) return false;
  std::set<guint32> colours;
  int rs = gdk_pixbuf_get_rowstride(pb), nc = gdk_pixbuf_get_n_channels(pb);
  const guchar* px = gdk_pixbuf_read_pixels(pb);
  for (int y = 0; y < height; y += 7) {
    for (int x = 0; x < width; x += 7) {
      const guchar* p = px + y * rs + x * nc;
      colours.insert((guint32(p[0]) << 16) | (guint32(p[1]) << 8) | p[2]);
    }
  }
  distinct_ = static_cast<int>(colours.size());
  gboolean ok = gdk_pixbuf_save(pb, path.c_str(), "png", nullptr, nullptr);
  g_object_unref(pb);
  return ok;
}

bool Window::resize(int width, int height) {
  gtk_window_resize(GTK_WINDOW(window_), width, height);
  auto at = [&] {
    return gtk_widget_get_allocated_width(window_) == width && gtk_widget_get_allocated_height(window_) == height;
  };
  try {
    engine::iterateUntil([&] { return at() && !host_.tree().framePending(); }, std::chrono::seconds(5));
  } catch (const std::exception&) {
  }
  // A frame the new size caused may have changed the layout once more.
  for (int i = 0; i < 3; ++i) settle();
  return at();
}

std::vector<std::string> Window::problemsAtCommonSizes(const std::string& name) {
  std::vector<std::string> out;
  const int width = gtk_widget_get_allocated_width(window_), height = gtk_widget_get_allocated_height(window_);
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 600}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    if (!resize(w, h)) out.push_back(name + " does not fit a " + size + " window");
    const std::string path = scratchPath(name + "_" + size + ".png");
    if (!screenshot(path)) out.push_back(path + ": no screenshot");
    for (const std::string& problem : unseenContent(window_)) out.push_back(path + ": " + problem);
    for (const std::string& button : unpressableButtons(window_)) out.push_back(path + ": no press action: " + button);
  }
  resize(width, height);
  return out;
}

namespace {

// What a widget says: a label's text, a button's accessible name.
std::string describe(GtkWidget* w) {
  std::string text;
  if (gtk_style_context_has_class(gtk_widget_get_style_context(w), "qh-glyph")) {
    text = "(icon)";
  } else if (GTK_IS_LABEL(w)) {
    text = gtk_label_get_text(GTK_LABEL(w));
  } else if (AtkObject* a = gtk_widget_get_accessible(w)) {
    if (const char* n = atk_object_get_name(a)) text = n;
  }
  return std::string(G_OBJECT_TYPE_NAME(w)) + " \"" + text + "\"";
}

// Whether a layout between the widget and the window hides what it holds
// (Visibility off): its children keep a one-pixel place and are not drawn.
bool hiddenByLayout(GtkWidget* w) {
  for (GtkWidget* p = gtk_widget_get_parent(w); p; p = gtk_widget_get_parent(p)) {
    if (engine::gtk::is_layout_widget(p) && engine::gtk::layout_widget_spec(p).kind == engine::gtk::LayoutKind::Hidden)
      return true;
    if (gtk_widget_get_opacity(p) == 0) return true;
  }
  return false;
}

struct Span {
  double from, to;
};

// The widget's extent along one axis, checked against each clipping
// ancestor in turn: a scroller that scrolls that axis can bring whatever is
// inside its content into view, so beyond it the widget counts as being
// where the scroller is. An empty string: it can be seen.
std::string cutAlong(GtkWidget* w, bool vertical) {
  int x = 0, y = 0;
  auto extent = [&](GtkWidget* of) {
    return double(vertical ? gtk_widget_get_allocated_height(of) : gtk_widget_get_allocated_width(of));
  };
  Span span{0, extent(w)};
  GtkWidget* from = w;
  for (GtkWidget* p = gtk_widget_get_parent(w); p; p = gtk_widget_get_parent(p)) {
    const bool scroller = GTK_IS_SCROLLED_WINDOW(p);
    const bool top = !gtk_widget_get_parent(p);
    bool clips = scroller || top;
    if (engine::gtk::is_layout_widget(p)) {
      const auto& s = engine::gtk::layout_widget_spec(p);
      clips = (s.kind == engine::gtk::LayoutKind::Box || s.kind == engine::gtk::LayoutKind::Stack) && s.clip;
    }
    if (!clips) continue;
    if (!gtk_widget_translate_coordinates(from, p, 0, 0, &x, &y)) return "not in the window";
    const double at = vertical ? y : x;
    Span in{span.from + at, span.to + at};
    const double size = extent(p);
    if (in.from >= -0.5 && in.to <= size + 0.5) {
      span = in;
      from = p;
      continue;
    }
    if (scroller) {
      GtkPolicyType h, v;
      gtk_scrolled_window_get_policy(GTK_SCROLLED_WINDOW(p), &h, &v);
      GtkAdjustment* adj = vertical ? gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(p))
                                    : gtk_scrolled_window_get_hadjustment(GTK_SCROLLED_WINDOW(p));
      const double value = gtk_adjustment_get_value(adj), upper = gtk_adjustment_get_upper(adj);
      // In the content (from its top to its end), the scroller scrolls and
      // can show it whole: reachable. A scroller squeezed smaller than what
      // it holds shows a sliver of it wherever it is scrolled to.
      if ((vertical ? v : h) != GTK_POLICY_NEVER && in.from >= -value - 0.5 && in.to <= upper - value + 0.5 &&
          in.to - in.from <= size + 0.5) {
        span = {0, std::min(size, in.to - in.from)};
        from = p;
        continue;
      }
    }
    return std::string(vertical ? "rows " : "columns ") + std::to_string(int(in.from)) + ".." +
           std::to_string(int(in.to)) + " outside " + G_OBJECT_TYPE_NAME(p) + " of " + std::to_string(int(size));
  }
  return "";
}

}  // namespace

std::vector<std::string> unseenContent(GtkWidget* window) {
  std::vector<std::string> out;
  for (GtkWidget* w : findWidgets(window, [](GtkWidget* w) {
         if (!gtk_widget_get_mapped(w)) return false;
         if (GTK_IS_LABEL(w)) return *gtk_label_get_text(GTK_LABEL(w)) != 0;
         return bool(GTK_IS_BUTTON(w));
       })) {
    if (hiddenByLayout(w)) continue;
    // A button's label is checked with the button.
    if (GTK_IS_LABEL(w) && gtk_widget_get_ancestor(w, GTK_TYPE_BUTTON)) continue;
    if (gtk_widget_get_allocated_width(w) <= 1 || gtk_widget_get_allocated_height(w) <= 1) {
      out.push_back(describe(w) + ": empty allocation");
      continue;
    }
    for (bool vertical : {false, true}) {
      const std::string cut = cutAlong(w, vertical);
      if (!cut.empty()) out.push_back(describe(w) + ": " + cut);
    }
  }
  return out;
}

std::vector<std::string> unpressableButtons(GtkWidget* window) {
  std::vector<std::string> out;
  for (GtkWidget* w : findWidgets(window, [](GtkWidget* w) {
         if (!gtk_widget_get_mapped(w) || !gtk_widget_is_sensitive(w)) return false;
         AtkObject* a = gtk_widget_get_accessible(w);
         return a && atk_object_get_role(a) == ATK_ROLE_PUSH_BUTTON;
       })) {
    AtkObject* a = gtk_widget_get_accessible(w);
    if (!ATK_IS_ACTION(a) || atk_action_get_n_actions(ATK_ACTION(a)) == 0) out.push_back(describe(w));
  }
  return out;
}

GtkWidget* findPushButton(GtkWidget* root, const std::string& name) {
  return findWidget(root, [&](GtkWidget* w) {
    if (!gtk_widget_get_mapped(w)) return false;
    AtkObject* a = gtk_widget_get_accessible(w);
    if (!a || atk_object_get_role(a) != ATK_ROLE_PUSH_BUTTON) return false;
    const char* n = atk_object_get_name(a);
    return n && (name == n || std::string(n).rfind(name + " ", 0) == 0);
  });
}

bool pressAccessibly(GtkWidget* widget) {
  AtkObject* a = widget ? gtk_widget_get_accessible(widget) : nullptr;
  if (!a || !ATK_IS_ACTION(a)) return false;
  AtkAction* action = ATK_ACTION(a);
  for (int i = 0; i < atk_action_get_n_actions(action); ++i)
    if (g_strcmp0(atk_action_get_name(action, i), "click") == 0) return atk_action_do_action(action, i);
  return false;
}

std::vector<GtkWidget*> findWidgets(GtkWidget* root, const std::function<bool(GtkWidget*)>& pred) {
  std::vector<GtkWidget*> out;
  std::function<void(GtkWidget*)> walk = [&](GtkWidget* w) {
    if (pred(w)) out.push_back(w);
    if (GTK_IS_CONTAINER(w)) {
      GList* kids = gtk_container_get_children(GTK_CONTAINER(w));
      for (GList* l = kids; l; l = l->next) walk(GTK_WIDGET(l->data));
      g_list_free(kids);
    }
  };
  walk(root);
  return out;
}

GtkWidget* findWidget(GtkWidget* root, const std::function<bool(GtkWidget*)>& pred) {
  auto all = findWidgets(root, pred);
  return all.empty() ? nullptr : all.front();
}

GtkWidget* findLabel(GtkWidget* root, const std::string& text) {
  return findWidget(root, [&](GtkWidget* w) { return GTK_IS_LABEL(w) && text == gtk_label_get_text(GTK_LABEL(w)); });
}

std::string scratchPath(const std::string& name) {
  const char* t = g_getenv("QH_TEST_TMP");
  std::string dir = t ? t : g_get_tmp_dir();
  g_mkdir_with_parents(dir.c_str(), 0755);
  return dir + "/" + name;
}

}  // namespace gtk_tests
