#pragma once
// Forms: text fields below a Form register with its controller, which
// validates them together (each field then shows its validator's answer).

#include <vector>

#include "engine/ui/component.h"
#include "engine/ui/primitives/controls.h"

namespace engine {

class PrimitiveElement;

class FormController {
 public:
  FormController() = default;
  FormController(const FormController&) = delete;
  FormController& operator=(const FormController&) = delete;
  ~FormController();

  // Runs every field's validator and shows the answers; true when all passed.
  bool validate();
  // Clears the shown validation errors.
  void reset();

  void attach(PrimitiveElement* field);
  void detach(PrimitiveElement* field);
  AutovalidateMode mode = AutovalidateMode::Disabled;

 private:
  std::vector<PrimitiveElement*> fields_;
};

struct FormProps {
  FormController* controller = nullptr;
  AutovalidateMode autovalidate = AutovalidateMode::Disabled;
  Node child;
};
Node Form(FormProps props);

class FormScope final : public InheritedComponent {
 public:
  FormScope(FormController* c, Node child) : InheritedComponent(std::move(child)), controller(c) {}
  FormController* controller;
  bool updateShouldNotify(const InheritedComponent& old) const override {
    return static_cast<const FormScope&>(old).controller != controller;
  }
};

}  // namespace engine
