#pragma once
// Decoration and page chrome: progress, divider, badge, list tile, app bar,
// scaffold, tabs, navigation rail and bar, dialogs, sheets and pickers.

#include <optional>
#include <vector>

#include "engine/ui/calendar_date.h"
#include "engine/ui/primitives/common.h"

namespace engine {

enum class ProgressKind { Linear, Circular, Ring };

// Progress (kind Progress). value nullopt = indeterminate; Ring is a
// determinate ring with an optional centre node (slot Content).
struct ProgressProps {
  ProgressKind kind = ProgressKind::Circular;
  std::optional<double> value;
  double size = 36;  // circular/ring diameter; linear height is strokeWidth
  double strokeWidth = 4;
  std::optional<Color> color, trackColor;
  Node center;
  Semantics semantics;
};
Node Progress(ProgressProps props);
Node LinearProgress(std::optional<double> value = std::nullopt);
Node CircularProgress(std::optional<double> value = std::nullopt, double size = 36);

// Divider (kind Divider): a line across (horizontal) or down (vertical).
struct DividerProps {
  Axis axis = Axis::Horizontal;
  double thickness = 1;
  double space = 1;
  double indent = 0;
  double endIndent = 0;
  std::optional<Color> color;
};
Node Divider(DividerProps props = {});

// Badge (kind Badge): a small label (or dot when empty) on a child.
struct BadgeProps {
  std::string label;
  bool visible = true;
  std::optional<Color> color, textColor;
  Node child;
};
Node Badge(BadgeProps props, Node child);

// ListTile (kind ListTile). Slots: Leading, Title, Subtitle, Trailing.
struct ListTileProps {
  Node leading;
  Node title;
  Node subtitle;
  Node trailing;
  Callback onTap;
  Action action;          // in place of onTap: busy as ButtonProps::action
  std::string actionKey;  // as ButtonProps::actionKey
  Callback onLongPress;
  bool selected = false;
  bool dense = false;
  bool enabled = true;
  EdgeInsets padding = EdgeInsets::symmetric(16, 0);
  Semantics semantics;
};
Node ListTile(ListTileProps props);

// AppBar (kind AppBar). Slots: Leading, Title, Actions, Bottom. When
// `leading` is empty and showBack is true the engine puts a back button
// (icon "arrow_back", tooltip "Back") there whenever the enclosing navigator
// can pop; it calls onBack, else Navigator::of(context).maybePop().
// Search mode: with `searching` the title is replaced by a search field on
// searchController (hint searchHint); the leading button then calls onSearchClosed.
struct AppBarProps {
  Node title;
  std::string titleText;  // used when `title` is empty
  Node leading;
  bool showBack = true;
  Callback onBack;
  std::vector<Node> actions;
  Node bottom;
  bool centerTitle = false;
  std::optional<Color> background, foreground;
  double elevation = 0;
  double height = 56;
  bool searching = false;
  TextEditingController* searchController = nullptr;
  std::string searchHint;
  ValueChanged<std::string> onSearchChanged;
  ValueChanged<std::string> onSearchSubmitted;
  Callback onSearchClosed;
};
Node AppBar(AppBarProps props);

// Scaffold (kind Scaffold). Slots: AppBar, Body, FloatingButton, BottomBar, Drawer.
struct ScaffoldProps {
  Node appBar;
  Node body;
  Node floatingButton;
  Node bottomBar;
  Node drawer;
  std::optional<Color> background;
  bool extendBodyBehindAppBar = false;
};
Node Scaffold(ScaffoldProps props);

struct TabItem {
  std::string label;
  std::string icon;
  Node child;  // custom tab content (slot Children, in order)
};

// TabBar (kind TabBar). Without a controller it uses the nearest TabScope's.
struct TabBarProps {
  TabController* controller = nullptr;
  std::vector<TabItem> tabs;
  bool scrollable = false;
  ValueChanged<int> onTap;
  std::optional<Color> indicatorColor, labelColor, unselectedLabelColor;
};
Node TabBar(TabBarProps props);

// TabView (kind TabView): one child per tab, the controller's index shown.
// keepAlive: tabs once shown stay mounted (offstage) and keep their state;
// otherwise only the current tab is mounted and is built afresh when shown.
struct TabViewProps {
  TabController* controller = nullptr;
  std::vector<Node> children;
  bool keepAlive = true;
};
Node TabView(TabViewProps props);

// Owns a TabController for a TabBar and TabView below it that have none.
struct TabScopeProps {
  int length = 0;
  int initialIndex = 0;
  ValueChanged<int> onChanged;
  Node child;
};
Node TabScope(TabScopeProps props);
// The controller of the nearest TabScope, or null.
TabController* tabControllerOf(BuildContext& context);

struct NavDestination {
  std::string icon;
  std::string selectedIcon;
  std::string label;
  std::string badge;  // empty: no badge
  bool showBadge = false;
  std::string tooltip;
};

enum class NavLabels { All, Selected, None };

// NavigationRail / NavigationBar (kinds NavigationRail, NavigationBar).
// Slots: Leading, Trailing (rail only).
struct NavigationProps {
  std::vector<NavDestination> destinations;
  int selected = 0;
  ValueChanged<int> onSelected;
  bool extended = false;
  NavLabels labels = NavLabels::All;
  std::optional<Color> background, indicatorColor;
  Node leading;
  Node trailing;
};
Node NavigationRail(NavigationProps props);
Node NavigationBar(NavigationProps props);

// Dialog (kind Dialog): the card of a dialog route. Slots: Icon, Title,
// Content, Actions, Child (a custom body instead of title/content/actions).
struct DialogProps {
  Node icon;
  Node title;
  Node content;
  std::vector<Node> actions;
  Node child;
  EdgeInsets insetPadding = EdgeInsets::symmetric(40, 24);
  std::optional<double> maxWidth;
  std::optional<Color> background;
  Semantics semantics;
};
Node Dialog(DialogProps props);
// The usual alert: title text, content text and action buttons.
Node AlertDialog(std::string title, std::string content, std::vector<Node> actions);

// DraggableSheet (kind DraggableSheet): a sheet whose height, as a fraction
// of the space, starts at `initial` and is dragged between min and max. The
// renderer reports drags with PrimitiveElement::sheetExtentChanged.
struct DraggableSheetProps {
  double initial = 0.5;
  double min = 0.25;
  double max = 1.0;
  bool snap = false;
  std::function<Node(BuildContext&, ScrollController&)> builder;
};
Node DraggableSheet(DraggableSheetProps props);

// DatePicker (kind DatePicker): an inline calendar. `range` picks a start and
// end. The renderer reports choices with PrimitiveElement::datePicked; days
// outside [first, last] cannot be chosen.
struct DatePickerProps {
  CalendarDate first;
  CalendarDate last;
  std::optional<CalendarDate> selected;
  bool range = false;
  std::optional<DateRange> selectedRange;
  ValueChanged<CalendarDate> onChanged;
  ValueChanged<DateRange> onRangeChanged;
};
Node DatePicker(DatePickerProps props);

// TimePicker (kind TimePicker): hours and minutes; reported with timePicked.
struct TimePickerProps {
  TimeOfDay selected;
  bool use24Hour = false;
  ValueChanged<TimeOfDay> onChanged;
};
Node TimePicker(TimePickerProps props);

}  // namespace engine
