#include "tests/gtk/gtk_fixture.h"

#include <glib/gstdio.h>

#include <set>

#include "engine/async/main_loop.h"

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
  gtk_widget_queue_draw(window_);
  engine::iterateUntil([&] { return drawn && !host_.tree().framePending(); }, std::chrono::seconds(10));
  g_signal_handler_disconnect(window_, id);
  engine::drainMainLoop();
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
