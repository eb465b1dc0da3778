// The style sheet made from the engine theme: the theme keys of the
// component looks become rules of the renderer's classes, and a theme without
// them keeps the renderer's own look.

#include "engine/gtk/theme_css.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/gtk/layout_widget.h"
#include "engine/ui/ui.h"
#include "tests/gtk/gtk_fixture.h"

namespace {

using engine::Color;
using engine::ThemeData;
using engine::gtk::cssColor;
using engine::gtk::themeCss;

// The bodies of the rules whose selector list is exactly `selector`, in order.
std::string ruleOf(const std::string& css, const std::string& selector) {
  // The newline in front of both strings ties a match to the start of a line, and the " {" ties it
  // to the end of the selector. So "button.qh-chip" does not match the rule of
  // "button.qh-chip.qh-selected", nor one where it ends a longer selector on the same line.
  const std::string text = "\n" + css, head = "\n" + selector + " {";
  std::string bodies;
  // Searching on from at + 1 picks up later rules with the same selector. Their bodies are joined
  // without a separator, so a caller can look for a part without knowing which of the rules holds
  // it.
  for (size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) {
    size_t open = at + head.size();
    // A body ends at the first closing brace, which suits flat rules without nested blocks.
    bodies += text.substr(open, text.find('}', open) - open);
  }
  // The marker makes a missing rule readable in a failure message, and the test for absent looks
  // checks for its opening words. A rule with an empty body counts as missing too.
  return bodies.empty() ? "<no rule for " + selector + ">" : bodies;
}

// GTK's own parser accepts the whole sheet.
std::string parseErrors(const std::string& css) {
  GtkCssProvider* provider = gtk_css_provider_new();
  std::string errors;
  // The plus sign turns the lambda into a plain function pointer, which G_CALLBACK needs. The
  // handler gets the address of errors; that is fine because the signal fires during the load
  // below and the provider is released before this function returns. GTK counts lines from 0,
  // hence the + 1.
  g_signal_connect(
      provider, "parsing-error", G_CALLBACK(+[](GtkCssProvider*, GtkCssSection* section, GError* error, gpointer out) {
        *static_cast<std::string*>(out) +=
            "line " + std::to_string(gtk_css_section_get_start_line(section) + 1) + ": " + error->message + "\n";
      }),
      &errors);
  // The length of -1 tells GTK that the string ends at its null character. No GError is asked for,
  // since the handler gathers the problems.
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  g_object_unref(provider);
  return errors;
}

// The smallest theme used here, and the base for the others. Its two colours are enough to check
// the renderer's own look: primary fills the filled button, and outline draws the field's
// underline and the chip's border.
ThemeData plainTheme() {
  ThemeData t;
  t.colors["primary"] = Color(0xFF6750A4);
  t.colors["outline"] = Color(0xFF79747E);
  return t;
}

// Sets nearly every key that the table of expected rules looks for. Some neighbours differ by a
// single step, such as 0xFFFFFCF8 for the pop-up menu and 0xFFFFFCF9 for the drop-down, or
// 0xFF6B635A and 0xFF6B635B for the two icon colours, so a rule that takes its neighbour's colour
// fails. Colours are written as alpha, red, green, blue.
ThemeData themedLooks() {
  ThemeData t = plainTheme();
  t.colors["input.fill"] = Color(0xFFFFFFFF);
  t.colors["input.enabledBorder"] = Color(0xFFEBE4DA);
  t.metrics["input.enabledBorder.width"] = 1;
  t.colors["input.focusedBorder"] = Color(0xFFFF7A00);
  t.metrics["input.focusedBorder.width"] = 2;
  t.colors["input.errorBorder"] = Color(0xFFC62828);
  t.metrics["input.radius"] = 12;
  t.metrics["input.padding.h"] = 16;
  t.metrics["input.padding.v"] = 16;
  t.textStyles["input.floatingLabel"] =
      engine::TextStyle{.fontSize = 12, .fontWeight = 600, .color = Color(0xFFE06800)};
  t.colors["button.filled.background"] = Color(0xFFFF7A00);
  t.colors["button.filled.foreground"] = Color(0xFFFFFFFF);
  t.metrics["button.filled.radius"] = 12;
  // CSS puts the vertical padding first, so 28 here and 16 below are expected as "padding: 16px
  // 28px".
  t.metrics["button.filled.padding.h"] = 28;
  t.metrics["button.filled.padding.v"] = 16;
  // An elevation of 0 is a value of its own: the rule is expected to say "box-shadow: none", which
  // switches a shadow off, and not to leave the property out.
  t.metrics["button.filled.elevation"] = 0;
  t.colors["button.outlined.border"] = Color(0xFFD9D0C4);
  t.metrics["button.outlined.border.width"] = 1.5;
  t.colors["button.icon.hover"] = Color(0x12FF7A00);
  t.colors["chip.background"] = Color(0xFFFFFFFF);
  t.colors["chip.selected"] = Color(0x24FF7A00);
  t.colors["chip.border"] = Color(0x00000000);
  t.metrics["chip.border.width"] = 0;
  t.metrics["chip.radius"] = 100;
  t.metrics["chip.padding.h"] = 12;
  t.metrics["chip.padding.v"] = 6;
  t.colors["appBar.background"] = Color(0xE6FFFCF8);
  t.colors["appBar.foreground"] = Color(0xFF1C1814);
  // The title's white differs from the bar's foreground, so the check on the title's rule shows
  // that its own colour wins.
  t.textStyles["appBar.title"] = engine::TextStyle{.fontSize = 18, .fontWeight = 700, .color = Color(0xFFFFFFFF)};
  t.colors["tabBar.divider"] = Color(0x0FFFFFFF);
  t.metrics["tabBar.divider.width"] = 1;
  t.colors["tabBar.selected"] = Color(0xFFE06800);
  t.colors["navigationBar.background"] = Color(0xFF1A1A2E);
  t.colors["navigationBar.indicator"] = Color(0x32FF7A00);
  t.colors["dialog.background"] = Color(0xFF1E1E3A);
  t.metrics["dialog.radius"] = 16;
  // A sheet is expected to be rounded at its top corners alone: "24px 24px 0 0".
  t.metrics["sheet.radius"] = 24;
  t.colors["snackBar.background"] = Color(0xFF2A241E);
  t.colors["snackBar.action"] = Color(0xFFFFB366);
  t.metrics["snackBar.radius"] = 8;
  t.colors["switch.trackOn"] = Color(0x50FF7A00);
  t.colors["switch.thumbOn"] = Color(0xFFFF7A00);
  t.colors["checkbox.border"] = Color(0xFFD9D0C4);
  t.metrics["checkbox.border.width"] = 1.5;
  t.metrics["checkbox.radius"] = 4;
  t.colors["progress.track"] = Color(0xFFE6DFD4);
  t.colors["segment.selectedBackground"] = Color(0x24FF7A00);
  t.colors["badge.background"] = Color(0xFFFF7A00);
  t.colors["datePicker.background"] = Color(0xFFFFFCF8);
  t.colors["datePicker.header"] = Color(0xFFFF7A00);
  t.colors["timePicker.background"] = Color(0xFFFFFCF8);
  t.colors["scrollbar.thumb"] = Color(0x809A9188);
  t.metrics["scrollbar.thickness"] = 6;
  t.colors["tooltip.background"] = Color(0xFF292524);
  t.metrics["tooltip.radius"] = 6;
  t.colors["popupMenu.background"] = Color(0xFFFFFCF8);
  t.metrics["popupMenu.radius"] = 12;
  t.metrics["popupMenu.elevation"] = 4;
  // Goes with the elevation above: 4 is expected as a shadow 2 px down with a blur of 8 px, in
  // this colour.
  t.colors["popupMenu.shadow"] = Color(0x1E1C1917);
  // Outweighed by the pop-up menu look above.
  t.colors["menu.background"] = Color(0xFF123456);
  t.metrics["menu.radius"] = 3;
  t.colors["dropdown.background"] = Color(0xFFFFFCF9);
  t.colors["dropdown.border"] = Color(0xFFEBE4DA);
  t.metrics["dropdown.border.width"] = 1;
  t.metrics["dropdown.radius"] = 8;
  // No dropdown.shadow is set, so the expected shadow has the elevation's 2 px and 8 px in the
  // fallback colour 0x4D000000, a black of about 30 % (77 of 255).
  t.metrics["dropdown.elevation"] = 4;
  t.textStyles["dialog.content"] = engine::TextStyle{.fontSize = 14, .color = Color(0xFF1C1814)};
  t.colors["appBar.icon"] = Color(0xFF6B635A);
  t.colors["listTile.icon"] = Color(0xFF6B635B);
  t.colors["slider.overlay"] = Color(0x18FF7A00);
  // Of these 9 px the line itself takes 1, and the other 8 are split into margins of 4 above and 4
  // below.
  t.metrics["divider.space"] = 9;
  return t;
}

TEST(ThemeCss, ComponentLookKeysBecomeRulesOfTheRenderersClasses) {
  const std::string css = themeCss(themedLooks());
  struct Expect {
    const char* selector;
    // A fragment of the rule's body, put together at run time because cssColor() decides how a
    // colour is spelled. Several rows may share a selector; each finds its fragment on its own, so
    // the order of the fragments goes unchecked.
    std::string part;
  } expects[] = {
      {"entry.qh-field, textview.qh-field, .qh-field-frame, box.qh-field-box",
       "background-color: " + cssColor(0xFFFFFFFF)},
      {"entry.qh-field, textview.qh-field, .qh-field-frame, box.qh-field-box",
       "border: 1px solid " + cssColor(0xFFEBE4DA)},
      {"entry.qh-field, textview.qh-field, .qh-field-frame, box.qh-field-box",
       "border-radius: 12px; padding: 16px 16px;"},
      {"entry.qh-field:focus, textview.qh-field:focus", "border: 2px solid " + cssColor(0xFFFF7A00)},
      {"entry.qh-field.qh-error, textview.qh-field.qh-error", "border: 1px solid " + cssColor(0xFFC62828)},
      {"label.qh-field-label", "font-weight: 600; color: " + cssColor(0xFFE06800)},
      {"button.qh-button.qh-filled", "background-color: " + cssColor(0xFFFF7A00)},
      {"button.qh-button.qh-filled", "border-radius: 12px; padding: 16px 28px; min-height: 0; box-shadow: none;"},
      {"button.qh-button.qh-outlined", "border: 1.5px solid " + cssColor(0xFFD9D0C4)},
      {"button.qh-button.qh-icon:hover", "background-image: image(" + cssColor(0x12FF7A00) + ")"},
      {"button.qh-chip", "background-color: " + cssColor(0xFFFFFFFF)},
      {"button.qh-chip", "border: none; border-radius: 100px;"},
      {"button.qh-chip", "padding: 6px 12px;"},
      {"button.qh-chip.qh-selected", "background-color: " + cssColor(0x24FF7A00)},
      {".qh-app-bar", "background-color: " + cssColor(0xE6FFFCF8) + "; color: " + cssColor(0xFF1C1814)},
      {".qh-app-bar-title", "font-size: 18px; font-weight: 700; color: " + cssColor(0xFFFFFFFF)},
      {".qh-tab-bar", "border-bottom: 1px solid " + cssColor(0x0FFFFFFF)},
      {"button.qh-tab.qh-selected", "color: " + cssColor(0xFFE06800)},
      {".qh-navigation-bar button.qh-nav-item.qh-selected", "background-color: " + cssColor(0x32FF7A00)},
      {".qh-dialog", "background-color: " + cssColor(0xFF1E1E3A)},
      {".qh-dialog", "border-radius: 16px;"},
      {".qh-sheet", "border-radius: 24px 24px 0 0;"},
      {".qh-message", "background-color: " + cssColor(0xFF2A241E)},
      {".qh-message", "border-radius: 8px;"},
      {".qh-message button", "color: " + cssColor(0xFFFFB366)},
      {"switch:checked", "background-color: " + cssColor(0x50FF7A00)},
      {"switch:checked slider", "background-color: " + cssColor(0xFFFF7A00)},
      {"check", "border: 1.5px solid " + cssColor(0xFFD9D0C4) + "; border-radius: 4px;"},
      {"progressbar trough", "background-color: " + cssColor(0xFFE6DFD4)},
      {"button.qh-segment.qh-selected", "background-color: " + cssColor(0x24FF7A00)},
      {".qh-badge", "background-color: " + cssColor(0xFFFF7A00)},
      {"calendar", "background-color: " + cssColor(0xFFFFFCF8)},
      {"calendar.header, calendar.button", "background-color: " + cssColor(0xFFFF7A00)},
      {".qh-time-picker", "background-color: " + cssColor(0xFFFFFCF8)},
      {"scrollbar slider", "min-width: 6px;"},
      {"tooltip", "background-color: " + cssColor(0xFF292524)},
      {"tooltip", "border-radius: 6px;"},
      {".qh-menu", "background-color: " + cssColor(0xFFFFFCF8)},
      {".qh-menu", "border-radius: 12px;"},
      {".qh-menu", "box-shadow: 0 2px 8px " + cssColor(0x1E1C1917)},
      {".qh-menu.qh-dropdown-menu", "background-color: " + cssColor(0xFFFFFCF9) + "; border: 1px solid " +
                                        cssColor(0xFFEBE4DA) + "; border-radius: 8px; box-shadow: 0 2px 8px " +
                                        cssColor(0x4D000000) + ";"},
      {".qh-dialog-content, .qh-dialog-content label, label.qh-dialog-content",
       "font-size: 14px; color: " + cssColor(0xFF1C1814)},
      {".qh-app-bar button.qh-icon, .qh-app-bar label.qh-glyph", "color: " + cssColor(0xFF6B635A)},
      {".qh-list-tile label.qh-glyph", "color: " + cssColor(0xFF6B635B)},
      {"scale slider:hover, scale slider:active", "box-shadow: 0 0 0 8px " + cssColor(0x18FF7A00)},
      // 9 px of space round a 1-px line.
      {"separator.qh-divider", "min-height: 1px; margin: 4px 0;"},
  };
  // EXPECT is used rather than ASSERT, so one run lists all the rows that fail, each with the rule
  // as it was found.
  for (const auto& e : expects) {
    std::string rule = ruleOf(css, e.selector);
    EXPECT_NE(rule.find(e.part), std::string::npos) << e.selector << " {" << rule << "} lacks: " << e.part;
  }
  // Comparing with an empty string makes a failure print the parser's messages with their line
  // numbers.
  EXPECT_EQ(parseErrors(css), "");
}

TEST(ThemeCss, WithoutTheKeysTheRendererKeepsItsOwnLook) {
  const std::string css = themeCss(plainTheme());
  // The underlined field, the 20-px buttons, 8-px chips and 28-px dialogs.
  EXPECT_NE(ruleOf(css, "entry.qh-field, textview.qh-field, .qh-field-frame, box.qh-field-box")
                .find("border-bottom: 1px solid " + cssColor(0xFF79747E)),
            std::string::npos);
  EXPECT_NE(ruleOf(css, "button.qh-button.qh-filled").find("background-color: " + cssColor(0xFF6750A4)),
            std::string::npos);
  // This radius comes from the renderer, as plainTheme() sets no metrics at all.
  EXPECT_NE(ruleOf(css, "button.qh-button.qh-filled").find("border-radius: 20px;"), std::string::npos);
  EXPECT_NE(ruleOf(css, "button.qh-chip").find("border: 1px solid " + cssColor(0xFF79747E) + "; border-radius: 8px;"),
            std::string::npos);
  EXPECT_NE(ruleOf(css, ".qh-dialog").find("border-radius: 28px;"), std::string::npos);
  // Looks the theme does not describe get no rules at all.
  EXPECT_EQ(ruleOf(css, "separator.qh-divider").find("margin"), std::string::npos);
  // Here the rule itself has to be missing. The rfind() from position 0 matches at the very start
  // alone, so it returns 0 just when ruleOf() gave its marker.
  for (const char* absent :
       {".qh-tab-bar", "calendar", ".qh-time-picker", "scrollbar slider", "switch slider", "check",
        ".qh-menu.qh-dropdown-menu", ".qh-dialog-content, .qh-dialog-content label, label.qh-dialog-content",
        ".qh-list-tile label.qh-glyph", "scale slider:hover, scale slider:active"})
    EXPECT_EQ(ruleOf(css, absent).rfind("<no rule", 0), 0u) << absent;
  EXPECT_EQ(parseErrors(css), "");
  // The dark variant is only run through GTK's parser; none of its looks are compared.
  ThemeData dark = plainTheme();
  dark.dark = true;
  EXPECT_EQ(parseErrors(themeCss(dark)), "");
}

// A theme that describes only the general menu look gives it to the pop-up
// menus, its shadow colour with its elevation.
TEST(ThemeCss, PopUpMenusFallBackToTheGeneralMenuLook) {
  ThemeData t = plainTheme();
  t.colors["menu.background"] = Color(0xFFFFFCF8);
  t.colors["menu.shadow"] = Color(0x1F2A2218);
  t.metrics["menu.radius"] = 12;
  // Half the elevation is expected as the offset and twice the elevation as the blur: 6 gives "0
  // 3px 12px", just as 4 gives "0 2px 8px" in the full set of looks.
  t.metrics["menu.elevation"] = 6;
  const std::string menu = ruleOf(themeCss(t), ".qh-menu");
  EXPECT_NE(menu.find("background-color: " + cssColor(0xFFFFFCF8)), std::string::npos) << menu;
  EXPECT_NE(menu.find("border-radius: 12px;"), std::string::npos) << menu;
  EXPECT_NE(menu.find("box-shadow: 0 3px 12px " + cssColor(0x1F2A2218)), std::string::npos) << menu;
}

// The menu a drop-down opens carries the class of the drop-down look, and
// GTK draws that look on it (a red border here); a menu button's menu keeps
// the menu look.
TEST(ThemeCss, OnlyADropDownsMenuTakesTheDropDownLook) {
  using namespace engine;
  auto theme = std::make_shared<ThemeData>(plainTheme());
  // White for the ordinary menu keeps its top edge clearly apart from the red border that the
  // pixel check looks for.
  theme->colors["popupMenu.background"] = Color(0xFFFFFFFF);
  theme->colors["dropdown.border"] = Color(0xFFFF0000);
  // With 2 px, the topmost row of the menu, where the pixel is read, lies inside the border.
  theme->metrics["dropdown.border.width"] = 2;
  struct Case {
    const char* name;
    Node control;
    bool dropdown;
  } cases[] = {
      {"drop-down",
       Dropdown({.items = {{.label = "Layers"}, {.label = "Broilers"}}, .selected = 0, .onChanged = [](int) {}}), true},
      {"menu button", MenuButton({.items = {{.label = "Edit"}}, .onSelected = [](int) {}, .icon = "more_vert"}), false},
  };
  for (auto& c : cases) {
    // A new window for each case, so a menu left open by the first cannot be found in the second.
    gtk_tests::Window w(400, 400);
    w.mount(Theme(theme, Center(c.control)));
    w.settle();
    // Takes the button found first, which is enough because the mounted tree holds nothing but the
    // one control.
    GtkWidget* button = gtk_tests::findWidget(w.window(), [](GtkWidget* x) { return GTK_IS_BUTTON(x); });
    ASSERT_TRUE(button) << c.name;
    gtk_button_clicked(GTK_BUTTON(button));
    // The menu is built in answer to the click, so the window has to settle again before the
    // search and the screenshot.
    w.settle();
    // The search starts at the test window, so it relies on the menu being part of that window's
    // widget tree.
    GtkWidget* menu = gtk_tests::findWidget(w.window(), [](GtkWidget* x) {
      return gtk_style_context_has_class(gtk_widget_get_style_context(x), "qh-menu");
    });
    ASSERT_TRUE(menu) << c.name << ": no menu opened";
    // GTK returns an int-based gboolean; the != 0 makes it a bool that compares with the flag.
    EXPECT_EQ(gtk_style_context_has_class(gtk_widget_get_style_context(menu), "qh-dropdown-menu") != 0, c.dropdown)
        << c.name;
    // Each case writes a file of its own, so the second picture does not replace the first.
    const std::string path =
        gtk_tests::scratchPath(std::string("menu_") + (c.dropdown ? "dropdown" : "button") + ".png");
    ASSERT_TRUE(w.screenshot(path));
    GdkPixbuf* shot = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
    ASSERT_TRUE(shot);
    int x = 0, y = 0;
    // Takes the middle of the menu's top edge, away from the rounded corners, and converts it to
    // window coordinates. They serve as pixel positions below, so the picture must have one pixel
    // for each GTK unit.
    ASSERT_TRUE(
        gtk_widget_translate_coordinates(menu, w.window(), gtk_widget_get_allocated_width(menu) / 2, 0, &x, &y));
    // Rows may be padded at their end, so the offset has to use the row stride and not width times
    // channels. Red, green and blue come first with or without an alpha channel.
    const guchar* px =
        gdk_pixbuf_read_pixels(shot) + y * gdk_pixbuf_get_rowstride(shot) + x * gdk_pixbuf_get_n_channels(shot);
    // The limits leave room for a little blending. Pure red passes, while white fails on green and
    // blue.
    const bool red = px[0] > 0xE0 && px[1] < 0x30 && px[2] < 0x30;
    EXPECT_EQ(red, c.dropdown) << c.name << ": top edge " << int(px[0]) << "," << int(px[1]) << "," << int(px[2]);
    // px points into the picture's own memory, so the picture is released only after the last use
    // of px in the message above.
    g_object_unref(shot);
  }
}

// An app bar's icon buttons take the theme's app-bar icon size, and a bar
// that asks for no elevation the theme's; a bar's own elevation wins.
TEST(ThemeCss, AppBarTakesItsIconSizeAndElevationFromTheTheme) {
  using namespace engine;
  using engine::gtk::is_layout_widget;
  using engine::gtk::layout_widget_spec;
  auto theme = std::make_shared<ThemeData>(plainTheme());
  theme->metrics["appBar.icon.size"] = 22;
  theme->metrics["appBar.elevation"] = 3;
  // The blur is expected at twice the elevation in force. A bar that passes 0 gets the theme's 3
  // and so a blur of 6; one that passes 5 keeps it and gets 10.
  struct Case {
    double propsElevation, shadowBlur;
  } cases[] = {{0, 6}, {5, 10}};
  for (const Case& c : cases) {
    gtk_tests::Window w(400, 200);
    w.mount(Theme(theme, AppBar({.titleText = "Flocks",
                                 .actions = {IconButton({.onPressed = [] {}, .icon = "search", .tooltip = "Search"})},
                                 .elevation = c.propsElevation})));
    w.settle();
    GtkWidget* glyph = gtk_tests::findWidget(w.window(), [](GtkWidget* g) {
      return gtk_style_context_has_class(gtk_widget_get_style_context(g), "qh-glyph");
    });
    ASSERT_TRUE(glyph);
    int width = 0, height = 0;
    // Reads the size the glyph was told to have, not the one it was allocated, which the bar's
    // layout could stretch. GTK reports -1 where none was set, so a glyph without a size fails the
    // check.
    gtk_widget_get_size_request(glyph, &width, &height);
    EXPECT_EQ(height, 22);
    // The bar is the coloured box that casts the shadow.
    GtkWidget* bar = gtk_tests::findWidget(w.window(), [](GtkWidget* g) {
      // The order matters: is_layout_widget() goes first, so that the spec is read just from
      // widgets that have one. The last condition makes a bar without a shadow end in the
      // assertion below.
      return is_layout_widget(g) && layout_widget_spec(g).color.has_value() && !layout_widget_spec(g).shadows.empty();
    });
    ASSERT_TRUE(bar) << "no shadow under the bar for elevation " << c.propsElevation;
    EXPECT_EQ(layout_widget_spec(bar).shadows[0].blur, c.shadowBlur);
  }
}

// The looks reach the widgets: a dialog's content takes the dialog's content
// style, a list tile's icon the tile's icon colour and its text the text colour.
TEST(ThemeCss, DialogContentAndListTileIconsTakeTheirLooks) {
  using namespace engine;
  auto theme = std::make_shared<ThemeData>(plainTheme());
  // An unusual size and colour, so a match can hardly come from a default. The tile's icon and
  // text also get different colours, to be told apart below.
  theme->textStyles["dialog.content"] = TextStyle{.fontSize = 17, .color = Color(0xFF102030)};
  theme->colors["listTile.icon"] = Color(0xFF6B635A);
  theme->colors["listTile.text"] = Color(0xFF1C1814);
  gtk_tests::Window w(500, 500);
  w.mount(Theme(theme, Column({Dialog({.title = Text("Title"), .content = Text("Body")}),
                               ListTile({.leading = Icon("egg"), .title = Text("Tile")})})));
  w.settle();
  // Turns a widget's text colour into the same spelling as the expected one. GTK stores channels
  // as fractions, so 0x6B is 107 / 255; rounding brings back 107 where cutting off could give 106.
  // Alpha is set to full, so the check says nothing about translucency.
  const auto colorOf = [](GtkWidget* widget) {
    GdkRGBA c;
    gtk_style_context_get_color(gtk_widget_get_style_context(widget), gtk_widget_get_state_flags(widget), &c);
    const auto channel = [](double v) { return std::uint32_t(std::lround(v * 255)); };
    return cssColor(Color(0xFF000000u | channel(c.red) << 16 | channel(c.green) << 8 | channel(c.blue)));
  };
  GtkWidget* body = gtk_tests::findLabel(w.window(), "Body");
  // Stops here if the label is missing, because the style calls below need a real widget.
  ASSERT_TRUE(body);
  double size = 0;
  // The list of properties ends with a null pointer, and GTK writes the font size as a double, so
  // the variable has to be one.
  gtk_style_context_get(gtk_widget_get_style_context(body), gtk_widget_get_state_flags(body), "font-size", &size,
                        nullptr);
  EXPECT_NEAR(size, 17, 0.01);
  EXPECT_EQ(colorOf(body), cssColor(0xFF102030));
  GtkWidget* tile = gtk_tests::findWidget(w.window(), [](GtkWidget* g) {
    return gtk_style_context_has_class(gtk_widget_get_style_context(g), "qh-list-tile");
  });
  ASSERT_TRUE(tile);
  // Searches inside the tile rather than the window, so that a glyph elsewhere cannot be taken for
  // the tile's icon.
  GtkWidget* glyph = gtk_tests::findWidget(
      tile, [](GtkWidget* g) { return gtk_style_context_has_class(gtk_widget_get_style_context(g), "qh-glyph"); });
  ASSERT_TRUE(glyph);
  EXPECT_EQ(colorOf(glyph), cssColor(0xFF6B635A));
  EXPECT_EQ(colorOf(gtk_tests::findLabel(tile, "Tile")), cssColor(0xFF1C1814));
}

// A field in a dialog keeps its own text looks: its error in the theme's
// error colour and its helper in the small body style, not in the dialog
// content's colour and size.
TEST(ThemeCss, AFieldInADialogShowsItsErrorInTheErrorColour) {
  using namespace engine;
  auto theme = std::make_shared<ThemeData>(plainTheme());
  theme->colors["error"] = Color(0xFFC62828);
  // These are the values the field's texts must not inherit. The small body style sets 12 px
  // against the 17 here, so the size alone shows which style a label took. It sets no colour,
  // which is why the helper's colour is checked just for being different.
  theme->textStyles["dialog.content"] = TextStyle{.fontSize = 17, .color = Color(0xFF102030)};
  theme->textStyles["bodySmall"] = TextStyle{.fontSize = 12};
  gtk_tests::Window w(500, 500);
  w.mount(Theme(theme, Dialog({.title = Text("New record"),
                               .content = Column({TextField({.label = "Name", .errorText = "Enter a name"}),
                                                  TextField({.label = "Note", .helper = "Optional"})})})));
  w.settle();
  for (const char* text : {"Enter a name", "Optional"}) {
    GtkWidget* label = gtk_tests::findLabel(w.window(), text);
    ASSERT_TRUE(label) << text;
    GtkStyleContext* style = gtk_widget_get_style_context(label);
    GdkRGBA c;
    gtk_style_context_get_color(style, gtk_widget_get_state_flags(label), &c);
    const auto channel = [](double v) { return std::uint32_t(std::lround(v * 255)); };
    // Packs the rounded channels with full alpha, so that both sides of the comparisons go through
    // cssColor().
    const Color shown(0xFF000000u | channel(c.red) << 16 | channel(c.green) << 8 | channel(c.blue));
    EXPECT_NE(cssColor(shown), cssColor(0xFF102030)) << text;
    // Only the error text has an exact colour to match. The conversion to std::string makes this
    // compare characters, where two char pointers would compare addresses.
    if (std::string(text) == "Enter a name") {
      EXPECT_EQ(cssColor(shown), cssColor(0xFFC62828));
    }
    double size = 0;
    gtk_style_context_get(style, gtk_widget_get_state_flags(label), "font-size", &size, nullptr);
    EXPECT_NEAR(size, 12, 0.01) << text;
  }
}

// Buttons side by side stand equally tall: a tonal button takes the filled
// look's insets, radius and label font; the other looks have equal ones of
// their own (the outlined one with its 1.5-px border, as the app's theme).
TEST(ThemeCss, FilledTonalOutlinedAndElevatedButtonsOfOneLookStandEquallyTall) {
  using namespace engine;
  ThemeData looks = plainTheme();
  // No keys are set for a tonal kind, so in this theme the tonal button can match the others only
  // by borrowing the filled look.
  for (const char* kind : {"button.filled", "button.outlined", "button.elevated"}) {
    looks.metrics[std::string(kind) + ".radius"] = 12;
    looks.metrics[std::string(kind) + ".padding.h"] = 28;
    looks.metrics[std::string(kind) + ".padding.v"] = 16;
    looks.textStyles[std::string(kind) + ".text"] = TextStyle{.fontSize = 16, .fontWeight = 600};
  }
  looks.colors["button.outlined.border"] = Color(0xFFD9D0C4);
  // A border counts towards a widget's height in GTK, and of the four kinds only the outlined one
  // is given a border here, which makes it the likeliest to stand apart.
  looks.metrics["button.outlined.border.width"] = 1.5;
  // Runs once with the renderer's own look and once with the theme's, since the heights could
  // agree in one and differ in the other.
  for (const ThemeData& theme : {plainTheme(), looks}) {
    gtk_tests::Window w(800, 200);
    // The row aligns its children to the start so that each button keeps the height it asks for.
    // Stretched to the height of the row, they would agree whatever their looks.
    w.mount(Theme(
        std::make_shared<ThemeData>(theme),
        Row({.crossAxis = CrossAxisAlignment::Start},
            {FilledButton({.onPressed = [] {}, .label = "Filled"}), TonalButton({.onPressed = [] {}, .label = "Tonal"}),
             OutlinedButton({.onPressed = [] {}, .label = "Outlined"}),
             ElevatedButton({.onPressed = [] {}, .label = "Elevated"})})));
    w.settle();
    GtkWidget* filled = gtk_tests::findPushButton(w.window(), "Filled");
    ASSERT_TRUE(filled);
    const int height = gtk_widget_get_allocated_height(filled);
    // A floor for both themes; without it, four buttons that are equally flat would pass.
    EXPECT_GE(height, 40);
    // The filled button is the yardstick, so a failure names the button that differs from it.
    for (const char* other : {"Tonal", "Outlined", "Elevated"}) {
      GtkWidget* button = gtk_tests::findPushButton(w.window(), other);
      ASSERT_TRUE(button) << other;
      EXPECT_EQ(gtk_widget_get_allocated_height(button), height) << other;
    }
  }
}

}  // namespace
