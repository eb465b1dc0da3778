/*
 * Computes the position and size of every element by plain arithmetic, without drawing and without
 * real fonts. create() gives an element a box; layout() then starts at the root and recurses
 * through Impl::layout and measure(), where each parent passes constraints down, gets sizes back
 * and writes its children's offsets. rectOf() adds those offsets up again, so it reflects the last
 * layout. Lists and grids ask for more items during layout, and what they ask for is placed by a
 * later one. Requests to show a list item wait in a map until a layout can serve them, and images
 * report their load state when a frame finishes.
 */
#include "engine/testing/headless_renderer.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/ui/component_tree.h"
#include "engine/ui/element.h"
#include "engine/ui/overlay.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/primitives/controls.h"
#include "engine/ui/primitives/layout.h"
#include "engine/ui/primitives/scrolling.h"
#include "engine/ui/scroll_controller.h"
#include "engine/ui/text_editing_controller.h"

namespace engine {

namespace {

// Position relative to the nearest primitive parent, and size.
struct HeadlessBox final : NativeHandle {
  // Written by the parent, while `size` is written by the element's own layout; scrolling is
  // already included in it.
  Offset offset;
  Size size;
  BoxConstraints given;
};

// Dereferences the handle unchecked, so the element must already have been through create().
HeadlessBox& box(PrimitiveElement& e) { return *e.handleAs<HeadlessBox>(); }

constexpr double kDefaultFont = 14;
// A fraction of the font size: ten characters at size 14 are 10 * 0.55 * 14 = 77 wide.
constexpr double kCharWidth = 0.55;
constexpr double kLineHeight = 1.2;
// How far past the end of the viewport built items must reach before a list or grid stops asking
// for more.
constexpr double kCacheExtent = 250;

// Counts code points rather than bytes, so accented letters do not widen a text. Each character is
// equally wide, which keeps results the same on every machine.
double textWidth(const std::string& s, double font) { return codePointCount(s) * kCharWidth * font; }

// Replaces an unbounded constraint by a usable size; a bounded one passes through unchanged.
double finite(double v, double fallback) { return v < kInfinity ? v : fallback; }

}  // namespace

struct HeadlessRenderer::Impl {
  // Images whose load state is still to be reported. Filled by create() and update(), drained by
  // frameFinished(); destroy() removes an element so that no dangling pointer stays behind.
  std::unordered_set<PrimitiveElement*> pendingImages;
  // Lists asked to show an item (index, alignment), until it is built and placed.
  std::unordered_map<PrimitiveElement*, std::pair<int, double>> shownItems;
  HeadlessRenderer* self = nullptr;

  // All children in the slot, in render order; the flex, list and grid code relies on that order
  // for positions and indices.
  std::vector<PrimitiveElement*> kids(PrimitiveElement& e, Slot slot) {
    std::vector<PrimitiveElement*> out;
    for (const auto& c : e.renderChildren())
      if (c.slot == slot) out.push_back(c.element);
    return out;
  }
  // The first child in the slot, or null when the slot is empty.
  PrimitiveElement* kid(PrimitiveElement& e, Slot slot) {
    for (const auto& c : e.renderChildren())
      if (c.slot == slot) return c.element;
    return nullptr;
  }

  // For children whose position is known before their size. Where it depends on the size, callers
  // use layout() and set the offset themselves.
  Size place(PrimitiveElement& child, BoxConstraints c, Offset at) {
    Size s = layout(child, c);
    box(child).offset = at;
    return s;
  }

  // Lays every child of the element out in the same constraints, on top of each other.
  Size stackAll(PrimitiveElement& e, BoxConstraints c) {
    Size s{0, 0};
    for (const auto& rc : e.renderChildren()) {
      Size k = place(*rc.element, c, {0, 0});
      // Width and height grow independently: children of 100x20 and 50x40 give 100x40.
      s.width = std::max(s.width, k.width);
      s.height = std::max(s.height, k.height);
    }
    return c.constrain(s);
  }

  // For elements whose size does not depend on their children. These get at most `want` and sit at
  // the top left, so that they still have a box to be looked up.
  Size fixed(PrimitiveElement& e, BoxConstraints c, Size want) {
    for (const auto& rc : e.renderChildren()) place(*rc.element, BoxConstraints::loose(want), {0, 0});
    return c.constrain(want);
  }

  // Every element is measured through here, which keeps its box in step with its size. While
  // measure() runs, the element's own box still holds the size of the previous layout; the
  // children's boxes are already new.
  Size layout(PrimitiveElement& e, BoxConstraints c) {
    Size s = measure(e, c);
    auto& b = box(e);
    b.size = s;
    b.given = c;
    e.laidOut(c, s);
    return s;
  }

  Size text(PrimitiveElement& e, BoxConstraints c) {
    const auto& p = e.props<TextProps>();
    double font = p.style.fontSize.value_or(kDefaultFont);
    std::string t = p.spans.empty() ? p.text : plainText(p.spans);
    // The width of the whole text, with line breaks counted as characters, and not that of its
    // longest line.
    double w = textWidth(t, font);
    int lines = 1;
    for (char ch : t)
      if (ch == '\n') ++lines;
    if (p.softWrap && c.hasBoundedWidth() && w > c.maxWidth && c.maxWidth > 0) {
      // Takes the larger of the explicit lines and the wrapped ones. Forty characters at size 14
      // are 308 wide; in 100 that is ceil(3.08) = 4 lines, 4 * 14 * 1.2 = 67.2 high. The test for
      // a positive maxWidth above keeps the division from being by zero.
      lines = std::max(lines, int(std::ceil(w / c.maxWidth)));
      w = c.maxWidth;
    }
    // A maxLines of zero means no limit.
    if (p.maxLines > 0) lines = std::min(lines, p.maxLines);
    return c.constrain({w, lines * font * p.style.height.value_or(kLineHeight)});
  }

  Size boxLayout(PrimitiveElement& e, BoxConstraints c) {
    const auto& p = e.props<BoxProps>();
    // The margin comes off first, so the width and height props cover the padding but not the
    // margin. A width of 100 with margin 10 and padding 5 on each side leaves 90 for the child and
    // takes 120 in the parent.
    BoxConstraints inner = c.deflate(p.margin);
    auto tightenW = [&](double w) {
      // Clamped to the parent's range first: a fixed width cannot push the box beyond what the
      // parent allows.
      double v = inner.constrainWidth(w);
      inner.minWidth = inner.maxWidth = v;
    };
    auto tightenH = [&](double h) {
      double v = inner.constrainHeight(h);
      inner.minHeight = inner.maxHeight = v;
    };
    if (p.width) tightenW(*p.width);
    if (p.height) tightenH(*p.height);
    // Runs after the fixed width, which has made both ends equal, so minimum and maximum then
    // change nothing. The clamp also keeps min <= max, which later clamps need.
    if (p.minWidth) inner.minWidth = std::clamp(*p.minWidth, inner.minWidth, inner.maxWidth);
    // The minimum wins a conflict: minWidth 200 with maxWidth 150 in a range of 0 to 400 ends as
    // exactly 200.
    if (p.maxWidth) inner.maxWidth = std::max(inner.minWidth, std::min(inner.maxWidth, *p.maxWidth));
    if (p.minHeight) inner.minHeight = std::clamp(*p.minHeight, inner.minHeight, inner.maxHeight);
    if (p.maxHeight) inner.maxHeight = std::max(inner.minHeight, std::min(inner.maxHeight, *p.maxHeight));
    BoxConstraints childC = inner.deflate(p.padding);
    // An aligned child may be smaller than the box; without alignment it inherits the box's own
    // minimums.
    if (p.alignment) childC = childC.loosen();
    Size content{0, 0};
    PrimitiveElement* child = kid(e, Slot::Child);
    if (child) content = layout(*child, childC);
    Size want{content.width + p.padding.horizontal(), content.height + p.padding.vertical()};
    // With an alignment the box fills each bounded axis, which makes the free room that the child
    // is aligned in. On an unbounded axis it wraps its content.
    if (p.alignment) {
      if (inner.hasBoundedWidth()) want.width = inner.maxWidth;
      if (inner.hasBoundedHeight()) want.height = inner.maxHeight;
    }
    Size size = inner.constrain(want);
    if (child) {
      double freeW = size.width - p.padding.horizontal() - content.width;
      double freeH = size.height - p.padding.vertical() - content.height;
      Alignment a = p.alignment.value_or(Alignment::topLeft());
      // Maps an alignment of -1..1 to 0..1 of the free room: with 60 free, -1 gives 0, 0 gives 30
      // and 1 gives 60. A child larger than the box has no free room and starts at the padding
      // edge.
      box(*child).offset = {p.margin.left + p.padding.left + std::max(0.0, freeW) * (a.x + 1) / 2,
                            p.margin.top + p.padding.top + std::max(0.0, freeH) * (a.y + 1) / 2};
    }
    return c.constrain({size.width + p.margin.horizontal(), size.height + p.margin.vertical()});
  }

  // Shared by rows and columns, with "main" the direction of the children and "cross" the other
  // one. Rigid children are laid out first, flexible ones then divide what is left, and positions
  // come last because they need every size.
  Size flex(PrimitiveElement& e, BoxConstraints c, bool horizontal) {
    const auto& p = e.props<FlexProps>();
    auto children = kids(e, Slot::Children);
    size_t n = children.size();
    double maxMain = horizontal ? c.maxWidth : c.maxHeight;
    double maxCross = horizontal ? c.maxHeight : c.maxWidth;
    bool boundedMain = maxMain < kInfinity;
    // Stretching needs a finite cross size; in an unbounded one, children keep their own.
    bool stretch = p.crossAxis == CrossAxisAlignment::Stretch && maxCross < kInfinity;
    auto make = [&](double minMain, double maxMainC) {
      BoxConstraints k;
      double minCross = stretch ? maxCross : 0;
      if (horizontal)
        k = {minMain, maxMainC, minCross, maxCross};
      else
        k = {minCross, maxCross, minMain, maxMainC};
      return k;
    };
    std::vector<Size> sizes(n);
    // The gaps between children count as used from the start, so flexible children cannot take
    // them.
    double used = n > 1 ? p.spacing * double(n - 1) : 0;
    int totalFlex = 0;
    for (size_t i = 0; i < n; ++i) {
      PrimitiveElement* k = children[i];
      // With an unbounded main axis there is nothing to divide, so a flexible child is measured
      // like a rigid one.
      if (k->primitiveKind() == PrimitiveKind::Flexible && boundedMain) {
        // A factor below 1 counts as 1, here and in the share below, so the shares add up to the
        // free room.
        totalFlex += std::max(1, k->props<FlexibleProps>().flex);
        continue;
      }
      sizes[i] = layout(*k, make(0, kInfinity));
      used += horizontal ? sizes[i].width : sizes[i].height;
    }
    double free = boundedMain ? std::max(0.0, maxMain - used) : 0;
    // totalFlex is above zero only in the bounded case, so no flexible child is laid out a second
    // time here.
    for (size_t i = 0; i < n && totalFlex > 0; ++i) {
      PrimitiveElement* k = children[i];
      if (k->primitiveKind() != PrimitiveKind::Flexible) continue;
      const auto& f = k->props<FlexibleProps>();
      // With 300 in all and a rigid child of 100, factors 1 and 3 get 50 and 150. Room that a
      // loose child leaves unused is not handed to the others; it goes to the main axis alignment.
      double share = free * std::max(1, f.flex) / totalFlex;
      sizes[i] = layout(*k, make(f.fit == FlexFit::Tight ? share : 0, share));
      used += horizontal ? sizes[i].width : sizes[i].height;
    }
    double mainSize = (p.size == MainAxisSize::Max && boundedMain) ? maxMain : used;
    double crossSize = 0;
    for (auto& s : sizes) crossSize = std::max(crossSize, horizontal ? s.height : s.width);
    if (stretch) crossSize = maxCross;
    Size size = horizontal ? c.constrain({mainSize, crossSize}) : c.constrain({crossSize, mainSize});
    // Read back after constraining, since the parent's limits may have changed both and the
    // alignment must work with the real size.
    mainSize = horizontal ? size.width : size.height;
    crossSize = horizontal ? size.height : size.width;

    // Zero when the children overflow; they are then placed one after the other past the end.
    double remaining = std::max(0.0, mainSize - used);
    double pos = 0, gap = p.spacing;
    switch (p.mainAxis) {
      case MainAxisAlignment::Start: break;
      case MainAxisAlignment::End: pos = remaining; break;
      case MainAxisAlignment::Center: pos = remaining / 2; break;
      case MainAxisAlignment::SpaceBetween:
        // Two or more children are needed to have a gap; a single one stays at the start.
        if (n > 1) gap += remaining / double(n - 1);
        break;
      case MainAxisAlignment::SpaceAround:
        if (n > 0) {
          // With 60 left and three children, each gap grows by 20 and half of that, 10, goes
          // before the first.
          gap += remaining / double(n);
          pos = remaining / double(n) / 2;
        }
        break;
      case MainAxisAlignment::SpaceEvenly:
        // One more gap than there are children: 60 left around three gives 15 before, between and
        // after.
        gap += remaining / double(n + 1);
        pos = remaining / double(n + 1);
        break;
    }
    for (size_t i = 0; i < n; ++i) {
      double childCross = horizontal ? sizes[i].height : sizes[i].width;
      // Start and Stretch both keep 0: a stretched child was already given the full cross size.
      double cross = 0;
      if (p.crossAxis == CrossAxisAlignment::Center)
        cross = (crossSize - childCross) / 2;
      else if (p.crossAxis == CrossAxisAlignment::End)
        cross = crossSize - childCross;
      box(*children[i]).offset = horizontal ? Offset{pos, cross} : Offset{cross, pos};
      pos += (horizontal ? sizes[i].width : sizes[i].height) + gap;
    }
    return size;
  }

  // Ordinary children decide the size of the stack. Positioned ones are laid out afterwards,
  // because their edges are measured from that size.
  Size stack(PrimitiveElement& e, BoxConstraints c) {
    const auto& p = e.props<StackProps>();
    auto children = kids(e, Slot::Children);
    BoxConstraints childC =
        p.fit == StackFit::Expand ? BoxConstraints{c.maxWidth, c.maxWidth, c.maxHeight, c.maxHeight} : c.loosen();
    Size s{0, 0};
    bool any = false;
    for (size_t i = 0; i < children.size(); ++i) {
      if (children[i]->primitiveKind() == PrimitiveKind::Positioned) continue;
      Size k = layout(*children[i], childC);
      // With an index set, the other children are still laid out and placed, but only the chosen
      // one counts for the size.
      if (!p.index || *p.index == int(i)) {
        s.width = std::max(s.width, k.width);
        s.height = std::max(s.height, k.height);
        any = true;
      }
    }
    // With no child to take a size from, the stack fills its bounded axes and is 0 along unbounded
    // ones.
    if (!any) s = {finite(c.maxWidth, 0), finite(c.maxHeight, 0)};
    s = c.constrain(s);
    for (auto* k : children) {
      if (k->primitiveKind() == PrimitiveKind::Positioned) {
        const auto& pp = k->props<PositionedProps>();
        // An explicit width wins; otherwise both edges together fix it, so left 20 and right 30 in
        // a stack of 300 give 250. Infinity stands for "not fixed" and lets the child choose.
        double w = pp.width.value_or(pp.left && pp.right ? s.width - *pp.left - *pp.right : kInfinity);
        double h = pp.height.value_or(pp.top && pp.bottom ? s.height - *pp.top - *pp.bottom : kInfinity);
        BoxConstraints pc{w < kInfinity ? std::max(0.0, w) : 0, w < kInfinity ? std::max(0.0, w) : kInfinity,
                          h < kInfinity ? std::max(0.0, h) : 0, h < kInfinity ? std::max(0.0, h) : kInfinity};
        Size ks = layout(*k, pc);
        // Left wins over right, and with neither the child sits at 0. The right edge needs the
        // child's width, hence the layout before it.
        double x = pp.left ? *pp.left : (pp.right ? s.width - *pp.right - ks.width : 0);
        double y = pp.top ? *pp.top : (pp.bottom ? s.height - *pp.bottom - ks.height : 0);
        box(*k).offset = {x, y};
      } else {
        // The size left in the box by the first loop; the child is not laid out again.
        Size ks = box(*k).size;
        box(*k).offset = {(s.width - ks.width) * (p.alignment.x + 1) / 2,
                          (s.height - ks.height) * (p.alignment.y + 1) / 2};
      }
    }
    return s;
  }

  // x runs along the direction and y across it, whichever way the wrap goes; they are swapped only
  // when offsets and the final size are written.
  Size wrap(PrimitiveElement& e, BoxConstraints c) {
    const auto& p = e.props<WrapProps>();
    double limit = finite(p.direction == Axis::Horizontal ? c.maxWidth : c.maxHeight, kInfinity);
    double x = 0, y = 0, run = 0, widest = 0;
    for (auto* k : kids(e, Slot::Children)) {
      Size s = layout(*k, c.loosen());
      double along = p.direction == Axis::Horizontal ? s.width : s.height;
      double across = p.direction == Axis::Horizontal ? s.height : s.width;
      // The first child of a run stays even if it is too long, since a new run would not help.
      // With limit 100, spacing 10 and children of 40, the third would start at 100 and so opens a
      // new run.
      if (x > 0 && x + along > limit) {
        y += run + p.runSpacing;
        x = 0;
        run = 0;
      }
      box(*k).offset = p.direction == Axis::Horizontal ? Offset{x, y} : Offset{y, x};
      x += along + p.spacing;
      // Takes off the spacing after the last child: two children of 40 with spacing 10 are 90
      // wide.
      widest = std::max(widest, x - p.spacing);
      run = std::max(run, across);
    }
    Size s = p.direction == Axis::Horizontal ? Size{widest, y + run} : Size{y + run, widest};
    return c.constrain(s);
  }

  // Brings the scroll controller in line with the extents just measured. The offset is pulled back
  // when content shrinks: content 500 in a viewport of 300 allows at most 200, so 250 becomes 200.
  // Nothing is reported when all three values already agree, so a settled layout causes no
  // notifications.
  void reportScroll(PrimitiveElement& e, double contentMain, double viewportMain) {
    ScrollController* sc = e.scrollController();
    if (!sc) return;
    double max = std::max(0.0, contentMain - viewportMain);
    double offset = std::clamp(sc->offset(), 0.0, max);
    if (offset != sc->offset() || max != sc->maxExtent() || viewportMain != sc->viewportExtent())
      e.scrolled(offset, max, viewportMain);
  }

  Size grid(PrimitiveElement& e, BoxConstraints c) {
    const auto& p = e.props<GridProps>();
    double width = finite(c.maxWidth, 800) - p.padding.horizontal();
    // Everything below divides by this count, so it has to be at least 1.
    int cols = gridColumnCount(p, width);
    // The gaps come off before dividing: 320 wide with three columns and spacing 10 gives (320 -
    // 20) / 3 = 100.
    double cellW = std::max(0.0, (width - p.crossAxisSpacing * (cols - 1)) / cols);
    // A fixed extent wins over the aspect ratio; a ratio that is not positive gives square cells.
    // A cell 100 wide with ratio 2 is 50 high.
    double cellH = p.mainAxisExtent.value_or(p.childAspectRatio > 0 ? cellW / p.childAspectRatio : cellW);
    auto children = kids(e, Slot::Children);
    double scroll = p.scrollable && e.scrollController() ? e.scrollController()->offset() : 0;
    for (size_t i = 0; i < children.size(); ++i) {
      // Fills row by row: in three columns, item 7 lands in row 2, column 1, both counted from 0.
      int row = int(i) / cols, col = int(i) % cols;
      place(*children[i], BoxConstraints::tight({cellW, cellH}),
            {p.padding.left + col * (cellW + p.crossAxisSpacing),
             p.padding.top + row * (cellH + p.mainAxisSpacing) - scroll});
    }
    // With a builder the full item count is used, so the scroll range covers items that are not
    // built yet.
    int total = p.itemBuilder ? p.itemCount : int(children.size());
    // Rounds up, so a partly filled last row counts: ten items in three columns make four rows.
    int rows = (total + cols - 1) / cols;
    double content = rows * cellH + std::max(0, rows - 1) * p.mainAxisSpacing + p.padding.vertical();
    if (!p.scrollable) {
      // Without scrolling every item takes up room, so all of them are requested at once.
      if (p.itemBuilder && e.builtItems() < p.itemCount) e.requestItems(p.itemCount);
      return c.constrain({finite(c.maxWidth, width + p.padding.horizontal()), content});
    }
    double viewport = finite(c.maxHeight, content);
    reportScroll(e, content, viewport);
    if (p.itemBuilder) {
      int builtRows = (int(children.size()) + cols - 1) / cols;
      double builtExtent = builtRows * (cellH + p.mainAxisSpacing);
      // Asks for ten more rows while the built ones end too early. With rows of 100, a viewport of
      // 600 and no scrolling, the goal is 850: eight rows still ask, nine do not.
      if (e.builtItems() < p.itemCount && builtExtent < scroll + viewport + kCacheExtent)
        e.requestItems(e.builtItems() + cols * 10);
    }
    return c.constrain({finite(c.maxWidth, width), viewport});
  }

  Size scrollView(PrimitiveElement& e, BoxConstraints c) {
    const auto& p = e.props<ScrollProps>();
    bool vertical = p.axes != ScrollAxes::Horizontal;
    bool horizontal = p.axes != ScrollAxes::Vertical;
    BoxConstraints inner = c.deflate(p.padding);
    // A scrolled axis is unbounded, so the child can take its natural length. The other axis keeps
    // the parent's limits, and its minimum too when only one axis scrolls.
    BoxConstraints childC{vertical && !horizontal ? inner.minWidth : 0, horizontal ? kInfinity : inner.maxWidth,
                          horizontal && !vertical ? inner.minHeight : 0, vertical ? kInfinity : inner.maxHeight};
    Size content{0, 0};
    PrimitiveElement* child = kid(e, Slot::Child);
    if (child) content = layout(*child, childC);
    Size outer{content.width + p.padding.horizontal(), content.height + p.padding.vertical()};
    Size size = c.constrain(outer);
    double offset = e.scrollController() ? e.scrollController()->offset() : 0;
    reportScroll(e, vertical ? outer.height : outer.width, vertical ? size.height : size.width);
    // Read again because reportScroll() may just have pulled the offset back; the child would
    // otherwise be placed by the old one.
    offset = e.scrollController() ? e.scrollController()->offset() : offset;
    if (child)
      box(*child).offset =
          vertical ? Offset{p.padding.left, p.padding.top - offset} : Offset{p.padding.left - offset, p.padding.top};
    return size;
  }

  // Lays out the built items, estimates the length of the rest, then places the items and decides
  // whether to ask for more. Starts are collected without scrolling or reversal, so the items can
  // be placed again cheaply when the offset changes.
  Size list(PrimitiveElement& e, BoxConstraints c) {
    const auto& p = e.props<ListProps>();
    bool vertical = p.axis == Axis::Vertical;
    BoxConstraints inner = c.deflate(p.padding);
    // Items fill the cross axis when it is bounded and choose their own length along the list.
    BoxConstraints childC =
        vertical ? BoxConstraints{inner.maxWidth < kInfinity ? inner.maxWidth : 0, inner.maxWidth, 0, kInfinity}
                 : BoxConstraints{0, kInfinity, inner.maxHeight < kInfinity ? inner.maxHeight : 0, inner.maxHeight};
    double offset = p.shrinkWrap ? 0 : (e.scrollController() ? e.scrollController()->offset() : 0);
    double pos = 0, cross = 0;
    std::vector<std::pair<PrimitiveElement*, double>> starts;  // item, its start along the list
    for (auto* k : kids(e, Slot::Children)) {
      Size s = layout(*k, childC);
      starts.emplace_back(k, pos);
      pos += vertical ? s.height : s.width;
      cross = std::max(cross, vertical ? s.width : s.height);
    }
    int built = e.builtItems();
    // Items not built yet are assumed to be as long as the average built one: 20 items totalling
    // 1000 out of 100 give 1000 + 80 * 50 = 5000. Before any is built, the item extent or 48
    // stands in. The estimate, and with it the scroll range, shifts as more get built.
    double average = built > 0 ? pos / built : p.itemExtent.value_or(48);
    double content = pos + (p.itemCount - built) * average;
    Size outer = vertical ? Size{cross + p.padding.horizontal(), content + p.padding.vertical()}
                          : Size{content + p.padding.horizontal(), cross + p.padding.vertical()};
    if (p.shrinkWrap) {
      // A shrink-wrapped list is as long as its content, so it needs every item and never scrolls
      // by itself.
      if (built < p.itemCount) e.requestItems(p.itemCount);
      Size size = c.constrain(outer);
      placeListItems(e, starts, size, 0);
      return size;
    }
    Size size = vertical ? c.constrain({finite(c.maxWidth, outer.width), finite(c.maxHeight, outer.height)})
                         : c.constrain({finite(c.maxWidth, outer.width), finite(c.maxHeight, outer.height)});
    double viewport = vertical ? size.height : size.width;
    reportScroll(e, vertical ? outer.height : outer.width, viewport);
    offset = e.scrollController() ? e.scrollController()->offset() : offset;
    // Has to come before the pending request below is served: itemOffset() reads the positions
    // that this call writes.
    placeListItems(e, starts, size, offset);
    if (auto shown = shownItems.find(&e); shown != shownItems.end()) {
      // An index past the end means the last item.
      const int index = std::min(shown->second.first, p.itemCount - 1);
      const int first = e.firstBuiltItem();
      if (index >= first && index < first + int(starts.size())) {
        const double max = std::max(0.0, (vertical ? outer.height : outer.width) - viewport);
        // The viewport is passed in because this list's own box still holds the previous size. The
        // result is clamped because itemOffset() can point beyond either end.
        const double target =
            std::clamp(itemOffset(e, index, shown->second.second, viewport).value_or(offset), 0.0, max);
        // A served request is dropped, so later layouts do not pull the list back after it is
        // scrolled elsewhere.
        shownItems.erase(shown);
        if (target != offset) {
          e.scrolled(target, max, viewport);
          offset = target;
          placeListItems(e, starts, size, offset);
        }
      } else if (index >= built) {
        e.requestItems(index + 1);  // built next frame, placed then
      } else {
        shownItems.erase(shown);  // before a window a renderer asked for: none here
      }
    }
    // Asks for 20 more while the built items end too early. With items of 50, a viewport of 600
    // and no scrolling, 17 items reach 850 and stop the requests.
    if (built < p.itemCount && pos < offset + viewport + kCacheExtent) e.requestItems(built + 20);
    return size;
  }

  // The offset that puts item `index` of a list `alignment` of the free room
  // down its viewport: from where the item is placed now, or, not built yet,
  // from the average extent of those that are.
  // `viewportNow`: during the list's own layout, before its box has its new size.
  std::optional<double> itemOffset(PrimitiveElement& e, int index, double alignment,
                                   std::optional<double> viewportNow = std::nullopt) {
    const auto& p = e.props<ListProps>();
    const bool vertical = p.axis == Axis::Vertical;
    auto items = kids(e, Slot::Children);
    // With no built item there is nothing to measure or average, and without a handle there is no
    // box to read.
    if (items.empty() || !e.handle()) return std::nullopt;
    auto along = [&](PrimitiveElement* k) { return vertical ? box(*k).offset.y : box(*k).offset.x; };
    auto extent = [&](PrimitiveElement* k) { return vertical ? box(*k).size.height : box(*k).size.width; };
    const double viewport = viewportNow.value_or(vertical ? box(e).size.height : box(e).size.width);
    const double offset = e.scrollController() ? e.scrollController()->offset() : 0;
    // The children may start at a later item than 0, so the index is turned into a position among
    // them.
    const int at = index - e.firstBuiltItem();
    double start, size;
    if (at >= 0 && at < int(items.size())) {
      start = along(items[std::size_t(at)]);
      size = extent(items[std::size_t(at)]);
    } else {
      // An item outside the built range is located by average length, counted from the last built
      // one. With items 0 to 19 built, item 25 starts five averages past the end of item 19.
      double total = 0;
      for (auto* k : items) total += extent(k);
      size = total / double(items.size());
      PrimitiveElement* last = items.back();
      // Later items lie further from the start edge: down, or up when reversed.
      const double further = (at - int(items.size())) * size;
      start = p.reverse ? along(last) - size - further : along(last) + extent(last) + further;
    }
    // Where the item's start should be inside the viewport: for an item of 50 in 600, alignment 0
    // gives 0, 0.5 gives 275 and 1 gives 550.
    const double want = alignment * (viewport - size);
    // Positions already include the current offset, so only the difference is added: offset 100,
    // start 400 and a wanted 275 give 225. A larger offset moves the items of a reversed list down
    // instead of up, hence the opposite sign.
    return p.reverse ? offset + (want - start) : offset + (start - want);
  }

  // A reversed list starts at its end edge: item 0 at the bottom (right),
  // later items above (left of) it, the offset counted up from there.
  void placeListItems(PrimitiveElement& e, const std::vector<std::pair<PrimitiveElement*, double>>& starts, Size size,
                      double offset) {
    // Needs the item sizes in their boxes, so it runs after the items' layout. It only writes
    // offsets and can be called again with another offset.
    const auto& p = e.props<ListProps>();
    bool vertical = p.axis == Axis::Vertical;
    for (const auto& [k, start] : starts) {
      const Size& ks = box(*k).size;
      if (!p.reverse) {
        box(*k).offset = vertical ? Offset{p.padding.left, p.padding.top + start - offset}
                                  : Offset{p.padding.left + start - offset, p.padding.top};
      } else if (vertical) {
        // In a list 600 high without padding, a first item of 50 sits at 550; scrolling by 100
        // moves it to 650, below the visible part.
        box(*k).offset = {p.padding.left, size.height - p.padding.bottom - start - ks.height + offset};
      } else {
        box(*k).offset = {size.width - p.padding.right - start - ks.width + offset, p.padding.top};
      }
    }
  }

  // The bars are measured first because the body gets exactly the height they leave: 600 with bars
  // of 56 and 80 leaves 464.
  Size scaffold(PrimitiveElement& e, BoxConstraints c) {
    Size s{finite(c.maxWidth, 800), finite(c.maxHeight, 600)};
    double top = 0, bottom = 0;
    if (auto* bar = kid(e, Slot::AppBar)) top = place(*bar, {s.width, s.width, 0, s.height}, {0, 0}).height;
    if (auto* bb = kid(e, Slot::BottomBar)) {
      Size bs = layout(*bb, {s.width, s.width, 0, s.height});
      bottom = bs.height;
      box(*bb).offset = {0, s.height - bottom};
    }
    if (auto* body = kid(e, Slot::Body))
      place(*body, BoxConstraints::tight({s.width, std::max(0.0, s.height - top - bottom)}), {0, top});
    if (auto* fab = kid(e, Slot::FloatingButton)) {
      Size fs = layout(*fab, BoxConstraints::loose(s));
      // Keeps 16 from the right edge and from the top of the bottom bar, so it needs that bar's
      // height.
      box(*fab).offset = {s.width - fs.width - 16, s.height - bottom - fs.height - 16};
    }
    // Placed 304 to the left, which is also its greatest width, so a laid-out drawer lies entirely
    // outside the scaffold.
    if (auto* drawer = kid(e, Slot::Drawer)) place(*drawer, {0, 304, s.height, s.height}, {-304, 0});
    return c.constrain(s);
  }

  Size appBar(PrimitiveElement& e, BoxConstraints c) {
    const auto& p = e.props<AppBarProps>();
    double w = finite(c.maxWidth, 800);
    double x = 0;
    // The 8 is the inset of 4 on both sides of the leading child; without one the title starts
    // from 0.
    if (auto* lead = kid(e, Slot::Leading)) x = place(*lead, BoxConstraints::loose({56, p.height}), {4, 4}).width + 8;
    double right = w;
    auto actions = kids(e, Slot::Actions);
    // Goes from the last action to the first, so that they stand in order and end at the right
    // edge.
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
      Size s = layout(**it, BoxConstraints::loose({w, p.height}));
      right -= s.width;
      box(**it).offset = {right, (p.height - s.height) / 2};
    }
    if (auto* title = kid(e, Slot::Title)) {
      // The title gets what is left between the two sides. At 400 wide, a leading child of 48 and
      // two actions of 48 leave 304 - 56 - 16 = 232, starting at 72.
      double tw = std::max(0.0, right - x - 16);
      Size s = layout(*title, BoxConstraints::loose({tw, p.height}));
      box(*title).offset = {x + 16, (p.height - s.height) / 2};
    }
    double h = p.height;
    // Lies below the toolbar at full width and makes the bar higher by its own height.
    if (auto* bottom = kid(e, Slot::Bottom)) h += place(*bottom, {w, w, 0, kInfinity}, {0, p.height}).height;
    return c.constrain({w, h});
  }

  Size listTile(PrimitiveElement& e, BoxConstraints c) {
    const auto& p = e.props<ListTileProps>();
    double w = finite(c.maxWidth, 400);
    // The least height of the tile; a subtitle takes precedence over `dense`.
    double h = kid(e, Slot::Subtitle) ? 72 : (p.dense ? 48 : 56);
    double x = p.padding.left;
    if (auto* lead = kid(e, Slot::Leading)) x += place(*lead, BoxConstraints::loose({56, h}), {x, 8}).width + 16;
    double right = w - p.padding.right;
    if (auto* tr = kid(e, Slot::Trailing)) {
      Size s = layout(*tr, BoxConstraints::loose({w / 2, h}));
      right -= s.width;
      box(*tr).offset = {right, (h - s.height) / 2};
    }
    // Leading and trailing children are measured first, as the texts share the width between them,
    // less a gap of 8.
    double tw = std::max(0.0, right - x - 8);
    double y = 8;
    if (auto* t = kid(e, Slot::Title)) y += place(*t, BoxConstraints::loose({tw, h}), {x, y}).height;
    if (auto* st = kid(e, Slot::Subtitle)) y += place(*st, BoxConstraints::loose({tw, h}), {x, y}).height;
    // Taller texts make the tile grow: title and subtitle of 16.8 each need 8 + 33.6 + 8 = 49.6,
    // so the tile stays at 72.
    return c.constrain({w, std::max(h, y + 8)});
  }

  Size dialog(PrimitiveElement& e, BoxConstraints c) {
    const auto& p = e.props<DialogProps>();
    double maxW = std::min(p.maxWidth.value_or(560.0), finite(c.maxWidth, 560) - p.insetPadding.horizontal());
    // Never below 280 for the inner layout, even in a narrower window; only the size returned at
    // the end is held to the constraints.
    double w = std::max(280.0, maxW);
    double y = 24;
    // The order of this list is the order from top to bottom. Each part is inset by 24 on both
    // sides and followed by a gap of 16.
    for (Slot s : {Slot::Icon, Slot::Title, Slot::Content, Slot::Child})
      for (auto* k : kids(e, s)) y += place(*k, {0, w - 48, 0, kInfinity}, {24, y}).height + 16;
    double x = w - 24;
    double rowH = 0;
    auto actions = kids(e, Slot::Actions);
    // Placed from the right edge inwards, last action first, with 8 between them; the tallest sets
    // the height of the row.
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
      Size s = layout(**it, BoxConstraints::loose({w, 48}));
      x -= s.width;
      box(**it).offset = {x, y};
      x -= 8;
      rowH = std::max(rowH, s.height);
    }
    return c.constrain({w, y + rowH + 24});
  }

  Size modal(PrimitiveElement& e, BoxConstraints c) {
    const auto& p = e.props<ModalRouteProps>();
    Size s{finite(c.maxWidth, 800), finite(c.maxHeight, 600)};
    PrimitiveElement* child = kid(e, Slot::Child);
    if (!child) return s;
    switch (p.kind) {
      case ModalKind::BottomSheet: {
        // Without scroll control a sheet may take 9/16 of the height: 405 of 720.
        double maxH = p.scrollControlled ? s.height : s.height * 9 / 16;
        Size k = layout(*child, {s.width, s.width, 0, maxH});
        // Needs the child's height, because the sheet rests on the bottom edge.
        box(*child).offset = {0, s.height - k.height};
        break;
      }
      case ModalKind::Menu: {
        Size k = layout(*child, BoxConstraints::loose({std::min(280.0, s.width), s.height}));
        // Centred horizontally and always 56 from the top; the position of whatever opened the
        // menu is not considered.
        box(*child).offset = {std::max(0.0, s.width - k.width) / 2, 56};
        break;
      }
      default: {
        Size k = layout(*child, BoxConstraints::loose(s));
        // Centred on both axes, but never starting above the top edge.
        box(*child).offset = {(s.width - k.width) / 2, std::max(0.0, (s.height - k.height) / 2)};
        break;
      }
    }
    return s;
  }

  Size root(PrimitiveElement& e, BoxConstraints c) {
    Size s{finite(c.maxWidth, 1280), finite(c.maxHeight, 720)};
    for (const auto& rc : e.renderChildren()) {
      if (rc.slot == Slot::Message) {
        // Leaves at least 16 on each side. In a window 1280 wide the message is 600 wide and
        // starts at 340.
        double w = std::min(600.0, s.width - 32);
        Size m = layout(*rc.element, {w, w, 0, s.height});
        box(*rc.element).offset = {(s.width - w) / 2, s.height - m.height - 16};
      } else {
        // Everything else fills the window, so those children lie on top of each other.
        place(*rc.element, BoxConstraints::tight(s), {0, 0});
      }
    }
    return s;
  }

  // Stacks the slots in the given order. Every child is followed by 8, the last one too: two of 48
  // with a pad of 8 give 8 + 56 + 56 + 8 = 128.
  Size column(PrimitiveElement& e, BoxConstraints c, const std::vector<Slot>& order, double pad) {
    double w = finite(c.maxWidth, 360);
    double y = pad;
    for (Slot s : order)
      for (auto* k : kids(e, s)) y += place(*k, {0, w - 2 * pad, 0, kInfinity}, {pad, y}).height + 8;
    return c.constrain({w, y + pad});
  }

  Size buttonLike(PrimitiveElement& e, BoxConstraints c) {
    const auto& p = e.props<ButtonProps>();
    // Returns before style, label and full width are looked at, so none of them affects an icon
    // button.
    if (p.variant == ButtonVariant::Icon) return fixed(e, c, {48, 48});
    EdgeInsets pad = p.style.padding.value_or(EdgeInsets::symmetric(24, 10));
    Size content{0, 20};
    // A child replaces label and icon for the measurement.
    if (auto* child = kid(e, Slot::Child)) {
      content = place(*child, c.deflate(pad).loosen(), {pad.left, pad.top});
    } else {
      const std::string& shown = buttonLabel(p, e.busy());
      content.width = textWidth(shown, 14);
      // A busy button reserves the icon's 18 even without an icon. A shown label of four
      // characters with an icon is 30.8 + 18 + 8 = 56.8 wide, or 104.8 with the default padding.
      if (!p.icon.empty() || e.busy()) content.width += 18 + (shown.empty() ? 0 : 8);
    }
    double w = content.width + pad.horizontal();
    double h = std::max(p.style.minHeight.value_or(40.0), content.height + pad.vertical());
    // The minimum width is applied after this and can only widen the button; the parent's limits
    // have the last word.
    if (p.fullWidth && c.hasBoundedWidth()) w = c.maxWidth;
    if (p.style.minWidth) w = std::max(w, *p.style.minWidth);
    return c.constrain({w, h});
  }

  // Picks the rule for each kind. Containers recurse through layout() or place(), while simple
  // controls get nominal sizes. It must leave every child it shows with a box set in this pass,
  // since rectOf() reads those boxes.
  Size measure(PrimitiveElement& e, BoxConstraints c) {
    switch (e.primitiveKind()) {
      case PrimitiveKind::Empty: return c.constrain({0, 0});
      case PrimitiveKind::Text: return text(e, c);
      case PrimitiveKind::Icon: {
        double s = e.props<IconProps>().size;
        return c.constrain({s, s});
      }
      case PrimitiveKind::Image: {
        const auto& p = e.props<ImageProps>();
        // A missing height falls back to the width, so a width of 120 alone gives a square. The
        // load state plays no part, so the size stays the same when an image loads or fails.
        Size want{p.width.value_or(finite(c.maxWidth, 0)), p.height.value_or(p.width.value_or(0))};
        return fixed(e, c, c.constrain(want));
      }
      case PrimitiveKind::Canvas: {
        const auto& p = e.props<CanvasProps>();
        return c.constrain({p.width.value_or(finite(c.maxWidth, 0)), p.height.value_or(finite(c.maxHeight, 0))});
      }
      case PrimitiveKind::Box: return boxLayout(e, c);
      case PrimitiveKind::Row: return flex(e, c, true);
      case PrimitiveKind::Column:
      case PrimitiveKind::MenuList:
        // Shares the case label with Column but is measured as a padded column, without flex or
        // alignment.
        if (e.primitiveKind() == PrimitiveKind::MenuList) return column(e, c, {Slot::Children}, 8);
        return flex(e, c, false);
      case PrimitiveKind::Stack: return stack(e, c);
      case PrimitiveKind::Wrap: return wrap(e, c);
      case PrimitiveKind::Grid: return grid(e, c);
      case PrimitiveKind::Visibility:
        if (!e.props<VisibilityProps>().visible) {
          // Hidden children are laid out at zero size, so their boxes do not keep the place they
          // had while visible.
          for (const auto& rc : e.renderChildren()) place(*rc.element, BoxConstraints::tight({0, 0}), {0, 0});
          return c.constrain({0, 0});
        }
        return stackAll(e, c);
      case PrimitiveKind::AspectRatio: {
        double ratio = e.props<AspectRatioProps>().ratio;
        // Starts from the width, or derives it from the height when the width is unbounded.
        double w = finite(c.maxWidth, finite(c.maxHeight, 0) * ratio);
        double h = ratio > 0 ? w / ratio : 0;
        // Too high for the parent, so the height leads instead: ratio 1 in 400x200 first gives
        // 400x400 and then 200x200.
        if (h > c.maxHeight) {
          h = c.maxHeight;
          w = h * ratio;
        }
        Size s = c.constrain({w, h});
        for (const auto& rc : e.renderChildren()) place(*rc.element, BoxConstraints::tight(s), {0, 0});
        return s;
      }
      case PrimitiveKind::Scroll: return scrollView(e, c);
      case PrimitiveKind::List: return list(e, c);
      case PrimitiveKind::PageView: {
        Size s{finite(c.maxWidth, 400), finite(c.maxHeight, 300)};
        auto pages = kids(e, Slot::Children);
        int shown = e.shownChild();
        for (size_t i = 0; i < pages.size(); ++i)
          place(*pages[i], BoxConstraints::tight(s), {(double(i) - shown) * s.width, 0});
        return c.constrain(s);
      }
      case PrimitiveKind::PageIndicator: {
        const auto& p = e.props<PageIndicatorProps>();
        return c.constrain({p.count * p.dotSize * 2, p.dotSize});
      }
      case PrimitiveKind::CollapsingHeader: {
        const auto& p = e.props<CollapsingHeaderProps>();
        Size s{finite(c.maxWidth, 800), finite(c.maxHeight, 600)};
        double offset = e.scrollController() ? e.scrollController()->offset() : 0;
        // The header gives up height as the content scrolls, down to its collapsed height: from
        // 200 to 56, offset 100 leaves 100 and offset 180 leaves 56.
        double header = std::max(p.collapsedHeight, p.expandedHeight - offset);
        for (Slot slot : {Slot::Background, Slot::Leading, Slot::Title})
          for (auto* k : kids(e, slot)) place(*k, BoxConstraints::loose({s.width, header}), {0, 0});
        for (auto* k : kids(e, Slot::Actions)) place(*k, BoxConstraints::loose({s.width, header}), {s.width - 48, 0});
        if (auto* body = kid(e, Slot::Body))
          place(*body, BoxConstraints::tight({s.width, std::max(0.0, s.height - header)}), {0, header});
        return c.constrain(s);
      }
      case PrimitiveKind::Button: return buttonLike(e, c);
      case PrimitiveKind::TextField: {
        const auto& p = e.props<TextFieldProps>();
        double w = finite(c.maxWidth, 240);
        int lines = p.maxLines == 1 ? 1 : std::max(p.minLines, 1);
        // Growing with its text (to maxHeight): a line per line of text.
        if (p.maxHeight && e.textController()) {
          const std::string& text = e.textController()->text();
          lines = std::max(lines, 1 + int(std::count(text.begin(), text.end(), '\n')));
        }
        // One line gives 56 and three give 96.
        double h = 36 + lines * 20;
        // The cap never goes below 56, the height of one line. The row for helper, error or
        // counter is added after it and so can exceed maxHeight.
        if (p.maxHeight) h = std::min(h, std::max(*p.maxHeight, 56.0));
        h += (!p.helper.empty() || e.shownError() || p.maxLength > 0) ? 20 : 0;
        double x = 12;
        for (auto* k : kids(e, Slot::Prefix)) x += place(*k, BoxConstraints::loose({w, h}), {x, 12}).width + 8;
        for (auto* k : kids(e, Slot::Suffix)) {
          Size s = layout(*k, BoxConstraints::loose({w, h}));
          box(*k).offset = {w - s.width - 12, 12};
        }
        return c.constrain({w, h});
      }
      case PrimitiveKind::Checkbox: return c.constrain({40 + textWidth(e.props<CheckboxProps>().label, 14), 40});
      case PrimitiveKind::Switch: return c.constrain({52 + textWidth(e.props<SwitchProps>().label, 14), 40});
      case PrimitiveKind::Radio: return c.constrain({40 + textWidth(e.props<RadioProps>().label, 14), 40});
      case PrimitiveKind::Segmented: {
        double w = 0;
        for (auto& s : e.props<SegmentedProps>().segments) w += textWidth(s.label, 14) + 48;
        return c.constrain({w, 40});
      }
      case PrimitiveKind::Chip: {
        const auto& p = e.props<ChipProps>();
        // An icon or avatar adds 26, and so does the delete button. Four characters with an icon
        // give 30.8 + 32 + 26 = 88.8.
        double w =
            textWidth(p.label, 14) + 32 + (p.icon.empty() && !kid(e, Slot::Avatar) ? 0 : 26) + (p.onDeleted ? 26 : 0);
        for (auto* k : kids(e, Slot::Avatar)) place(*k, BoxConstraints::loose({24, 24}), {8, 4});
        return c.constrain({w, 32});
      }
      case PrimitiveKind::Dropdown: return fixed(e, c, {finite(c.maxWidth, 240), 56});
      case PrimitiveKind::MenuButton:
        if (kid(e, Slot::Child)) return stackAll(e, c.loosen());
        return c.constrain({48, 48});
      case PrimitiveKind::Stepper: {
        Size s = column(e, c, {Slot::Children, Slot::Actions}, 0);
        // The steps have no elements of their own here, so each adds 72 to the height of the
        // children and actions.
        return c.constrain({s.width, s.height + 72.0 * double(e.props<StepperProps>().steps.size())});
      }
      case PrimitiveKind::Rating: {
        const auto& p = e.props<RatingProps>();
        return c.constrain({p.max * p.size, p.size});
      }
      case PrimitiveKind::Slider: return c.constrain({finite(c.maxWidth, 200), 40});
      case PrimitiveKind::Progress: {
        const auto& p = e.props<ProgressProps>();
        if (p.kind == ProgressKind::Linear) return c.constrain({finite(c.maxWidth, 200), p.strokeWidth});
        return fixed(e, c, {p.size, p.size});
      }
      case PrimitiveKind::Divider: {
        const auto& p = e.props<DividerProps>();
        // The line lies within its space, so the larger of the two counts.
        double t = std::max(p.thickness, p.space);
        return p.axis == Axis::Horizontal ? c.constrain({finite(c.maxWidth, 0), t})
                                          : c.constrain({t, finite(c.maxHeight, 0)});
      }
      case PrimitiveKind::ListTile: return listTile(e, c);
      case PrimitiveKind::AppBar: return appBar(e, c);
      case PrimitiveKind::Scaffold: return scaffold(e, c);
      case PrimitiveKind::TabBar: return fixed(e, c, {finite(c.maxWidth, 400), 48});
      case PrimitiveKind::TabView: {
        Size s{finite(c.maxWidth, 400), finite(c.maxHeight, 300)};
        // Every tab gets the full area at the same place; a rectangle alone does not tell which
        // tab is shown.
        for (auto* k : kids(e, Slot::Children)) place(*k, BoxConstraints::tight(s), {0, 0});
        return c.constrain(s);
      }
      case PrimitiveKind::NavigationRail: {
        Size s{e.props<NavigationProps>().extended ? 256.0 : 80.0, finite(c.maxHeight, 600)};
        return fixed(e, c, s);
      }
      case PrimitiveKind::NavigationBar: return fixed(e, c, {finite(c.maxWidth, 400), 80});
      case PrimitiveKind::Dialog: return dialog(e, c);
      case PrimitiveKind::DraggableSheet: {
        double h = finite(c.maxHeight, 600) * e.sheetExtent();
        Size s{finite(c.maxWidth, 400), h};
        for (auto* k : kids(e, Slot::Child)) place(*k, BoxConstraints::tight(s), {0, 0});
        return c.constrain(s);
      }
      case PrimitiveKind::DatePicker: return c.constrain({328, 360});
      case PrimitiveKind::TimePicker: return c.constrain({328, 300});
      case PrimitiveKind::PageStack: {
        Size s{finite(c.maxWidth, 1280), finite(c.maxHeight, 720)};
        for (auto* k : kids(e, Slot::Children)) place(*k, BoxConstraints::tight(s), {0, 0});
        return c.constrain(s);
      }
      case PrimitiveKind::Root: return root(e, c);
      case PrimitiveKind::ModalRoute: return modal(e, c);
      case PrimitiveKind::FloatingMessage: {
        double w = finite(c.maxWidth, 600);
        double x = w - 8;
        // Actions go first, from the right edge inwards with the first one rightmost, because the
        // content gets only the width left of them.
        for (auto* k : kids(e, Slot::Actions)) {
          Size s = layout(*k, BoxConstraints::loose({w / 2, 48}));
          x -= s.width;
          box(*k).offset = {x, 4};
        }
        for (auto* k : kids(e, Slot::Content)) place(*k, BoxConstraints::loose({std::max(0.0, x - 16), 200}), {16, 14});
        return c.constrain({w, 48});
      }
      case PrimitiveKind::MenuItem: return c.constrain({finite(c.maxWidth, 200), 48});
      case PrimitiveKind::Badge:
      default: return stackAll(e, c);
    }
  }
};

HeadlessRenderer::HeadlessRenderer() : impl_(std::make_unique<Impl>()) { impl_->self = this; }
HeadlessRenderer::~HeadlessRenderer() = default;

std::unique_ptr<NativeHandle> HeadlessRenderer::create(PrimitiveElement& element) {
  ++created_;
  // Only queued here; the state is reported in frameFinished().
  if (element.primitiveKind() == PrimitiveKind::Image) impl_->pendingImages.insert(&element);
  return std::make_unique<HeadlessBox>();
}

void HeadlessRenderer::update(PrimitiveElement& element, const Primitive& old) {
  ++updated_;
  // A changed source starts a new load. Other changed props leave the reported state as it is.
  if (element.primitiveKind() == PrimitiveKind::Image &&
      !(propsOf<ImageProps>(old).source == element.props<ImageProps>().source))
    impl_->pendingImages.insert(&element);
}

// Nothing to keep in step: each layout reads renderChildren() afresh.
void HeadlessRenderer::setChildren(PrimitiveElement&, const std::vector<RenderChild>&) {}

void HeadlessRenderer::destroy(PrimitiveElement& element) {
  ++destroyed_;
  impl_->pendingImages.erase(&element);
  // Both collections hold raw pointers used as keys, so they have to forget the element before it
  // is gone.
  impl_->shownItems.erase(&element);
  if (root_ == &element) root_ = nullptr;
}

void HeadlessRenderer::stateChanged(PrimitiveElement&, StateChange) {}
// There is no native focus to wait for, so the element is told at once.
void HeadlessRenderer::requestFocus(PrimitiveElement& element) { element.focusChanged(true); }
// An explicit scroll overrides a pending request to show an item. The offset itself is read from
// the scroll controller at the next layout.
void HeadlessRenderer::scrollTo(PrimitiveElement& element, double) { impl_->shownItems.erase(&element); }

void HeadlessRenderer::showItem(PrimitiveElement& element, int index, double alignment) {
  if (element.primitiveKind() != PrimitiveKind::List || element.props<ListProps>().itemCount <= 0) return;
  // A newer request for the same list replaces the older one. The index is checked during layout,
  // when the built range is known.
  impl_->shownItems[&element] = {index, alignment};
  element.tree().requestFrame();  // placed at the next layout
}

// Uses the boxes of the last layout. The result is not clamped to the scroll range.
std::optional<double> HeadlessRenderer::itemOffset(PrimitiveElement& element, int index, double alignment) {
  if (element.primitiveKind() != PrimitiveKind::List) return std::nullopt;
  return impl_->itemOffset(element, index, alignment);
}

void HeadlessRenderer::frameFinished() {
  if (impl_->pendingImages.empty()) return;
  // Takes the whole set first: reporting a state can lead to code that queues images again, which
  // would disturb the loop. Those wait for the next frame.
  auto pending = std::move(impl_->pendingImages);
  impl_->pendingImages.clear();
  for (PrimitiveElement* e : pending) {
    if (!e->mounted()) continue;
    const auto& src = e->props<ImageProps>().source;
    // The result for a source that neither the resolver nor the rules below handle; without a
    // resolver, only bytes and files can load.
    ImageLoadState state = ImageLoadState::Failed;
    // A resolver decides for every kind of source, so the checks below are then skipped.
    if (imageResolver) {
      state = imageResolver(src);
    } else if (src.kind == ImageSource::Kind::Bytes) {
      // Bytes count as loaded when there are any; they are not decoded.
      state = src.bytes && !src.bytes->empty() ? ImageLoadState::Loaded : ImageLoadState::Failed;
    } else if (src.kind == ImageSource::Kind::File) {
      state =
          g_file_test(src.location.c_str(), G_FILE_TEST_IS_REGULAR) ? ImageLoadState::Loaded : ImageLoadState::Failed;
    }
    e->imageStateChanged(state);
  }
}

void HeadlessRenderer::layout(Size window) {
  if (!root_) return;
  // Tight constraints make the root exactly as large as the window. A call before there is a root
  // does nothing.
  impl_->layout(*root_, BoxConstraints::tight(window));
  // The root has no parent to place it.
  box(*root_).offset = {0, 0};
}

Rect HeadlessRenderer::rectOf(const PrimitiveElement& element) const {
  auto* b = element.handleAs<HeadlessBox>();
  if (!b) return {};
  Offset at = b->offset;
  // Offsets are relative to the nearest primitive parent, so adding them along the chain gives
  // window coordinates: an item at (8, 100) in a list at (0, 56) is at (8, 156). Nothing is
  // clipped, so the rectangle of a scrolled-away item can lie outside the window.
  for (PrimitiveElement* p = element.primitiveParent(); p; p = p->primitiveParent())
    if (auto* pb = p->handleAs<HeadlessBox>()) {
      at.x += pb->offset.x;
      at.y += pb->offset.y;
    }
  return {at.x, at.y, b->size.width, b->size.height};
}

Size HeadlessRenderer::sizeOf(const PrimitiveElement& element) const {
  auto* b = element.handleAs<HeadlessBox>();
  // An element without a handle has the default size instead of causing an error.
  return b ? b->size : Size{};
}

}  // namespace engine
