#pragma once
// Content primitives: text, icons, images and a cairo canvas.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/primitives/common.h"

typedef struct _cairo cairo_t;

namespace engine {

enum class TextOverflow { Clip, Ellipsis, Fade, Visible };

struct TextSpan {
  std::string text;
  TextStyle style;
  std::vector<TextSpan> children;
  Callback onTap;  // a link inside the text
};

// Text (kind Text). `text` is the plain text; when `spans` is not empty it is
// rich text and `text` is ignored. maxLines 0 = unlimited.
struct TextProps {
  std::string text;
  std::vector<TextSpan> spans;
  TextStyle style;
  TextAlign align = TextAlign::Start;
  int maxLines = 0;
  TextOverflow overflow = TextOverflow::Clip;
  bool softWrap = true;
  bool selectable = false;
  Semantics semantics;
};
Node Text(std::string text, TextProps props = {});
Node RichText(std::vector<TextSpan> spans, TextProps props = {});
// The plain text of spans, in order (what a reader or finder sees).
std::string plainText(const std::vector<TextSpan>& spans);

// Icon (kind Icon): a glyph of the Material Icons font by ligature name
// ("lock", "visibility_off", "arrow_back").
struct IconProps {
  std::string name;
  double size = 24;
  std::optional<Color> color;  // absent: the theme's "icon" colour
  Semantics semantics;
};
Node Icon(std::string name, IconProps props = {});

struct ImageSource {
  enum class Kind { Asset, File, Bytes, Url };
  Kind kind = Kind::Asset;
  std::string location;  // asset path (relative to the assets folder), file path or URL
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;

  static ImageSource asset(std::string path) { return {Kind::Asset, std::move(path), nullptr}; }
  static ImageSource file(std::string path) { return {Kind::File, std::move(path), nullptr}; }
  static ImageSource url(std::string u) { return {Kind::Url, std::move(u), nullptr}; }
  static ImageSource fromBytes(std::shared_ptr<const std::vector<std::uint8_t>> b) {
    return {Kind::Bytes, {}, std::move(b)};
  }
  friend bool operator==(const ImageSource&, const ImageSource&) = default;
};

enum class BoxFit { Contain, Cover, Fill, FitWidth, FitHeight, None, ScaleDown };
enum class ImageLoadState { Loading, Loaded, Failed };

// Image (kind Image). The renderer loads the source and reports the state
// with PrimitiveElement::imageStateChanged; while loading the Placeholder
// slot shows `placeholder`, after a failure the Error slot shows `error`.
struct ImageProps {
  ImageSource source;
  std::optional<double> width, height;
  BoxFit fit = BoxFit::Contain;
  BorderRadius radius;
  Node placeholder;
  Node error;
  Semantics semantics;
};
Node Image(ImageSource source, ImageProps props = {});

// Canvas (kind Canvas): paint is called with a cairo context and the size
// given to the canvas. The renderer repaints whenever the node is updated.
struct CanvasProps {
  std::function<void(cairo_t*, Size)> paint;
  std::optional<double> width, height;
  std::function<void(Offset)> onTapAt;
  std::function<void(std::optional<Offset>)> onHover;  // nullopt: pointer left
  Semantics semantics;
};
Node Canvas(CanvasProps props);

}  // namespace engine
