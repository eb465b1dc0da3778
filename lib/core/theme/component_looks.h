/*
 * Plain value types that describe component styling, gathered per theme in ComponentLooks and
 * turned into engine theme keys by toEngineTheme. Whether a field is optional matters: an empty
 * optional produces no key, whereas a plain field is exported with whatever it holds, its default
 * included.
 */
#pragma once
// How the standard components look in one theme. An absent value leaves the
// renderer's own default in place.

#include <optional>

#include "engine/ui/decoration.h"
#include "engine/ui/geometry.h"
#include "engine/ui/text_style.h"

namespace hub::theme {

using engine::BorderSide;
using engine::Color;
using engine::EdgeInsets;
using engine::TextStyle;

struct AppBarLook {
  Color background, foreground;
  double elevation = 0, scrolledUnderElevation = 0;
  double iconSize = 22;
  Color iconColor;
  TextStyle title;
  bool centerTitle = false;
};

struct CardLook {
  // The engine's "card" colour is taken from ThemeDescription::cardColor, not from this field.
  Color color;
  double radius = 12;
  std::optional<BorderSide> border;
  bool clip = false;
};

// The three ordinary borders are exported in any case, while the error borders and text styles may
// be left to the renderer.
struct InputLook {
  Color fill;
  // Only the left and top insets are exported, as the horizontal and vertical padding.
  EdgeInsets contentPadding;
  double radius = 12;
  BorderSide border, enabledBorder, focusedBorder;
  std::optional<BorderSide> errorBorder, focusedErrorBorder;
  std::optional<TextStyle> label, floatingLabel, hint;
};

// Nearly everything is optional so that one type can serve filled, outlined, text, icon and
// floating buttons, each setting just what it needs. Padding with both left and top at zero counts
// as unset when exported.
struct ButtonLook {
  std::optional<Color> background, foreground;
  std::optional<BorderSide> border;
  std::optional<double> radius;
  std::optional<EdgeInsets> padding;
  std::optional<TextStyle> text;
  std::optional<Color> shadowColor, hoverOverlay;
  double elevation = 0;
};

struct NavigationLook {
  std::optional<double> height;
  Color background, indicator;
  TextStyle selectedLabel, unselectedLabel;
  double selectedIconSize = 24, unselectedIconSize = 24;
  Color selectedIcon, unselectedIcon;
};

struct ChipLook {
  std::optional<Color> background, selected;
  // Unlike other absent borders, an empty one here is exported as a transparent side of width 0,
  // so the renderer's default border does not appear.
  std::optional<BorderSide> border;
  double radius = 100;
  std::optional<TextStyle> label;
  EdgeInsets padding;
};

// Shared by dialogs and bottom sheets; fields that suit only one of them, such as the drag handle,
// can stay empty in the other.
struct SheetLook {
  Color background;
  double radius = 16;  // dialogs: every corner; sheets: the top corners
  std::optional<double> elevation;
  std::optional<Color> shadow;
  std::optional<Color> dragHandle;
  std::optional<TextStyle> title, content;
};

struct SnackBarLook {
  Color background;
  TextStyle text;
  Color action;
  double radius = 8;
  bool floating = true;
};

struct TabBarLook {
  Color indicator;
  std::optional<BorderSide> divider;
  Color selected, unselected;
  std::optional<TextStyle> selectedLabel, unselectedLabel;
  std::optional<Color> pressedOverlay;
};

struct ListTileLook {
  double radius = 8, horizontalInset = 16;
  std::optional<Color> icon, text, selectedTile;
};

struct DividerLook {
  Color color;
  double thickness = 1, space = 1;
};

// Looks the light theme sets and the dark theme leaves to the renderer.
struct LightOnlyLooks {
  // None of these fields is optional, so once this struct is present every one of them is
  // exported. A colour left unset would still override the renderer's default.
  Color switchThumbOn, switchThumbOff, switchTrackOn, switchTrackOff;
  Color checkboxFill, checkboxTick, checkboxBorder;
  double checkboxRadius = 4, checkboxBorderWidth = 1.5;
  Color radioSelected, radioUnselected;
  Color progress, progressTrack;
  Color badgeBackground, badgeText;
  Color banner;
  Color segmentSelected, segmentSelectedText, segment, segmentText, segmentBorder;
  Color sliderActive, sliderInactive, sliderOverlay;
  Color datePickerBackground, datePickerHeader, datePickerHeaderText, dayText;
  Color timePickerBackground, timePickerHand, timePickerEntryIcon, timePickerField;
  Color dropdownBackground, dropdownBorder;
  double dropdownElevation = 4, dropdownRadius = 8;
  Color searchBar, searchBarBorder, searchText, searchHint, searchView;
  double scrollbarThickness = 6, scrollbarRadius = 4;
  Color scrollbarThumb;
  double dataTableRadius = 12;
  Color dataTableHeading;
  Color menu, menuShadow;
  double menuElevation = 6, menuRadius = 12;
  Color drawer;
  double drawerElevation = 2;
  Color tooltip, tooltipText;
  double tooltipRadius = 6, tooltipTextSize = 12;
  Color popupMenu, popupMenuShadow, popupMenuText;
  double popupMenuRadius = 12, popupMenuElevation = 4;
  Color expansionIcon, expansionIconCollapsed, expansionText;
};

// A new member here also needs export calls in exportLooks, which lists the components by hand.
struct ComponentLooks {
  AppBarLook appBar;
  CardLook card;
  InputLook input;
  ButtonLook elevatedButton, filledButton, outlinedButton, textButton, iconButton;
  ButtonLook floatingButton;  // elevation is the resting one
  NavigationLook navigationBar, navigationRail;
  ChipLook chip;
  SheetLook dialog, bottomSheet;
  SnackBarLook snackBar;
  TabBarLook tabBar;
  ListTileLook listTile;
  DividerLook divider;
  // Its presence switches the whole group on; there is no way to supply only part of it.
  std::optional<LightOnlyLooks> lightOnly;
};

}  // namespace hub::theme
