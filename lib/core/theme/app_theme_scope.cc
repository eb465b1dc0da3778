/*
 * Flattens a ThemeDescription into the string-keyed colours, metrics and text styles of
 * engine::ThemeData, and puts a subtree under both forms of the theme. toEngineTheme writes the
 * colour roles, page colours and base text styles first, then passes the same object to
 * exportLooks, which walks the component looks with a LookWriter and a few helpers for shapes that
 * several components share. An empty optional leaves its key out, while a plain value is written
 * even when it is zero. themed joins the two forms by nesting the converted theme inside an
 * AppThemeScope.
 */
#include "core/theme/app_theme_scope.h"

#include <string>

namespace hub::theme {
namespace {

// Writes the component looks under the engine's theme keys (docs/engine-ui.md,
// "Theme keys"): colours, metrics and text styles named "<component>.<part>",
// a border as a colour plus "<key>.width", an inset as "<key>.padding.h" and
// "<key>.padding.v". An absent look writes nothing, so the renderer keeps its
// own default.
class LookWriter {
 public:
  // Holds a reference only, so the ThemeData must outlive the writer; exportLooks keeps its writer
  // on the stack for the length of one call.
  explicit LookWriter(engine::ThemeData& d) : d_(d) {}
  // Colours, metrics and text styles live in separate containers, so one key can name both a
  // colour and a text style, as "popupMenu.text" does. Within one container a second write to a
  // key replaces the first.
  void color(const std::string& key, engine::Color c) { d_.colors[key] = c; }
  // Overload resolution picks this form for optional fields and the plain one otherwise, so export
  // calls read the same whether or not a value may be absent.
  void color(const std::string& key, const std::optional<engine::Color>& c) {
    if (c) color(key, *c);
  }
  void metric(const std::string& key, double v) { d_.metrics[key] = v; }
  void metric(const std::string& key, const std::optional<double>& v) {
    if (v) metric(key, *v);
  }
  // Metrics hold numbers, so a switch is stored as 1 or 0. False is written as 0 rather than left
  // out, because a missing key would hand the choice to the renderer's default.
  void flag(const std::string& key, bool on) { metric(key, on ? 1 : 0); }
  void text(const std::string& key, const engine::TextStyle& s) { d_.textStyles[key] = s; }
  void text(const std::string& key, const std::optional<engine::TextStyle>& s) {
    if (s) text(key, *s);
  }
  // One side becomes two entries: "input.border" in the colours and "input.border.width" in the
  // metrics.
  void border(const std::string& key, const engine::BorderSide& b) {
    color(key, b.color);
    metric(key + ".width", b.width);
  }
  // An empty side writes neither entry, so the renderer never sees a width without its colour.
  void border(const std::string& key, const std::optional<engine::BorderSide>& b) {
    if (b) border(key, *b);
  }
  // Only left and top are read, which presumes symmetric insets: left 16 and top 10 give h = 16
  // and v = 10, and a differing right or bottom would not reach the engine.
  void padding(const std::string& key, const engine::EdgeInsets& e) {
    metric(key + ".padding.h", e.left);
    metric(key + ".padding.v", e.top);
  }

 private:
  engine::ThemeData& d_;
};

// The prefix k selects the button kind: "button.filled" gives "button.filled.background", and the
// text button's label style lands under "button.text.text". Elevation is the one plain field, so a
// look left at its defaults still writes an elevation of 0 and nothing else.
void exportButton(LookWriter& w, const std::string& k, const ButtonLook& b) {
  w.color(k + ".background", b.background);
  w.color(k + ".foreground", b.foreground);
  w.border(k + ".border", b.border);
  w.metric(k + ".radius", b.radius);
  // Icon and floating buttons carry zero insets: their size is the toolkit's.
  if (b.padding && (b.padding->left > 0 || b.padding->top > 0)) w.padding(k, *b.padding);
  w.text(k + ".text", b.text);
  w.color(k + ".shadow", b.shadowColor);
  w.color(k + ".hover", b.hoverOverlay);
  w.metric(k + ".elevation", b.elevation);
}

// Serves both the bar and the rail. Height is the only optional field, so a look without one omits
// that key and still writes the others.
void exportNavigation(LookWriter& w, const std::string& k, const NavigationLook& n) {
  w.metric(k + ".height", n.height);
  w.color(k + ".background", n.background);
  w.color(k + ".indicator", n.indicator);
  w.text(k + ".selectedLabel", n.selectedLabel);
  w.text(k + ".unselectedLabel", n.unselectedLabel);
  w.color(k + ".selectedIcon", n.selectedIcon);
  w.color(k + ".unselectedIcon", n.unselectedIcon);
  w.metric(k + ".selectedIcon.size", n.selectedIconSize);
  w.metric(k + ".unselectedIcon.size", n.unselectedIconSize);
}

// Dialogs and bottom sheets differ only in prefix here. The radius goes out as a single number
// with nothing to say which corners it rounds; that depends on the component reading it.
void exportSheet(LookWriter& w, const std::string& k, const SheetLook& s) {
  w.color(k + ".background", s.background);
  w.metric(k + ".radius", s.radius);
  w.metric(k + ".elevation", s.elevation);
  w.color(k + ".shadow", s.shadow);
  w.color(k + ".dragHandle", s.dragHandle);
  w.text(k + ".title", s.title);
  w.text(k + ".content", s.content);
}

// Apart from the text styles, which come from the theme's own text theme, the values are plain
// fields of the light-only looks, so each key below is written whenever this runs.
void exportLightOnly(LookWriter& w, const LightOnlyLooks& o, const TextTheme& tt) {
  w.color("switch.thumbOn", o.switchThumbOn);
  w.color("switch.thumbOff", o.switchThumbOff);
  w.color("switch.trackOn", o.switchTrackOn);
  w.color("switch.trackOff", o.switchTrackOff);
  w.color("checkbox.fill", o.checkboxFill);
  w.color("checkbox.tick", o.checkboxTick);
  // The looks keep this colour and width as separate fields; building a side from them yields the
  // same key pair as the other borders.
  w.border("checkbox.border", engine::BorderSide{o.checkboxBorder, o.checkboxBorderWidth});
  w.metric("checkbox.radius", o.checkboxRadius);
  w.color("radio.selected", o.radioSelected);
  w.color("radio.unselected", o.radioUnselected);
  w.color("progress.color", o.progress);
  w.color("progress.track", o.progressTrack);
  w.color("badge.background", o.badgeBackground);
  w.color("badge.text", o.badgeText);
  w.color("banner.background", o.banner);
  w.text("banner.text", tt.bodyMedium);
  w.color("segment.selectedBackground", o.segmentSelected);
  w.color("segment.selectedText", o.segmentSelectedText);
  w.color("segment.background", o.segment);
  w.color("segment.text", o.segmentText);
  w.color("segment.border", o.segmentBorder);
  w.color("slider.active", o.sliderActive);
  // The thumb has no field of its own and follows the active track's colour.
  w.color("slider.thumb", o.sliderActive);
  w.color("slider.inactive", o.sliderInactive);
  w.color("slider.overlay", o.sliderOverlay);
  w.color("datePicker.background", o.datePickerBackground);
  w.color("datePicker.header", o.datePickerHeader);
  w.color("datePicker.headerText", o.datePickerHeaderText);
  // The selected day reuses the header's colour pair, so changing the header changes both places.
  w.color("datePicker.selectedDay", o.datePickerHeader);
  w.color("datePicker.selectedDayText", o.datePickerHeaderText);
  w.color("datePicker.dayText", o.dayText);
  w.color("timePicker.background", o.timePickerBackground);
  w.color("timePicker.hand", o.timePickerHand);
  w.color("timePicker.entryIcon", o.timePickerEntryIcon);
  w.color("timePicker.field", o.timePickerField);
  w.color("dropdown.background", o.dropdownBackground);
  // The looks hold just a colour for this border, so its width is fixed at 1 here, as it is for
  // the search bar.
  w.border("dropdown.border", engine::BorderSide{o.dropdownBorder, 1});
  w.metric("dropdown.radius", o.dropdownRadius);
  w.metric("dropdown.elevation", o.dropdownElevation);
  w.color("searchBar.background", o.searchBar);
  w.border("searchBar.border", engine::BorderSide{o.searchBarBorder, 1});
  w.color("searchBar.text", o.searchText);
  w.color("searchBar.hint", o.searchHint);
  w.color("searchView.background", o.searchView);
  w.color("searchView.hint", o.searchHint);
  w.metric("scrollbar.thickness", o.scrollbarThickness);
  w.metric("scrollbar.radius", o.scrollbarRadius);
  w.color("scrollbar.thumb", o.scrollbarThumb);
  w.metric("dataTable.radius", o.dataTableRadius);
  w.color("dataTable.heading", o.dataTableHeading);
  // Shares its key with the colour written just before; the two do not clash because styles are
  // stored apart from colours.
  w.text("dataTable.heading", tt.labelLarge);
  w.text("dataTable.cell", tt.bodyMedium);
  w.color("menu.background", o.menu);
  w.color("menu.shadow", o.menuShadow);
  w.metric("menu.radius", o.menuRadius);
  w.metric("menu.elevation", o.menuElevation);
  w.color("drawer.background", o.drawer);
  w.metric("drawer.elevation", o.drawerElevation);
  w.color("tooltip.background", o.tooltip);
  w.color("tooltip.text", o.tooltipText);
  w.metric("tooltip.radius", o.tooltipRadius);
  w.metric("tooltip.text.size", o.tooltipTextSize);
  w.color("popupMenu.background", o.popupMenu);
  w.color("popupMenu.shadow", o.popupMenuShadow);
  w.color("popupMenu.text", o.popupMenuText);
  w.text("popupMenu.text", tt.bodyMedium);
  w.metric("popupMenu.radius", o.popupMenuRadius);
  w.metric("popupMenu.elevation", o.popupMenuElevation);
  w.color("expansionTile.icon", o.expansionIcon);
  w.color("expansionTile.iconCollapsed", o.expansionIconCollapsed);
  w.color("expansionTile.text", o.expansionText);
}

// Expects the page colours to be written by the caller, and adds only component keys to what is
// already there.
void exportLooks(engine::ThemeData& d, const ThemeDescription& t) {
  LookWriter w(d);
  const ComponentLooks& l = t.looks;
  w.color("appBar.background", l.appBar.background);
  w.color("appBar.foreground", l.appBar.foreground);
  w.color("appBar.icon", l.appBar.iconColor);
  w.metric("appBar.icon.size", l.appBar.iconSize);
  w.metric("appBar.elevation", l.appBar.elevation);
  w.metric("appBar.scrolledUnderElevation", l.appBar.scrolledUnderElevation);
  w.flag("appBar.centerTitle", l.appBar.centerTitle);
  w.text("appBar.title", l.appBar.title);

  // "card" and "divider" themselves are the page colours written above.
  d.metrics["radius.card"] = l.card.radius;
  w.border("card.border", l.card.border);
  w.flag("card.clip", l.card.clip);

  const InputLook& in = l.input;
  w.color("input.fill", in.fill);
  w.padding("input", in.contentPadding);
  w.metric("input.radius", in.radius);
  w.border("input.border", in.border);
  w.border("input.enabledBorder", in.enabledBorder);
  w.border("input.focusedBorder", in.focusedBorder);
  w.border("input.errorBorder", in.errorBorder);
  w.border("input.focusedErrorBorder", in.focusedErrorBorder);
  w.text("input.label", in.label);
  w.text("input.floatingLabel", in.floatingLabel);
  w.text("input.hint", in.hint);

  exportButton(w, "button.elevated", l.elevatedButton);
  exportButton(w, "button.filled", l.filledButton);
  exportButton(w, "button.outlined", l.outlinedButton);
  exportButton(w, "button.text", l.textButton);
  exportButton(w, "button.icon", l.iconButton);
  exportButton(w, "button.floating", l.floatingButton);

  exportNavigation(w, "navigationBar", l.navigationBar);
  exportNavigation(w, "navigationRail", l.navigationRail);

  w.color("chip.background", l.chip.background);
  w.color("chip.selected", l.chip.selected);
  // A chip look without a border side is a borderless pill.
  w.border("chip.border", l.chip.border.value_or(engine::BorderSide{engine::colors::transparent, 0}));
  w.metric("chip.radius", l.chip.radius);
  w.text("chip.label", l.chip.label);
  // Written without the zero check that exportButton makes, so zero chip insets do reach the
  // engine as 0.
  w.padding("chip", l.chip.padding);

  exportSheet(w, "dialog", l.dialog);
  exportSheet(w, "sheet", l.bottomSheet);

  w.color("snackBar.background", l.snackBar.background);
  w.text("snackBar.text", l.snackBar.text);
  w.color("snackBar.action", l.snackBar.action);
  w.metric("snackBar.radius", l.snackBar.radius);
  w.flag("snackBar.floating", l.snackBar.floating);

  w.color("tabBar.indicator", l.tabBar.indicator);
  w.border("tabBar.divider", l.tabBar.divider);
  w.color("tabBar.selected", l.tabBar.selected);
  w.color("tabBar.unselected", l.tabBar.unselected);
  w.text("tabBar.selectedLabel", l.tabBar.selectedLabel);
  w.text("tabBar.unselectedLabel", l.tabBar.unselectedLabel);
  w.color("tabBar.pressed", l.tabBar.pressedOverlay);

  w.metric("listTile.radius", l.listTile.radius);
  w.metric("listTile.inset", l.listTile.horizontalInset);
  w.color("listTile.icon", l.listTile.icon);
  w.color("listTile.text", l.listTile.text);
  w.color("listTile.selected", l.listTile.selectedTile);

  w.metric("divider.thickness", l.divider.thickness);
  w.metric("divider.space", l.divider.space);

  // Without light-only looks none of these keys exist, and the renderer's defaults apply to the
  // whole group.
  if (l.lightOnly) exportLightOnly(w, *l.lightOnly, t.textTheme);
}

}  // namespace

std::shared_ptr<const engine::ThemeData> toEngineTheme(const ThemeDescription& t) {
  auto d = std::make_shared<engine::ThemeData>();
  d->dark = t.isDark();
  const ColorScheme& s = t.colorScheme;
// The # operator turns the role's name into its key, so the primary role is stored as
// colors["primary"]. Renaming a role therefore renames the key that the engine looks up.
#define QH_EXPORT_ROLE(name) d->colors[#name] = s.name;
  QH_COLOR_ROLES(QH_EXPORT_ROLE)
#undef QH_EXPORT_ROLE
  d->colors["scaffold"] = t.scaffoldBackground;
  d->colors["canvas"] = t.canvas;
  d->colors["divider"] = t.divider;
  d->colors["card"] = t.cardColor;
  // Icon colours and the icon size are optional; when one is empty its key stays absent instead of
  // holding a made-up value.
  if (t.iconTheme.color) d->colors["icon"] = *t.iconTheme.color;
  if (t.primaryIconTheme.color) d->colors["primaryIcon"] = *t.primaryIconTheme.color;
  if (t.iconTheme.size) d->metrics["icon.size"] = *t.iconTheme.size;
  const TextTheme& x = t.textTheme;
  // This assignment replaces the whole container, so any text style stored earlier would be lost.
  d->textStyles = {
      {"displayLarge", x.displayLarge},   {"displayMedium", x.displayMedium},   {"displaySmall", x.displaySmall},
      {"headlineLarge", x.headlineLarge}, {"headlineMedium", x.headlineMedium}, {"headlineSmall", x.headlineSmall},
      {"titleLarge", x.titleLarge},       {"titleMedium", x.titleMedium},       {"titleSmall", x.titleSmall},
      {"bodyLarge", x.bodyLarge},         {"bodyMedium", x.bodyMedium},         {"bodySmall", x.bodySmall},
      {"labelLarge", x.labelLarge},       {"labelMedium", x.labelMedium},       {"labelSmall", x.labelSmall},
  };
  // Has to follow the assignment above, or the component styles such as "appBar.title" would be
  // wiped out.
  exportLooks(*d, t);
  return d;
}

// The theme must not be null, since it is dereferenced at once. Pass the same pointer while the
// theme is unchanged: AppThemeScope compares pointers, not contents, to decide whether dependents
// are notified.
engine::Node themed(std::shared_ptr<const ThemeDescription> theme, engine::Node child) {
  // Converted before the pointer is moved into the scope below; after that move, theme would be
  // empty.
  auto engineTheme = toEngineTheme(*theme);
  return AppThemeScope(std::move(theme), engine::Theme(std::move(engineTheme), std::move(child)));
}

}  // namespace hub::theme
