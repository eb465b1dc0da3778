#pragma once
// Layout primitives: box, row/column with flexible children, stack with
// positioned children, wrap, grid, layout builder, visibility, aspect ratio.

#include <optional>
#include <vector>

#include "engine/ui/primitives/common.h"

namespace engine {

// Box (kind Box): padding inside, margin outside; width/height fix the size
// of the decorated area, min/max limit it; alignment positions the child
// inside (the box then fills the space it is given, as a container does).
struct BoxProps {
  EdgeInsets padding;
  EdgeInsets margin;
  std::optional<double> width, height;
  std::optional<double> minWidth, maxWidth, minHeight, maxHeight;
  std::optional<Alignment> alignment;
  std::optional<Color> color;
  std::optional<Gradient> gradient;
  std::optional<BorderSide> border;
  BorderRadius radius;
  BoxShape shape = BoxShape::Rectangle;
  std::vector<Shadow> shadows;
  bool clip = false;
  double opacity = 1.0;
  bool ignorePointer = false;
  Node child;
};
Node Box(BoxProps props);
Node Box(BoxProps props, Node child);
Node Padding(EdgeInsets padding, Node child);
Node Center(Node child);
Node Align(Alignment alignment, Node child);
Node SizedBox(std::optional<double> width, std::optional<double> height, Node child = {});
Node Opacity(double opacity, Node child);

enum class MainAxisAlignment { Start, End, Center, SpaceBetween, SpaceAround, SpaceEvenly };
enum class CrossAxisAlignment { Start, End, Center, Stretch, Baseline };
enum class MainAxisSize { Min, Max };

// Row / Column (kinds Row, Column). `spacing` is put between children.
struct FlexProps {
  MainAxisAlignment mainAxis = MainAxisAlignment::Start;
  CrossAxisAlignment crossAxis = CrossAxisAlignment::Center;
  MainAxisSize size = MainAxisSize::Max;
  double spacing = 0;
  std::vector<Node> children;
};
Node Row(FlexProps props, std::vector<Node> children = {});
Node Column(FlexProps props, std::vector<Node> children = {});
Node Row(std::vector<Node> children);
Node Column(std::vector<Node> children);

enum class FlexFit { Tight, Loose };

// Flexible (kind Flexible): a row/column child that shares the free space by
// `flex`. Tight (Expanded) fills its share; Loose (Flexible) may be smaller.
struct FlexibleProps {
  int flex = 1;
  FlexFit fit = FlexFit::Tight;
  Node child;
};
Node Expanded(Node child, int flex = 1);
Node Flexible(Node child, int flex = 1);
Node Spacer(int flex = 1);

enum class StackFit { Loose, Expand };

// Stack (kind Stack): children painted in order, last on top. With `index`
// set only that child is shown (the others stay mounted, offstage).
struct StackProps {
  Alignment alignment = Alignment::topLeft();
  StackFit fit = StackFit::Loose;
  bool clip = true;
  std::optional<int> index;
  std::vector<Node> children;
};
Node Stack(StackProps props, std::vector<Node> children = {});
Node IndexedStack(int index, std::vector<Node> children);

// Positioned (kind Positioned): a stack child placed by its edges.
struct PositionedProps {
  std::optional<double> left, top, right, bottom, width, height;
  Node child;
};
Node Positioned(PositionedProps props, Node child);
Node PositionedFill(Node child);

enum class WrapAlignment { Start, End, Center, SpaceBetween, SpaceAround, SpaceEvenly };

// Wrap (kind Wrap): children in runs that break when the line is full.
struct WrapProps {
  Axis direction = Axis::Horizontal;
  double spacing = 0;
  double runSpacing = 0;
  WrapAlignment alignment = WrapAlignment::Start;
  CrossAxisAlignment crossAxis = CrossAxisAlignment::Start;
  std::vector<Node> children;
};
Node Wrap(WrapProps props, std::vector<Node> children = {});

// Grid (kind Grid). Columns: `crossAxisCount` when above 0, else as many as
// fit `maxCrossAxisExtent` (at least one). Cell height: `mainAxisExtent` when
// set, else cell width / childAspectRatio. With an itemBuilder the items are
// built lazily (itemCount of them); otherwise `children`. scrollable=false
// (the default) makes the grid as tall as its rows, for use inside a scroll view.
struct GridProps {
  int crossAxisCount = 0;
  double maxCrossAxisExtent = 0;
  double childAspectRatio = 1.0;
  std::optional<double> mainAxisExtent;
  double mainAxisSpacing = 0;
  double crossAxisSpacing = 0;
  EdgeInsets padding;
  bool scrollable = false;
  ScrollController* controller = nullptr;
  std::vector<Node> children;
  int itemCount = 0;
  IndexedBuilder itemBuilder;
};
Node Grid(GridProps props, std::vector<Node> children = {});
// The number of columns a grid shows at a given width (padding excluded).
int gridColumnCount(const GridProps& props, double width);

// LayoutBuilder (kind LayoutBuilder): builder receives the constraints the
// renderer actually gave this primitive. Before the first layout it is built
// with loose constraints of the window size; each later layout that changes
// the constraints rebuilds it on the next frame.
using LayoutWidgetBuilder = std::function<Node(BuildContext&, BoxConstraints)>;
struct LayoutBuilderProps {
  LayoutWidgetBuilder builder;
};
Node LayoutBuilder(LayoutWidgetBuilder builder);

// Visibility (kind Visibility): hidden children stay mounted (keepState) or
// are dropped, and take no space either way.
struct VisibilityProps {
  bool visible = true;
  bool keepState = false;
  Node child;
};
Node Visibility(bool visible, Node child, bool keepState = false);

// AspectRatio (kind AspectRatio): width / height.
struct AspectRatioProps {
  double ratio = 1.0;
  Node child;
};
Node AspectRatio(double ratio, Node child);

}  // namespace engine
