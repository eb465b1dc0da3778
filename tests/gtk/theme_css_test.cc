// The style sheet made from the engine theme: the theme keys of the
// component looks become rules of the renderer's classes, and a theme without
// them keeps the renderer's own look.

#include "engine/gtk/theme_css.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>

namespace {

using engine::Color;
using engine::ThemeData;
using engine::gtk::cssColor;
using engine::gtk::themeCss;

// The bodies of the rules whose selector list is exactly `selector`, in order.
std::string ruleOf(const std::string& css, const std::string& selector) {
  const std::string text = "\n" + css, head = "\n" + selector + " {";
  std::string bodies;
  for (size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) {
    size_t open = at + head.size();
    bodies += text.substr(open, text.find('}', open) - open);
  }
  return bodies.empty() ? "<no rule for " + selector + ">" : bodies;
}

// GTK's own parser accepts the whole sheet.
std::string parseErrors(const std::string& css) {
  GtkCssProvider* provider = gtk_css_provider_new();
  std::string errors;
  g_signal_connect(provider, "parsing-error",
                   G_CALLBACK(+[](GtkCssProvider*, GtkCssSection* section, GError* error, gpointer out) {
                     *static_cast<std::string*>(out) += "line " + std::to_string(gtk_css_section_get_start_line(section) + 1) +
                                                        ": " + error->message + "\n";
                   }),
                   &errors);
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  g_object_unref(provider);
  return errors;
}

ThemeData plainTheme() {
  ThemeData t;
  t.colors["primary"] = Color(0xFF6750A4);
  t.colors["outline"] = Color(0xFF79747E);
  return t;
}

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
  t.textStyles["input.floatingLabel"] = engine::TextStyle{.fontSize = 12, .fontWeight = 600, .color = Color(0xFFE06800)};
  t.colors["button.filled.background"] = Color(0xFFFF7A00);
  t.colors["button.filled.foreground"] = Color(0xFFFFFFFF);
  t.metrics["button.filled.radius"] = 12;
  t.metrics["button.filled.padding.h"] = 28;
  t.metrics["button.filled.padding.v"] = 16;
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
  t.textStyles["appBar.title"] = engine::TextStyle{.fontSize = 18, .fontWeight = 700, .color = Color(0xFFFFFFFF)};
  t.colors["tabBar.divider"] = Color(0x0FFFFFFF);
  t.metrics["tabBar.divider.width"] = 1;
  t.colors["tabBar.selected"] = Color(0xFFE06800);
  t.colors["navigationBar.background"] = Color(0xFF1A1A2E);
  t.colors["navigationBar.indicator"] = Color(0x32FF7A00);
  t.colors["dialog.background"] = Color(0xFF1E1E3A);
  t.metrics["dialog.radius"] = 16;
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
  return t;
}

TEST(ThemeCss, ComponentLookKeysBecomeRulesOfTheRenderersClasses) {
  const std::string css = themeCss(themedLooks());
  struct Expect {
    const char* selector;
    std::string part;
  } expects[] = {
      {"entry.qh-field, textview.qh-field, .qh-field-frame", "background-color: " + cssColor(0xFFFFFFFF)},
      {"entry.qh-field, textview.qh-field, .qh-field-frame", "border: 1px solid " + cssColor(0xFFEBE4DA)},
      {"entry.qh-field, textview.qh-field, .qh-field-frame", "border-radius: 12px; padding: 16px 16px;"},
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
  };
  for (const auto& e : expects) {
    std::string rule = ruleOf(css, e.selector);
    EXPECT_NE(rule.find(e.part), std::string::npos) << e.selector << " {" << rule << "} lacks: " << e.part;
  }
  EXPECT_EQ(parseErrors(css), "");
}

TEST(ThemeCss, WithoutTheKeysTheRendererKeepsItsOwnLook) {
  const std::string css = themeCss(plainTheme());
  // The underlined field, the 20-px buttons, 8-px chips and 28-px dialogs.
  EXPECT_NE(ruleOf(css, "entry.qh-field, textview.qh-field, .qh-field-frame").find("border-bottom: 1px solid " + cssColor(0xFF79747E)),
            std::string::npos);
  EXPECT_NE(ruleOf(css, "button.qh-button.qh-filled").find("background-color: " + cssColor(0xFF6750A4)), std::string::npos);
  EXPECT_NE(ruleOf(css, "button.qh-button.qh-filled").find("border-radius: 20px;"), std::string::npos);
  EXPECT_NE(ruleOf(css, "button.qh-chip").find("border: 1px solid " + cssColor(0xFF79747E) + "; border-radius: 8px;"),
            std::string::npos);
  EXPECT_NE(ruleOf(css, ".qh-dialog").find("border-radius: 28px;"), std::string::npos);
  // Looks the theme does not describe get no rules at all.
  for (const char* absent : {".qh-tab-bar", "calendar", ".qh-time-picker", "scrollbar slider", "switch slider", "check"})
    EXPECT_EQ(ruleOf(css, absent).rfind("<no rule", 0), 0u) << absent;
  EXPECT_EQ(parseErrors(css), "");
  ThemeData dark = plainTheme();
  dark.dark = true;
  EXPECT_EQ(parseErrors(themeCss(dark)), "");
}

}  // namespace
