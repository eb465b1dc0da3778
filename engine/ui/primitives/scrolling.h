#pragma once
// Scroll views, lazy lists, pull-to-refresh, page views and collapsing headers.

#include <optional>
#include <vector>

#include "engine/async/task.h"
#include "engine/ui/primitives/common.h"

namespace engine {

enum class ScrollAxes { Vertical, Horizontal, Both };

// Scroll (kind Scroll): one child scrolled along `axes`. The controller (or
// the element's own one when absent) follows the offset the renderer reports.
struct ScrollProps {
  ScrollAxes axes = ScrollAxes::Vertical;
  ScrollController* controller = nullptr;
  EdgeInsets padding;
  bool reverse = false;
  bool showScrollbar = true;
  Node child;
};
Node ScrollView(ScrollProps props, Node child);
Node ScrollView(Node child);

// List (kind List): a lazily built list. Only items up to the range the
// renderer asked for are built (PrimitiveElement::requestItems); the renderer
// asks for more as the user scrolls, or asks for just the window near its
// viewport (PrimitiveElement::showItems). Items are in slot Children; the
// index of an item is firstBuiltItem() plus its position (separators are
// built into their item's slot entry by the engine, after every item but the
// last).
struct ListProps {
  Axis axis = Axis::Vertical;
  ScrollController* controller = nullptr;
  EdgeInsets padding;
  int itemCount = 0;
  IndexedBuilder itemBuilder;
  IndexedBuilder separatorBuilder;
  std::optional<double> itemExtent;  // a hint for renderers and headless layout
  bool shrinkWrap = false;           // as tall as its items, not scrolled itself
  bool reverse = false;
  int initialItems = 30;  // built before the first layout reports a range
};
Node ListBuilder(ListProps props);
// A non-lazy list of the given children (a scrolled column).
Node ListView(std::vector<Node> children, EdgeInsets padding = {}, ScrollController* controller = nullptr);

// Refresh (kind Refresh): pull-to-refresh. The renderer calls
// PrimitiveElement::refreshRequested (overscroll at the top, or its refresh
// action); the element runs onRefresh and reports refreshing() until it ends.
struct RefreshProps {
  std::function<Task<void>()> onRefresh;
  Node child;
};
Node Refresh(RefreshProps props, Node child);

// PageView (kind PageView): one page at a time, swiped or driven by the
// controller. Pages in slot Children; renderer reports the page with
// PrimitiveElement::pageChanged.
struct PageViewProps {
  PageController* controller = nullptr;
  Axis axis = Axis::Horizontal;
  std::vector<Node> pages;
  ValueChanged<int> onPageChanged;
  double viewportFraction = 1.0;
  bool loop = false;
};
Node PageView(PageViewProps props, std::vector<Node> pages = {});

// PageIndicator (kind PageIndicator): the dots under a carousel.
struct PageIndicatorProps {
  int count = 0;
  int current = 0;
  double dotSize = 8;
  std::optional<Color> activeColor, inactiveColor;
  ValueChanged<int> onDotTapped;
};
Node PageIndicator(PageIndicatorProps props);

// CollapsingHeader (kind CollapsingHeader): a scrolled body under a header
// that shrinks from expandedHeight to collapsedHeight as the body scrolls.
// Slots: Title, Background, Actions, Body.
struct CollapsingHeaderProps {
  double expandedHeight = 200;
  double collapsedHeight = 56;
  bool pinned = true;
  Node title;
  Node background;
  std::vector<Node> actions;
  Node leading;
  std::optional<Color> color;
  ScrollController* controller = nullptr;
  Node body;
};
Node CollapsingHeader(CollapsingHeaderProps props);

}  // namespace engine
