#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/gtk/theme_css.h"
#include "shared/kit_gallery/kit_gallery_page.h"
#include "shared/widgets/loading_widget.h"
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
    const guchar* p =
        gdk_pixbuf_read_pixels(pixbuf) + y * gdk_pixbuf_get_rowstride(pixbuf) + x * gdk_pixbuf_get_n_channels(pixbuf);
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

// A point of `widget` (dx, dy from its top-left corner; negative: from the
// far edge) in window coordinates.
bool pointOf(GtkWidget* window, GtkWidget* widget, int dx, int dy, int& x, int& y) {
  if (!widget) return false;
  GtkAllocation a;
  gtk_widget_get_allocation(widget, &a);
  return gtk_widget_translate_coordinates(widget, window, dx < 0 ? a.width + dx : dx, dy < 0 ? a.height + dy : dy, &x,
                                          &y);
}

GtkWidget* entryShowing(GtkWidget* window, const std::string& text) {
  return gtk_tests::findWidget(
      window, [&](GtkWidget* w) { return GTK_IS_ENTRY(w) && text == gtk_entry_get_text(GTK_ENTRY(w)); });
}

GtkWidget* buttonOf(GtkWidget* window, const std::string& label) {
  GtkWidget* text = gtk_tests::findLabel(window, label);
  return text ? gtk_widget_get_ancestor(text, GTK_TYPE_BUTTON) : nullptr;
}

GtkWidget* withClass(GtkWidget* window, const char* cssClass) {
  return gtk_tests::findWidget(
      window, [&](GtkWidget* w) { return gtk_style_context_has_class(gtk_widget_get_style_context(w), cssClass); });
}

std::string rgb(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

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
  // The theme's component looks: a text field filled 0x222240 and a chip
  // that is a pill without a border (its top edge shows the page).
  ASSERT_TRUE(pointOf(w.window(), entryShowing(w.window(), "Green Acres"), -24, 0, x, y));
  Rgb field = shot.at(x, y + 20);
  EXPECT_TRUE(near(field, {0x22, 0x22, 0x40}, 4)) << rgb(field);
  GtkWidget* chip = buttonOf(w.window(), "Broilers");
  GtkAllocation a;
  gtk_widget_get_allocation(chip, &a);
  ASSERT_TRUE(pointOf(w.window(), chip, a.width / 2, 0, x, y));
  Rgb edge = shot.at(x, y);
  EXPECT_TRUE(near(edge, shot.at(x, y - 3), 6)) << rgb(edge);
  // The navigation bar on 0x1A1A2E, its selected item on the 0x32FF7A00 indicator.
  GtkWidget* nav = withClass(w.window(), "qh-navigation-bar");
  ASSERT_TRUE(pointOf(w.window(), nav, 4, 4, x, y));
  EXPECT_TRUE(near(shot.at(x, y), {0x1A, 0x1A, 0x2E}, 3)) << rgb(shot.at(x, y));
  GtkWidget* home = withClass(nav, "qh-selected");
  ASSERT_TRUE(home);
  gtk_widget_get_allocation(home, &a);
  ASSERT_TRUE(pointOf(w.window(), home, 3, a.height / 2, x, y));
  // 0x32FF7A00 over 0x1A1A2E: (0x3F, 0x2F, 0x24).
  EXPECT_TRUE(near(shot.at(x, y), {0x3F, 0x2F, 0x24}, 8)) << rgb(shot.at(x, y));
  w.expectEverythingReachable("kit_gallery_dark");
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
  // The field's label, floating above it, in the deep orange 0xE06800.
  GtkWidget* label = gtk_tests::findLabel(w.window(), "Farm name");
  ASSERT_TRUE(label);
  GtkAllocation la;
  gtk_widget_get_allocation(label, &la);
  int orange = 0;
  for (int dy = 0; dy < la.height; ++dy) {
    for (int dx = 0; dx < la.width; ++dx) {
      int lx = 0, ly = 0;
      gtk_widget_translate_coordinates(label, w.window(), dx, dy, &lx, &ly);
      Rgb p = shot.at(lx, ly);
      if (p.r > 0xC8 && p.g < 0x90 && p.b < 0x50) ++orange;
    }
  }
  EXPECT_GT(orange, 10);
  // A white text field with a 0xEBE4DA border, and a chip with the same border.
  GtkWidget* entry = entryShowing(w.window(), "Green Acres");
  ASSERT_TRUE(pointOf(w.window(), entry, -24, 0, x, y));
  Rgb field = shot.at(x, y + 20);
  EXPECT_TRUE(near(field, {0xFF, 0xFF, 0xFF}, 2)) << rgb(field);
  GtkAllocation a;
  gtk_widget_get_allocation(entry, &a);
  ASSERT_TRUE(pointOf(w.window(), entry, a.width / 2, 0, x, y));
  EXPECT_TRUE(near(shot.at(x, y), {0xEB, 0xE4, 0xDA}, 4)) << rgb(shot.at(x, y));
  GtkWidget* chip = buttonOf(w.window(), "Broilers");
  gtk_widget_get_allocation(chip, &a);
  ASSERT_TRUE(pointOf(w.window(), chip, a.width / 2, 0, x, y));
  EXPECT_TRUE(near(shot.at(x, y), {0xEB, 0xE4, 0xDA}, 4)) << rgb(shot.at(x, y));
  ASSERT_TRUE(pointOf(w.window(), chip, 8, a.height / 2, x, y));
  Rgb inside = shot.at(x, y);  // left of the label: the chip's white fill
  EXPECT_TRUE(near(inside, {0xFF, 0xFF, 0xFF}, 2)) << rgb(inside);
  // Progress: orange on a 0xE6DFD4 track.
  GtkWidget* bar = gtk_tests::findWidget(w.window(), [](GtkWidget* w) { return GTK_IS_PROGRESS_BAR(w); });
  ASSERT_TRUE(bar);
  gtk_widget_get_allocation(bar, &a);
  ASSERT_TRUE(pointOf(w.window(), bar, a.width / 10, a.height / 2, x, y)) << a.width << "x" << a.height;
  EXPECT_TRUE(near(shot.at(x, y), {0xFF, 0x7A, 0x00}, 4)) << rgb(shot.at(x, y)) << " in " << a.width << "x" << a.height;
  ASSERT_TRUE(pointOf(w.window(), bar, a.width * 9 / 10, a.height / 2, x, y));
  EXPECT_TRUE(near(shot.at(x, y), {0xE6, 0xDF, 0xD4}, 4)) << rgb(shot.at(x, y));
  // The navigation bar's selected icon is 26 px, the others 24.
  GtkWidget* nav = withClass(w.window(), "qh-navigation-bar");
  ASSERT_TRUE(nav);
  std::vector<int> sizes;
  for (GtkWidget* glyph : gtk_tests::findWidgets(nav, [](GtkWidget* g) {
         return gtk_style_context_has_class(gtk_widget_get_style_context(g), "qh-glyph");
       })) {
    int width = 0, height = 0;
    gtk_widget_get_size_request(glyph, &width, &height);
    sizes.push_back(height);
  }
  ASSERT_GE(sizes.size(), 2u);
  EXPECT_EQ(sizes[0], 26);
  EXPECT_EQ(sizes[1], 24);
  w.expectEverythingReachable("kit_gallery_light");
}

TEST(KitGalleryGtk, LoadingSpinnerDrawsARingOfOrangeDots) {
  gtk_tests::Window w(240, 240);
  w.mount(
      hub::theme::themed(hub::theme::AppTheme::defaultTheme().lightTheme, engine::make<hub::widgets::LoadingWidget>()));
  std::string path = gtk_tests::scratchPath("kit_loading_light.png");
  ASSERT_TRUE(w.screenshot(path));
  Shot shot(path);
  ASSERT_TRUE(shot.pixbuf);
  // The 44-px ring sits in the middle of a white circle: dots of orange at
  // several strengths (one lit, the others fading) and white at the centre.
  int lit = 0, faded = 0;
  for (int y = 120 - 22; y < 120 + 22; ++y) {
    for (int x = 120 - 22; x < 120 + 22; ++x) {
      Rgb p = shot.at(x, y);
      if (p.r > 0xF0 && p.g < 0x9A && p.b < 0x30)
        ++lit;
      else if (p.r > 0xF0 && p.g > 0xB0 && p.g < 0xF0 && p.b < p.g - 0x20)
        ++faded;
    }
  }
  EXPECT_GT(lit, 5);
  EXPECT_GT(faded, 20);
  EXPECT_TRUE(near(shot.at(120, 120), {0xFF, 0xFF, 0xFF}, 2)) << rgb(shot.at(120, 120));
}

// The style sheets of both app themes, every component look in them, pass
// GTK's own parser.
TEST(KitGalleryGtk, BothAppThemesMakeStyleSheetsGtkAccepts) {
  const auto& app = hub::theme::AppTheme::defaultTheme();
  for (const auto& description : {app.lightTheme, app.darkTheme}) {
    const std::string css = engine::gtk::themeCss(*hub::theme::toEngineTheme(*description));
    // Drop-down menus are a light-only look.
    EXPECT_EQ(css.find(".qh-menu.qh-dropdown-menu {") != std::string::npos, description == app.lightTheme);
    GtkCssProvider* provider = gtk_css_provider_new();
    std::string errors;
    g_signal_connect(
        provider, "parsing-error", G_CALLBACK(+[](GtkCssProvider*, GtkCssSection* at, GError* error, gpointer out) {
          *static_cast<std::string*>(out) +=
              "line " + std::to_string(gtk_css_section_get_start_line(at) + 1) + ": " + error->message + "\n";
        }),
        &errors);
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    g_object_unref(provider);
    EXPECT_EQ(errors, "") << (description == app.lightTheme ? "light" : "dark");
  }
}
