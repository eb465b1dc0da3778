#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "shared/widgets/kit_gallery_page.h"
#include "tests/gtk/gtk_fixture.h"

using hub::theme::Brightness;

namespace {

struct Rgb {
  int r, g, b;
};

struct Shot {
  GdkPixbuf* pixbuf = nullptr;
  explicit Shot(const std::string& path) : pixbuf(gdk_pixbuf_new_from_file(path.c_str(), nullptr)) {}
  ~Shot() {
    if (pixbuf) g_object_unref(pixbuf);
  }
  Rgb at(int x, int y) const {
    const guchar* p = gdk_pixbuf_read_pixels(pixbuf) + y * gdk_pixbuf_get_rowstride(pixbuf) +
                      x * gdk_pixbuf_get_n_channels(pixbuf);
    return {p[0], p[1], p[2]};
  }
};

bool near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Where, in window coordinates, a point a few pixels inside the button that
// holds `label` lies (to the left of the label, clear of the text).
bool buttonPoint(GtkWidget* window, const std::string& label, int& x, int& y) {
  GtkWidget* text = gtk_tests::findLabel(window, label);
  if (!text) return false;
  GtkWidget* button = gtk_widget_get_ancestor(text, GTK_TYPE_BUTTON);
  if (!button) return false;
  GtkAllocation a;
  gtk_widget_get_allocation(button, &a);
  return gtk_widget_translate_coordinates(button, window, 12, a.height / 2, &x, &y);
}

}  // namespace

TEST(KitGalleryGtk, DarkGalleryHasNavyPageAndOrangePrimaryButton) {
  gtk_tests::Window w(800, 1000);
  w.mount(engine::make<hub::widgets::KitGalleryPage>(Brightness::Dark));
  std::string path = gtk_tests::scratchPath("kit_gallery_dark.png");
  ASSERT_TRUE(w.screenshot(path));
  Shot shot(path);
  ASSERT_TRUE(shot.pixbuf);
  // The page gradient runs between 0x13132B and 0x17173A; an orb tints it
  // only faintly. The far left edge, half way down, is clear of content.
  Rgb page = shot.at(2, 500);
  EXPECT_TRUE(near(page, {0x15, 0x15, 0x32}, 12)) << page.r << "," << page.g << "," << page.b;
  int x = 0, y = 0;
  ASSERT_TRUE(buttonPoint(w.window(), "Primary action", x, y));
  Rgb button = shot.at(x, y);
  EXPECT_TRUE(near(button, {0xFF, 0x7A, 0x00}, 6)) << button.r << "," << button.g << "," << button.b;
}

TEST(KitGalleryGtk, LightGalleryIsWarmWithAnOrangeGradientButton) {
  gtk_tests::Window w(800, 1000);
  w.mount(engine::make<hub::widgets::KitGalleryPage>(Brightness::Light));
  std::string path = gtk_tests::scratchPath("kit_gallery_light.png");
  ASSERT_TRUE(w.screenshot(path));
  Shot shot(path);
  ASSERT_TRUE(shot.pixbuf);
  Rgb page = shot.at(2, 500);
  EXPECT_TRUE(near(page, {0xF3, 0xED, 0xE4}, 14)) << page.r << "," << page.g << "," << page.b;
  int x = 0, y = 0;
  ASSERT_TRUE(buttonPoint(w.window(), "Primary action", x, y));
  Rgb button = shot.at(x, y);
  // The accent gradient runs from 0xFF8F2E to 0xE85D00: strong red, some
  // green, little blue.
  EXPECT_GE(button.r, 0xE0);
  EXPECT_GE(button.g, 0x50);
  EXPECT_LE(button.g, 0x9A);
  EXPECT_LE(button.b, 0x40);
  EXPECT_GT(w.distinctColours(), 20);
}
