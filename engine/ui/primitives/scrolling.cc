/*
 * Builds the scrolling nodes and reports their children. ListBuilder is lazy: each visit calls the
 * item builder only for the range the element currently holds, while ListView takes finished nodes
 * and puts them in a scrolled column. The collapsing header may add a back button that the caller
 * did not supply, depending on where its page sits in the stack.
 */
#include "engine/ui/primitives/scrolling.h"

#include <algorithm>
#include <cstdint>

#include "engine/ui/element.h"
#include "engine/ui/overlay.h"
#include "engine/ui/primitives/controls.h"
#include "engine/ui/primitives/layout.h"
#include "engine/ui/primitives/make_primitive.h"

namespace engine {

namespace {

void visitScroll(const Primitive& p, ChildSink& s) { addIf(s, Slot::Child, propsOf<ScrollProps>(p).child); }

void visitList(const Primitive& p, ChildSink& s) {
  const auto& l = propsOf<ListProps>(p);
  if (!l.itemBuilder) return;
  PrimitiveElement& e = s.element();
  // The element's range can reach past the list, so it is cut at itemCount: a range of 10 to 40
  // over 25 items builds 10 to 24.
  int n = std::min(e.builtItems(), l.itemCount);
  for (int i = e.firstBuiltItem(); i < n; ++i) {
    Node item = l.itemBuilder(e, i);
    // Unkeyed items are matched by their index, so an item keeps its element
    // (and state) when the built window slides; tiny addresses are no object's.
    if (item.key().empty())
      item = std::move(item).withKey(Key::object(reinterpret_cast<const void*>(std::uintptr_t(i) + 1)));
    // Compares with itemCount, not n, so the last item of a partial window keeps its separator.
    // With 5 items and n at 3, item 2 gets one, but item 4 does not.
    if (l.separatorBuilder && i + 1 < l.itemCount) {
      // The separator travels with its item so that item indexes stay positions.
      Key k = item.key();
      FlexProps f;
      f.crossAxis = CrossAxisAlignment::Stretch;
      f.size = MainAxisSize::Min;
      f.children = {item, l.separatorBuilder(e, i)};
      item = l.axis == Axis::Vertical ? Column(std::move(f)) : Row(std::move(f));
      // The wrapper is now the list's direct child, so it needs the item's key to be matched
      // across rebuilds.
      if (!k.empty()) item = std::move(item).withKey(k);
    }
    s.add(Slot::Children, std::move(item));
  }
}

void visitRefresh(const Primitive& p, ChildSink& s) { addIf(s, Slot::Child, propsOf<RefreshProps>(p).child); }
void visitPages(const Primitive& p, ChildSink& s) { s.addAll(Slot::Children, propsOf<PageViewProps>(p).pages); }

void visitCollapsing(const Primitive& p, ChildSink& s) {
  const auto& c = propsOf<CollapsingHeaderProps>(p);
  PrimitiveElement& e = s.element();
  // A given leading node wins; on the first page of a stack without one, the slot stays unfilled.
  if (c.leading) {
    s.add(Slot::Leading, c.leading);
  } else if (onPushedPage(e)) {
    // As an app bar's: the pinned bar of a pushed page leads back.
    ButtonProps back;
    back.icon = "arrow_back";
    back.tooltip = "Back";
    // The navigator is looked up on press, not while building. The element is captured by
    // reference, so the callback must not run after the element is gone.
    back.onPressed = [&e] { Navigator::of(e).maybePop(); };
    s.add(Slot::Leading, IconButton(std::move(back)));
  }
  addIf(s, Slot::Title, c.title);
  addIf(s, Slot::Background, c.background);
  s.addAll(Slot::Actions, c.actions);
  addIf(s, Slot::Body, c.body);
}

}  // namespace

Node ScrollView(ScrollProps props, Node child) {
  props.child = std::move(child);
  return makePrimitive(PrimitiveKind::Scroll, std::move(props), &visitScroll);
}
Node ScrollView(Node child) { return ScrollView(ScrollProps{}, std::move(child)); }

Node ListBuilder(ListProps props) { return makePrimitive(PrimitiveKind::List, std::move(props), &visitList); }

Node ListView(std::vector<Node> children, EdgeInsets padding, ScrollController* controller) {
  FlexProps f;
  f.crossAxis = CrossAxisAlignment::Stretch;
  // Keeps the column as tall as its children instead of filling the space it is given.
  f.size = MainAxisSize::Min;
  f.children = std::move(children);
  return ScrollView({.controller = controller, .padding = padding}, Column(std::move(f)));
}

Node Refresh(RefreshProps props, Node child) {
  props.child = std::move(child);
  return makePrimitive(PrimitiveKind::Refresh, std::move(props), &visitRefresh);
}

Node PageView(PageViewProps props, std::vector<Node> pages) {
  // Pages passed here replace those in the props, but an empty list keeps them. visitPages reports
  // every page, not just the current one.
  if (!pages.empty()) props.pages = std::move(pages);
  return makePrimitive(PrimitiveKind::PageView, std::move(props), &visitPages);
}

// Has no child nodes, so it passes no visit function and the default of nullptr applies.
Node PageIndicator(PageIndicatorProps props) { return makePrimitive(PrimitiveKind::PageIndicator, std::move(props)); }

Node CollapsingHeader(CollapsingHeaderProps props) {
  return makePrimitive(PrimitiveKind::CollapsingHeader, std::move(props), &visitCollapsing);
}

}  // namespace engine
