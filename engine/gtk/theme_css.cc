/*
 * Turns a ThemeData into the text of one GTK style sheet. themeCss resolves the general colour
 * roles to CSS text first, then appends rules widget by widget, using those roles as fallbacks
 * wherever the theme has no more specific key. Lookups go through Keys, which keeps no state
 * beyond a reference to the theme, and the small helpers return pieces of CSS that are joined by
 * plain concatenation. The order of the pieces is part of the result: between selectors of equal
 * weight the later rule wins, so moving a block can change what is shown.
 */
#include "engine/gtk/theme_css.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine::gtk {

// Red, green and blue are written as whole numbers and opacity with three decimals: 103, 80, 164
// at opacity 1 gives "rgba(103,80,164,1.000)".
std::string cssColor(Color c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "rgba(%d,%d,%d,%.3f)", c.red(), c.green(), c.blue(), c.opacity());
  return buf;
}

namespace {

std::string px(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%gpx", std::round(v * 100) / 100);
  return buf;
}

// Reads the theme keys (docs/engine-ui.md, "Theme keys") with the renderer's
// own values as fallbacks, so that a theme without them looks as it always did.
struct Keys {
  // Held by reference, so a Keys must not outlive the theme it reads.
  const ThemeData& t;
  // For the general roles: the fallback is a Color and goes through cssColor like the theme's own
  // value.
  std::string operator()(const char* role, Color fallback) const { return cssColor(t.color(role, fallback)); }
  // For the keys of a single look: the fallback is finished CSS text, so it can be a role resolved
  // earlier or a word such as "transparent", and is returned unchanged.
  std::string color(const std::string& key, const std::string& fallback) const {
    return t.hasColor(key) ? cssColor(t.color(key)) : fallback;
  }
  // Colours, metrics and text styles are separate tables, and one name can stand in more than one
  // of them: "popupMenu.text" is read both as a colour and as a text style. Test with the function
  // that matches the read that follows.
  bool has(const std::string& key) const { return t.hasColor(key); }
  bool hasMetric(const std::string& key) const { return t.metrics.count(key) > 0; }
  bool hasText(const std::string& key) const { return t.textStyles.count(key) > 0; }
  double metric(const std::string& key, double fallback) const { return t.metric(key, fallback); }
  // "border: W solid C" of a border key, or `fallback` when the theme has none.
  std::string border(const std::string& key, const std::string& fallback) const {
    // The colour decides whether the border exists; a theme that gives only the ".width" metric
    // still gets the fallback.
    if (!has(key)) return fallback;
    // A border without a width is 1px wide. A width of 0 yields "none", which lets a theme take
    // away a border that the fallback would draw.
    double w = metric(key + ".width", 1);
    return w <= 0 ? "none" : px(w) + " solid " + cssColor(t.color(key));
  }
  // " padding: V H;" of "<key>.padding.h/.v", or nothing.
  std::string padding(const std::string& key) const {
    // One of the two metrics is enough, and the other then counts as 0: only ".padding.h" at 24
    // gives " padding: 0px 24px;". The empty result tells callers to use their own padding.
    if (!hasMetric(key + ".padding.h") && !hasMetric(key + ".padding.v")) return "";
    return " padding: " + px(metric(key + ".padding.v", 0)) + " " + px(metric(key + ".padding.h", 0)) + ";";
  }
  // A box shadow for an elevation with the key's shadow colour.
  std::string shadow(double elevation, const std::string& colorKey, Color fallback) const {
    // The shadow falls by half the elevation, rounded up, and blurs over twice the elevation: 3
    // gives an offset of 2px and a blur of 6px.
    if (elevation <= 0) return "none";
    return "0 " + px(std::ceil(elevation / 2)) + " " + px(elevation * 2) + " " + cssColor(t.color(colorKey, fallback));
  }
};

// The font properties of a text style (and its colour when `withColor`).
std::string fontProps(const TextStyle& s, bool withColor) {
  // Only the properties the style sets are written, so the rest still come from weaker or earlier
  // rules. Each declaration starts with a space and ends with a semicolon, so the result can be
  // put straight between braces.
  std::string css;
  if (s.fontSize) css += " font-size: " + px(*s.fontSize) + ";";
  if (s.fontWeight) css += " font-weight: " + std::to_string(*s.fontWeight) + ";";
  // The quotes make the whole string one family name, not a list of families.
  if (s.fontFamily) css += " font-family: \"" + *s.fontFamily + "\";";
  if (s.letterSpacing) css += " letter-spacing: " + px(*s.letterSpacing) + ";";
  if (withColor && s.color) css += " color: " + cssColor(*s.color) + ";";
  return css;
}

// The colour is left out unless asked for, because most widgets get their text colour from a key
// of their own and a colour set here on the label would override the inherited one. A style that
// sets nothing gives an empty rule, which changes nothing.
std::string fontRule(const ThemeData& t, const std::string& name, const std::string& selector, bool withColor = false) {
  return selector + " {" + fontProps(t.text(name), withColor) + " }\n";
}

// The first of the named styles the theme has (a look's own style before the
// general one it replaces).
std::string styleName(const Keys& k, const std::string& look, const std::string& general) {
  return k.hasText(look) ? look : general;
}

// One row of the button table in themeCss, filled by position, so the order of the fields matters.
// The strings are the fallbacks for keys the theme lacks: background, foreground, radius and
// shadow are bare values, while padding holds whole declarations, with a leading space and closing
// semicolons, and may carry minimum sizes too.
struct ButtonKind {
  const char* key;       // "button.<kind>"
  const char* cssClass;  // the renderer's class
  std::string background, foreground, radius, padding, shadow;
  // The look whose shape (radius, insets, label font) the kind takes, when
  // not its own: a tonal button is a filled one in other colours.
  const char* shapeKey = nullptr;
};

// Writes the rules of one button kind. The selector carries two classes, so these rules outweigh
// the shared "button.qh-button" rule wherever both set a property.
std::string buttonRules(const Keys& k, const ThemeData& t, const ButtonKind& b) {
  // Colours, border, elevation and hover are read under the kind's own key; radius, insets and
  // label font under the shape key. A tonal button therefore takes the radius of "button.filled"
  // but not its shadow.
  const std::string key = b.key, shape = b.shapeKey ? b.shapeKey : b.key;
  const std::string sel = std::string("button.qh-button.") + b.cssClass;
  std::string css = sel + " { background-color: " + k.color(key + ".background", b.background) +
                    "; color: " + k.color(key + ".foreground", b.foreground) + ";";
  // Without a border key nothing is written, and the border of the shared rules stays:
  // transparent, or the outline colour for the outlined kind.
  if (k.has(key + ".border")) css += " border: " + k.border(key + ".border", "") + ";";
  css += " border-radius: " + (k.hasMetric(shape + ".radius") ? px(k.metric(shape + ".radius", 0)) : b.radius) + ";";
  // A look's insets make the button's size, as the look's toolkit counts it
  // (GTK's min-height would come on top of them).
  std::string pad = k.padding(shape);
  // Insets from the theme replace the kind's whole padding string, including any minimum sizes in
  // it, and "min-height: 0" cancels the 40px of the shared rule. With vertical 10 and horizontal
  // 24 this adds " padding: 10px 24px; min-height: 0;". An empty fallback leaves the shared
  // padding in force.
  css += pad.empty() ? b.padding : pad + " min-height: 0;";
  css += " box-shadow: " +
         (k.hasMetric(key + ".elevation") ? k.shadow(k.metric(key + ".elevation", 0), key + ".shadow", 0x4D000000)
                                          : b.shadow) +
         "; }\n";
  // Font only: the label's colour has to stay the foreground set on the button above.
  if (k.hasText(shape + ".text")) css += fontRule(t, shape + ".text", sel + " label");
  // The tint is painted as an image over the background colour, so a translucent hover colour
  // blends with the button's own instead of replacing it. It takes the place of the shared grey
  // hover tint.
  if (k.has(key + ".hover")) css += sel + ":hover { background-image: image(" + k.color(key + ".hover", "") + "); }\n";
  return css;
}

// A field's own labels: its label, helper and error text. They come last:
// at the weight of the containers' label rules (".qh-root label",
// ".qh-dialog-content label", ".qh-list-tile label"...) the later rule wins,
// and a field in a dialog shows its error in the error colour, not the
// dialog's text colour.
std::string fieldLabelRules(const Keys& c, const ThemeData& theme, const std::string& variant,
                            const std::string& error) {
  // The three colours come first and the shared font rule carries none, so only a floating label
  // style that has a colour can change one of them, that of the field's label.
  std::string css;
  css += "label.qh-field-label { color: " + variant + "; }\n";
  css += "label.qh-field-helper { color: " + variant + "; }\n";
  css += "label.qh-field-error { color: " + error + "; }\n";
  css += fontRule(theme, "bodySmall", "label.qh-field-helper, label.qh-field-error, label.qh-field-label");
  // The renderer shows a field's label above it, where it floats once the
  // field is in use.
  if (c.hasText("input.floatingLabel") || c.hasText("input.label"))
    css += fontRule(theme, styleName(c, "input.floatingLabel", "input.label"), "label.qh-field-label", true);
  return css;
}

}  // namespace

// Builds the whole sheet for one theme. Rules that a theme must ask for are guarded by has,
// hasMetric or hasText on the key they read, so a fallback passed inside such a guard is not used;
// without the key the toolkit's look or an earlier rule stands.
std::string themeCss(const ThemeData& theme) {
  // The dark flag only chooses between fallback colours. A colour the theme defines is used as it
  // is in both modes.
  const bool dark = theme.dark;
  Keys c{theme};
  const Color fg = dark ? Color(0xFFE6E1E5) : Color(0xFF1C1B1F);
  const Color bg = dark ? Color(0xFF1C1B1F) : Color(0xFFFFFBFE);
  // From here on the roles are kept as CSS text, ready to be concatenated or handed to Keys::color
  // and Keys::border as fallbacks.
  const std::string primary = c("primary", 0xFF6750A4), onPrimary = c("onPrimary", colors::white);
  const std::string surface = c("surface", bg), onSurface = c("onSurface", fg);
  const std::string variant = c("onSurfaceVariant", dark ? Color(0xFFCAC4D0) : Color(0xFF49454F));
  const std::string outline = c("outline", 0xFF79747E);
  const std::string error = c("error", 0xFFB3261E);
  // A fallback in two steps: the "scaffold" colour, else the theme's "surface", else the built-in
  // background. The card colour, the field fill and the divider are resolved in the same way.
  const std::string scaffold = c("scaffold", theme.color("surface", bg));
  const std::string card = c("card", theme.color("surface", bg));
  const std::string tonal = c("secondaryContainer", dark ? Color(0xFF4A4458) : Color(0xFFE8DEF8));
  const std::string onTonal = c("onSecondaryContainer", dark ? Color(0xFFE8DEF8) : Color(0xFF1D192B));
  const std::string fab = c("primaryContainer", dark ? Color(0xFF4F378B) : Color(0xFFEADDFF));
  const std::string onFab = c("onPrimaryContainer", dark ? Color(0xFFEADDFF) : Color(0xFF21005D));
  const std::string inverse = c("inverseSurface", dark ? Color(0xFFE6E1E5) : Color(0xFF313033));
  const std::string onInverse = c("onInverseSurface", dark ? Color(0xFF313033) : Color(0xFFF4EFF4));
  const std::string inversePrimary = c("inversePrimary", dark ? Color(0xFF6750A4) : Color(0xFFD0BCFF));
  const std::string field = c("surfaceContainerHighest", theme.color("surfaceVariant", dark ? 0xFF49454F : 0xFFE7E0EC));
  const std::string divider = c("divider", theme.color("outlineVariant", 0x1F000000));
  // Cut to whole pixels, not rounded: a metric of 12.7 gives 12.
  const int cardRadius = static_cast<int>(theme.metric("radius.card", 12));

  std::string css;
  css += ".qh-root { background-color: " + scaffold + "; color: " + onSurface + "; }\n";
  // Makes labels take the colour of the widget that holds them, which is why many rules below set
  // a colour on a button or container only. Rules that colour a label directly must weigh at least
  // as much as this one and come after it.
  css += ".qh-root label { color: inherit; }\n";
  css += fontRule(theme, "bodyMedium", ".qh-root");

  // Buttons: one class per variant, all with the flat look of the theme.
  css +=
      "button.qh-button { background-image: none; box-shadow: none; text-shadow: none; border-radius: 20px;"
      " min-height: 40px; padding: 0 24px; border: 1px solid transparent; -gtk-icon-shadow: none; }\n";
  // The tonal kind names "button.filled" as its shape key; the others take their shape from their
  // own key. Empty padding strings keep the shared rule's 24px at the sides and its 40px minimum
  // height.
  const ButtonKind kinds[] = {
      {"button.filled", "qh-filled", primary, onPrimary, "20px", "", "none"},
      {"button.tonal", "qh-tonal", tonal, onTonal, "20px", "", "none", "button.filled"},
      {"button.elevated", "qh-elevated", card, primary, "20px", "", "0 1px 3px rgba(0,0,0,0.3)"},
      {"button.outlined", "qh-outlined", "transparent", primary, "20px", "", "none"},
      {"button.text", "qh-text", "transparent", primary, "20px", " padding: 0 12px;", "none"},
      {"button.icon", "qh-icon", "transparent", variant, "20px", " padding: 8px; min-width: 24px; min-height: 24px;",
       "none"},
      {"button.floating", "qh-fab", fab, onFab, "16px", " min-height: 56px; min-width: 56px; padding: 0 16px;",
       "0 3px 6px rgba(0,0,0,0.3)"},
  };
  // Has the same weight as the shared button rule, whose border shorthand sets a transparent
  // colour, so it must come after that rule to have an effect.
  css += "button.qh-outlined { border-color: " + outline + "; }\n";
  // A translucent mid grey laid over the background colour darkens light buttons and lightens dark
  // ones, so one rule serves every variant. The pressed rule follows at equal weight and wins
  // while the pointer is also over the button.
  css += "button.qh-button:hover { background-image: image(rgba(127,127,127,0.12)); }\n";
  css += "button.qh-button:active { background-image: image(rgba(127,127,127,0.24)); }\n";
  css += "button.qh-button:focus { outline: 2px solid " + primary + "; outline-offset: 1px; }\n";
  css += "button.qh-button:disabled { opacity: 0.38; }\n";
  // The general label font. A kind's own ".text" style replaces it, since that selector has one
  // class more.
  css += fontRule(theme, "labelLarge", "button.qh-button label");
  for (const ButtonKind& k : kinds) css += buttonRules(c, theme, k);

  // Text fields: a filled, outlined box when the theme describes one; the
  // underlined field otherwise.
  if (c.has("input.fill") || c.has("input.enabledBorder")) {
    const std::string radius = px(c.metric("input.radius", 4));
    std::string pad = c.padding("input");
    // The resting border is looked for in three steps: "input.enabledBorder", then "input.border",
    // then 1px in the outline colour. "input.border" alone does not lead into this branch; it only
    // fills in when the theme has a fill.
    css += "entry.qh-field, textview.qh-field, .qh-field-frame, box.qh-field-box { background-color: " +
           c.color("input.fill", field) + "; color: " + onSurface +
           "; background-image: none; box-shadow: none; min-height: 24px; border: " +
           c.border("input.enabledBorder", c.border("input.border", "1px solid " + outline)) +
           "; border-radius: " + radius + ";" + (pad.empty() ? " padding: 0 12px;" : pad) + " }\n";
    css += "entry.qh-field:focus, textview.qh-field:focus { border: " +
           c.border("input.focusedBorder", "2px solid " + primary) + "; }\n";
    // Weighs the same as the focus rule above and wins by coming later; the rule for a field that
    // is both focused and in error then outweighs both.
    css += "entry.qh-field.qh-error, textview.qh-field.qh-error { border: " +
           c.border("input.errorBorder", "1px solid " + error) + "; }\n";
    // Falls back to the theme's own error border before the built-in one. A theme with only a 1px
    // "input.errorBorder" keeps 1px on focus; a theme with neither key gets 2px.
    css += "entry.qh-field.qh-error:focus, textview.qh-field.qh-error:focus { border: " +
           c.border("input.focusedErrorBorder", c.border("input.errorBorder", "2px solid " + error)) + "; }\n";
    // The entry inside the box keeps its own vertical padding and gives up the horizontal one,
    // while the box does the opposite, so each inset is counted once.
    css += "box.qh-field-box { padding-top: 0; padding-bottom: 0; }\n";
    // The box's focus look hangs on a class, not on :focus, because in GTK that state belongs to
    // the widget holding the keyboard focus, here the entry inside.
    css += "box.qh-field-box.qh-focused { border: " + c.border("input.focusedBorder", "2px solid " + primary) + "; }\n";
    css += "box.qh-field-box.qh-error { border: " + c.border("input.errorBorder", "1px solid " + error) + "; }\n";
    css += "box.qh-field-box.qh-error.qh-focused { border: " +
           c.border("input.focusedErrorBorder", c.border("input.errorBorder", "2px solid " + error)) + "; }\n";
  } else {
    // The underlined look reads none of the "input." keys; its fill and line come from the general
    // roles.
    css += "entry.qh-field, textview.qh-field, .qh-field-frame, box.qh-field-box { background-color: " + field +
           "; color: " + onSurface + "; background-image: none; border: none; border-bottom: 1px solid " + outline +
           "; border-radius: 4px 4px 0 0; box-shadow: none; min-height: 48px; padding: 0 12px; }\n";
    css += "entry.qh-field:focus { border-bottom: 2px solid " + primary + "; }\n";
    // Same weight as the focus rule before it, so a focused field in error keeps the error colour.
    // The two box rules below rely on the same order.
    css += "entry.qh-field.qh-error { border-bottom: 2px solid " + error + "; }\n";
    css += "box.qh-field-box.qh-focused { border-bottom: 2px solid " + primary + "; }\n";
    css += "box.qh-field-box.qh-error { border-bottom: 2px solid " + error + "; }\n";
  }
  // The one-line field inside such a row: the row draws its box.
  css +=
      "entry.qh-field.qh-field-inner, entry.qh-field.qh-field-inner:focus, entry.qh-field.qh-field-inner.qh-error "
      "{ border: none; background-color: transparent; box-shadow: none; padding-left: 0; padding-right: 0; }\n";
  // A text view paints its text area in a node of its own, which the
  // toolkit's theme fills with its base colour (white): it shows the field's
  // own fill instead, in every theme.
  css +=
      "textview.qh-field text { background-color: transparent; background-image: none; color: " + onSurface + "; }\n";
  // Toggles, progress and sliders.
  css += "switch:checked { background-color: " + c.color("switch.trackOn", primary) +
         "; border-color: " + c.color("switch.trackOn", primary) + "; }\n";
  // The off state is restyled only on request. The background image has to go as well, since a
  // toolkit theme may paint one over the background colour and hide it.
  if (c.has("switch.trackOff"))
    css += "switch { background-image: none; background-color: " + c.color("switch.trackOff", "") +
           "; border-color: " + c.color("switch.trackOff", "") + "; }\n";
  if (c.has("switch.thumbOff"))
    css += "switch slider { background-image: none; background-color: " + c.color("switch.thumbOff", "") + "; }\n";
  if (c.has("switch.thumbOn"))
    css +=
        "switch:checked slider { background-image: none; background-color: " + c.color("switch.thumbOn", "") + "; }\n";
  // The fallbacks are a pair: the tick is drawn in the colour meant to stand on the primary fill.
  css += "check:checked { background-color: " + c.color("checkbox.fill", primary) +
         "; color: " + c.color("checkbox.tick", onPrimary) + "; border-color: " + c.color("checkbox.fill", primary) +
         "; background-image: none; }\n";
  css += "radio:checked { background-color: " + c.color("radio.selected", primary) + "; color: " + onPrimary +
         "; border-color: " + c.color("radio.selected", primary) + "; background-image: none; }\n";
  if (c.has("checkbox.border") || c.hasMetric("checkbox.radius"))
    css += "check { border: " + c.border("checkbox.border", "1px solid " + outline) +
           "; border-radius: " + px(c.metric("checkbox.radius", 2)) + "; }\n";
  if (c.has("radio.unselected"))
    css += "radio { border-color: " + c.color("radio.unselected", "") + "; background-image: none; }\n";
  css += "progressbar progress { background-color: " + c.color("progress.color", primary) +
         "; border-color: " + c.color("progress.color", primary) + "; background-image: none; }\n";
  css += "scale highlight { background-color: " + c.color("slider.active", primary) +
         "; border-color: " + c.color("slider.active", primary) + "; background-image: none; }\n";
  // Only the colour of the track depends on the theme; its 4px height is set for every theme
  // further down.
  if (c.has("progress.track"))
    css += "progressbar trough { background-image: none; background-color: " + c.color("progress.track", "") + "; }\n";
  if (c.has("slider.inactive"))
    css += "scale trough { background-image: none; background-color: " + c.color("slider.inactive", "") + "; }\n";
  if (c.has("slider.thumb"))
    css += "scale slider { background-image: none; background-color: " + c.color("slider.thumb", "") +
           "; border-color: " + c.color("slider.thumb", "") + "; }\n";
  // The halo round a slider's thumb while the pointer is on it or drags it.
  if (c.has("slider.overlay"))
    css += "scale slider:hover, scale slider:active { box-shadow: 0 0 0 8px " + c.color("slider.overlay", "") + "; }\n";
  css += "progressbar trough { min-height: 4px; }\n";

  // Chips and segments.
  css += "button.qh-chip { background-image: none; background-color: " + c.color("chip.background", "transparent") +
         "; color: " + onSurface + "; border: " + c.border("chip.border", "1px solid " + outline) +
         "; border-radius: " + px(c.metric("chip.radius", 8)) + "; min-height: 32px;" +
         (c.padding("chip").empty() ? std::string(" padding: 0 12px;") : c.padding("chip")) + " box-shadow: none; }\n";
  // The text colour follows the fill: on the theme's own selected colour it is the normal surface
  // text, on the tonal fallback the colour that belongs to tonal. The border keeps the theme's
  // chip border colour, or becomes transparent so that the chip does not change size.
  css += "button.qh-chip.qh-selected { background-color: " + c.color("chip.selected", tonal) +
         "; color: " + (c.has("chip.selected") ? onSurface : onTonal) +
         "; border-color: " + (c.has("chip.border") ? c.color("chip.border", "") : "transparent") + "; }\n";
  // The colour of this style lands on the label itself, so it beats the one inherited from the
  // button, for selected chips too.
  if (c.hasText("chip.label")) css += fontRule(theme, "chip.label", "button.qh-chip label", true);
  css +=
      "button.qh-segment { background-image: none; background-color: " + c.color("segment.background", "transparent") +
      "; color: " + c.color("segment.text", onSurface) + "; border: 1px solid " + c.color("segment.border", outline) +
      "; border-radius: 0; min-height: 40px; box-shadow: none; }\n";
  // Corners are listed clockwise from the top left, so the first segment is rounded on its left
  // side and the last on its right, while those between stay square.
  css += "button.qh-segment:first-child { border-radius: 20px 0 0 20px; }\n";
  css += "button.qh-segment:last-child { border-radius: 0 20px 20px 0; }\n";
  css += "button.qh-segment.qh-selected { background-color: " + c.color("segment.selectedBackground", tonal) +
         "; color: " + c.color("segment.selectedText", onTonal) + "; }\n";

  // Tabs and navigation.
  css +=
      "button.qh-tab { background-image: none; background-color: transparent; border: none; border-radius: 0;"
      " box-shadow: none; color: " +
      c.color("tabBar.unselected", variant) + "; min-height: 48px; padding: 0 16px; }\n";
  // The indicator is an inset shadow moved up by 3px, which paints a strip along the bottom edge.
  // Unlike a border it takes no space, so selecting a tab does not shift its label.
  css += "button.qh-tab.qh-selected { color: " + c.color("tabBar.selected", primary) + "; box-shadow: inset 0 -3px " +
         c.color("tabBar.indicator", primary) + "; }\n";
  if (c.has("tabBar.pressed"))
    css += "button.qh-tab:active { background-image: image(" + c.color("tabBar.pressed", "") + "); }\n";
  // Both label styles give fonts only; the colours remain those of "tabBar.unselected" and
  // "tabBar.selected".
  if (c.hasText("tabBar.unselectedLabel")) css += fontRule(theme, "tabBar.unselectedLabel", "button.qh-tab label");
  if (c.hasText("tabBar.selectedLabel"))
    css += fontRule(theme, "tabBar.selectedLabel", "button.qh-tab.qh-selected label");
  if (c.has("tabBar.divider")) css += ".qh-tab-bar { border-bottom: " + c.border("tabBar.divider", "") + "; }\n";
  for (const char* kind : {"navigationBar", "navigationRail"}) {
    const std::string k = kind;
    const std::string sel = std::string(".qh-") + (k == "navigationBar" ? "navigation-bar" : "navigation-rail");
    // The background key decides whether the theme describes this kind at all. Without it the
    // kind's other keys are not read and the general item rules after the loop apply.
    if (!c.has(k + ".background")) continue;
    css += sel + " button.qh-nav-item { color: " + c.color(k + ".unselectedIcon", variant) + "; }\n";
    // The container class in the selector makes this outweigh the general selected rule, although
    // that one comes later.
    css += sel + " button.qh-nav-item.qh-selected { background-color: " + c.color(k + ".indicator", tonal) +
           "; color: " + c.color(k + ".selectedIcon", onTonal) + "; }\n";
    if (c.hasText(k + ".unselectedLabel"))
      css += sel + " button.qh-nav-item label {" + fontProps(theme.text(k + ".unselectedLabel"), false) + " }\n";
    if (c.hasText(k + ".selectedLabel"))
      css +=
          sel + " button.qh-nav-item.qh-selected label {" + fontProps(theme.text(k + ".selectedLabel"), false) + " }\n";
  }
  css +=
      "button.qh-nav-item { background-image: none; background-color: transparent; border: none; box-shadow: none;"
      " color: " +
      variant + "; border-radius: 16px; padding: 4px 12px; }\n";
  css += "button.qh-nav-item.qh-selected { background-color: " + tonal + "; color: " + onTonal + "; }\n";
  css += ".qh-navigation { background-color: " + surface + "; }\n";

  // Chrome.
  css += ".qh-app-bar { background-color: " + c.color("appBar.background", surface) +
         "; color: " + c.color("appBar.foreground", onSurface) + "; min-height: 56px; }\n";
  if (c.has("appBar.icon"))
    css += ".qh-app-bar button.qh-icon, .qh-app-bar label.qh-glyph { color: " + c.color("appBar.icon", "") + "; }\n";
  // The colour is taken only from the theme's own "appBar.title" style. With the general
  // "titleLarge" the title keeps the bar's foreground.
  css += fontRule(theme, styleName(c, "appBar.title", "titleLarge"), ".qh-app-bar-title", c.hasText("appBar.title"));
  // The radius is far above half the field's height, which gives fully round ends.
  if (c.has("searchBar.background"))
    css += ".qh-app-bar entry { background-image: none; box-shadow: none; background-color: " +
           c.color("searchBar.background", "") + "; color: " + c.color("searchBar.text", onSurface) +
           "; border: " + c.border("searchBar.border", "none") + "; border-radius: 100px; padding: 0 16px; }\n";
  css += ".qh-dialog { background-color: " + c.color("dialog.background", card) + "; color: " + onSurface +
         "; border-radius: " + px(c.metric("dialog.radius", 28)) + "; padding: 24px; box-shadow: " +
         (c.hasMetric("dialog.elevation") ? c.shadow(c.metric("dialog.elevation", 0), "dialog.shadow", 0x4D000000)
                                          : std::string("0 4px 16px rgba(0,0,0,0.3)")) +
         "; }\n";
  css += fontRule(theme, styleName(c, "dialog.title", "headlineSmall"), ".qh-dialog-title");
  // A text content is itself the label: "label." outweighs ".qh-root label".
  if (c.hasText("dialog.content"))
    css += fontRule(theme, "dialog.content", ".qh-dialog-content, .qh-dialog-content label, label.qh-dialog-content",
                    true);
  // Used for the two top corners only; the bottom ones are square.
  const std::string sheetRadius = px(c.metric("sheet.radius", 28));
  // The shadow has a negative offset, so it falls upwards over the content above the sheet, and is
  // left out when the theme has no colour for it.
  css += ".qh-sheet { background-color: " + c.color("sheet.background", card) + "; color: " + onSurface +
         "; border-radius: " + sheetRadius + " " + sheetRadius + " 0 0; padding: 8px 0 0 0;" +
         (c.has("sheet.shadow") ? " box-shadow: 0 -2px 12px " + c.color("sheet.shadow", "") + ";" : "") + " }\n";
  css +=
      ".qh-drag-handle { background-color: " + c.color("sheet.dragHandle", variant) +
      "; border-radius: 2px; min-width: 32px; min-height: 4px; opacity: " + (c.has("sheet.dragHandle") ? "1" : "0.4") +
      "; }\n";
  // The renderer's menus open from menu buttons and drop-downs: a menu
  // button's menu is a pop-up menu, which takes the general menu look where
  // the theme gives it no look of its own; a drop-down's menu adds the
  // drop-down look on top.
  const auto menuColor = [&](const std::string& part) {
    // Returns the name of a key, not a colour. The choice is made for each part on its own, so a
    // theme with "popupMenu.background" but only "menu.shadow" gets one from each look.
    return c.has("popupMenu." + part) ? "popupMenu." + part : "menu." + part;
  };
  const auto menuMetric = [&](const std::string& part) {
    return c.hasMetric("popupMenu." + part) ? "popupMenu." + part : "menu." + part;
  };
  css += ".qh-menu { background-color: " + c.color(menuColor("background"), card) +
         "; color: " + c.color("popupMenu.text", onSurface) +
         "; border-radius: " + px(c.metric(menuMetric("radius"), 4)) + "; padding: 8px 0; box-shadow: " +
         (c.hasMetric(menuMetric("elevation"))
              ? c.shadow(c.metric(menuMetric("elevation"), 0), menuColor("shadow"), 0x4D000000)
              : std::string("0 2px 8px rgba(0,0,0,0.3)")) +
         "; }\n";
  {
    // Collects just the parts the theme gives. The rule names two classes and so outweighs
    // ".qh-menu", whose values remain for every part not listed here.
    std::string dropdown;
    if (c.has("dropdown.background")) dropdown += " background-color: " + c.color("dropdown.background", "") + ";";
    if (c.has("dropdown.border")) dropdown += " border: " + c.border("dropdown.border", "") + ";";
    if (c.hasMetric("dropdown.radius")) dropdown += " border-radius: " + px(c.metric("dropdown.radius", 0)) + ";";
    if (c.hasMetric("dropdown.elevation"))
      dropdown += " box-shadow: " + c.shadow(c.metric("dropdown.elevation", 0), "dropdown.shadow", 0x4D000000) + ";";
    if (!dropdown.empty()) css += ".qh-menu.qh-dropdown-menu {" + dropdown + " }\n";
  }
  css +=
      "button.qh-menu-item { background-image: none; background-color: transparent; border: none; border-radius: 0;"
      " box-shadow: none; color: " +
      c.color("popupMenu.text", onSurface) + "; min-height: 48px; padding: 0 12px; }\n";
  // Font only, since the item's colour comes from the colour key of the same name in the rule
  // above.
  if (c.hasText("popupMenu.text")) css += fontRule(theme, "popupMenu.text", "button.qh-menu-item label");
  css += "button.qh-menu-item.qh-destructive { color: " + error + "; }\n";
  // The message colour is read from the text style, not from a colour key, and is set on the
  // container; the font rule for its labels below therefore leaves it out.
  const std::string snackText =
      theme.text("snackBar.text").color ? cssColor(*theme.text("snackBar.text").color) : onInverse;
  css += ".qh-message { background-color: " + c.color("snackBar.background", inverse) + "; color: " + snackText +
         "; border-radius: " + px(c.metric("snackBar.radius", 4)) +
         "; padding: 6px 8px 6px 16px; box-shadow: 0 3px 6px rgba(0,0,0,0.3); }\n";
  if (c.hasText("snackBar.text")) css += fontRule(theme, "snackBar.text", ".qh-message label");
  css += ".qh-message button { color: " + c.color("snackBar.action", inversePrimary) + "; }\n";
  // The text colour falls back twice: to the theme's "onError", then to white.
  css += ".qh-badge { background-color: " + c.color("badge.background", error) +
         "; color: " + c.color("badge.text", c("onError", colors::white)) +
         "; border-radius: 8px; padding: 0 4px; min-width: 8px; font-size: 11px; }\n";
  css += ".qh-list-tile.qh-selected { background-color: " + c.color("listTile.selected", tonal) + "; }\n";
  if (c.hasMetric("listTile.radius"))
    css += ".qh-list-tile { border-radius: " + px(c.metric("listTile.radius", 0)) + "; }\n";
  // Equal in weight to ".qh-root label", so it works only because it comes later. The glyph rule
  // after it has one class more and wins for icons.
  if (c.has("listTile.text")) css += ".qh-list-tile label { color: " + c.color("listTile.text", "") + "; }\n";
  // Icons without a colour of their own take the tile's icon colour.
  if (c.has("listTile.icon")) css += ".qh-list-tile label.qh-glyph { color: " + c.color("listTile.icon", "") + "; }\n";
  css += ".qh-card-radius { border-radius: " + std::to_string(cardRadius) + "px; }\n";
  // A divider's space is the height it takes, its line centred in it.
  const double dividerThickness = c.metric("divider.thickness", 1);
  css += "separator.qh-divider { background-color: " + divider + "; min-height: " + px(dividerThickness) + ";";
  // The space left after the line is split between top and bottom: a space of 16 with a thickness
  // of 1 gives margins of 7.5px, 16 in all. A line thicker than its space gets no margin, not a
  // negative one.
  if (c.hasMetric("divider.space"))
    css += " margin: " + px(std::max(0.0, c.metric("divider.space", 0) - dividerThickness) / 2) + " 0;";
  css += " }\n";
  css += "tooltip { background-color: " + c.color("tooltip.background", inverse) +
         "; color: " + c.color("tooltip.text", onInverse) + "; border-radius: " + px(c.metric("tooltip.radius", 4)) +
         "; }\n";
  css += fontRule(theme, "bodySmall", "tooltip label");
  // Has the same selector as the font rule before it, so it must follow it; it replaces the size
  // and leaves the rest of "bodySmall" in place.
  if (c.hasMetric("tooltip.text.size"))
    css += "tooltip label { font-size: " + px(c.metric("tooltip.text.size", 12)) + "; }\n";
  // The thickness is set in both directions so that one rule serves vertical bars, where the width
  // counts, and horizontal ones, where the height does.
  if (c.has("scrollbar.thumb"))
    css += "scrollbar slider { background-color: " + c.color("scrollbar.thumb", "") +
           "; min-width: " + px(c.metric("scrollbar.thickness", 6)) +
           "; min-height: " + px(c.metric("scrollbar.thickness", 6)) +
           "; border-radius: " + px(c.metric("scrollbar.radius", 4)) + "; }\n";

  // Pickers.
  if (c.has("datePicker.background")) {
    // The background key switches the whole calendar look on; without it the other "datePicker."
    // keys are not read.
    css += "calendar { background-color: " + c.color("datePicker.background", "") +
           "; color: " + c.color("datePicker.dayText", onSurface) + "; }\n";
    css += "calendar.header, calendar.button { background-image: none; background-color: " +
           c.color("datePicker.header", primary) + "; color: " + c.color("datePicker.headerText", onPrimary) + "; }\n";
    css += "calendar:selected { background-color: " + c.color("datePicker.selectedDay", primary) +
           "; color: " + c.color("datePicker.selectedDayText", onPrimary) + "; }\n";
  }
  // Works like the date picker's switch. The spin buttons and their entries are filled alike, so
  // that each shows as one field.
  if (c.has("timePicker.background")) {
    css += ".qh-time-picker { background-color: " + c.color("timePicker.background", "") + "; }\n";
    css += ".qh-time-picker spinbutton, .qh-time-picker spinbutton entry { background-image: none; background-color: " +
           c.color("timePicker.field", field) + "; }\n";
  }
  // Must stay the last rules added: they have the same weight as the containers' label rules above
  // and win only by their position.
  css += fieldLabelRules(c, theme, variant, error);
  return css;
}

}  // namespace engine::gtk
