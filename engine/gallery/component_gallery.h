#pragma once
// ComponentGallery: one screen that shows every primitive of the engine once,
// with working controls (dialogs, sheets, pickers, messages open from it).
// Tests mount it headless; the desktop runner can show it as a smoke screen.

#include "engine/ui/component.h"

namespace engine {

class ComponentGallery final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

}  // namespace engine
