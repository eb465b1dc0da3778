#pragma once
// GtkRenderer: draws the engine's primitive elements as GTK 3 widgets,
// styled by CSS generated from the theme, with cairo for what CSS cannot
// express (box decorations, canvases, ratings, rings).

#include <memory>

#include "engine/ui/renderer.h"

typedef struct _GtkWidget GtkWidget;

namespace engine {

class GtkRenderer final : public Renderer {
 public:
  GtkRenderer();
  ~GtkRenderer() override;

  // The widget of the root primitive (null before the first frame).
  GtkWidget* rootWidget() const;
  // The widget drawing `element` (null when it has none).
  static GtkWidget* widgetOf(const PrimitiveElement& element);

  std::unique_ptr<NativeHandle> create(PrimitiveElement& element) override;
  void update(PrimitiveElement& element, const Primitive& old) override;
  void setChildren(PrimitiveElement& parent, const std::vector<RenderChild>& children) override;
  void destroy(PrimitiveElement& element) override;
  bool detached(const PrimitiveElement& element) const override;
  void setRoot(PrimitiveElement* root) override;
  void stateChanged(PrimitiveElement& element, StateChange what) override;
  void requestFocus(PrimitiveElement& element) override;
  void scrollTo(PrimitiveElement& element, double offset) override;
  void showItem(PrimitiveElement& element, int index, double alignment) override;
  std::optional<double> itemOffset(PrimitiveElement& element, int index, double alignment) override;
  void frameFinished() override;
  bool createsOnlyShown() const override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
