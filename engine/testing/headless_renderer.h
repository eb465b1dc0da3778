#pragma once
// HeadlessRenderer: a renderer without a display. It keeps one box per
// primitive element and lays the tree out with a box-constraints model close
// enough to the GTK one for responsive layouts (LayoutBuilder widths, Expanded
// splits, grid columns, lazy list ranges) to be tested.

#include <functional>
#include <optional>

#include "engine/ui/primitives/content.h"
#include "engine/ui/renderer.h"

namespace engine {

class HeadlessRenderer final : public Renderer {
 public:
  HeadlessRenderer();
  ~HeadlessRenderer() override;

  std::unique_ptr<NativeHandle> create(PrimitiveElement& element) override;
  void update(PrimitiveElement& element, const Primitive& old) override;
  void setChildren(PrimitiveElement& parent, const std::vector<RenderChild>& children) override;
  void destroy(PrimitiveElement& element) override;
  void setRoot(PrimitiveElement* root) override { root_ = root; }
  void stateChanged(PrimitiveElement& element, StateChange what) override;
  void requestFocus(PrimitiveElement& element) override;
  void scrollTo(PrimitiveElement& element, double offset) override;
  void showItem(PrimitiveElement& element, int index, double alignment) override;
  std::optional<double> itemOffset(PrimitiveElement& element, int index, double alignment) override;
  void frameFinished() override;

  // Lays the whole tree out in a window of `size`; reports constraints to
  // LayoutBuilders and item ranges to lazy lists (which may schedule a frame).
  void layout(Size window);
  // The box of a primitive in window coordinates, after layout.
  Rect rectOf(const PrimitiveElement& element) const;
  // The size given to a primitive at the last layout.
  Size sizeOf(const PrimitiveElement& element) const;

  // Decides how an image source loads (default: bytes load when not empty,
  // files when they exist, assets and URLs through `imageResolver` or fail).
  std::function<ImageLoadState(const ImageSource&)> imageResolver;

  // Counters for benchmarks and tests of in-place updates.
  size_t created() const { return created_; }
  size_t updated() const { return updated_; }
  size_t destroyed() const { return destroyed_; }
  PrimitiveElement* root() const { return root_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  PrimitiveElement* root_ = nullptr;
  size_t created_ = 0, updated_ = 0, destroyed_ = 0;
};

}  // namespace engine
