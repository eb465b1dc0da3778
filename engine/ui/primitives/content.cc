/*
 * Builds the nodes for text, icons, images and canvases. A builder takes its props by value, moves
 * its main argument into them where it has one, and passes them to makePrimitive with a kind. Rich
 * text is also flattened, so its node carries both the spans and their plain text. Only images add
 * a visitor, which chooses the child slot by load state.
 */
#include "engine/ui/primitives/content.h"

#include "engine/ui/element.h"
#include "engine/ui/primitives/make_primitive.h"

namespace engine {

namespace {

void appendPlain(const std::vector<TextSpan>& spans, std::string& out) {
  for (const auto& s : spans) {
    out += s.text;
    appendPlain(s.children, out);
  }
}

// The slot depends on the element's state, not the props alone; a loaded image gets no child.
void visitImage(const Primitive& p, ChildSink& s) {
  const auto& props = propsOf<ImageProps>(p);
  switch (s.element().imageState()) {
    case ImageLoadState::Loading: addIf(s, Slot::Placeholder, props.placeholder); break;
    case ImageLoadState::Failed: addIf(s, Slot::Error, props.error); break;
    case ImageLoadState::Loaded: break;
  }
}

}  // namespace

std::string plainText(const std::vector<TextSpan>& spans) {
  std::string out;
  appendPlain(spans, out);
  return out;
}

Node Text(std::string text, TextProps props) {
  props.text = std::move(text);
  return makePrimitive(PrimitiveKind::Text, std::move(props));
}

Node RichText(std::vector<TextSpan> spans, TextProps props) {
  props.spans = std::move(spans);
  // Reads props.spans because `spans` has just been moved from; any text the caller set is
  // overwritten.
  props.text = plainText(props.spans);
  return makePrimitive(PrimitiveKind::Text, std::move(props));
}

Node Icon(std::string name, IconProps props) {
  props.name = std::move(name);
  return makePrimitive(PrimitiveKind::Icon, std::move(props));
}

Node Image(ImageSource source, ImageProps props) {
  props.source = std::move(source);
  return makePrimitive(PrimitiveKind::Image, std::move(props), &visitImage);
}

Node Canvas(CanvasProps props) { return makePrimitive(PrimitiveKind::Canvas, std::move(props)); }

}  // namespace engine
