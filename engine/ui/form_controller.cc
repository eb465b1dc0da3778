/*
 * Runs validation and reset over the attached fields, and hands the controller down to a Form's
 * child through FormScope.
 */
#include "engine/ui/form_controller.h"

#include <algorithm>

#include "engine/ui/element.h"

namespace engine {

FormController::~FormController() = default;

bool FormController::validate() {
  bool ok = true;
  // The loop runs over a copy, since a validator may cause fields to attach or detach. It does not
  // stop at the first error, so each field gets to show its own.
  auto fields = fields_;
  for (PrimitiveElement* f : fields) {
    f->validate();
    if (f->shownError()) ok = false;
  }
  return ok;
}

void FormController::reset() {
  auto fields = fields_;
  for (PrimitiveElement* f : fields) f->resetField();
}

void FormController::attach(PrimitiveElement* field) {
  if (std::find(fields_.begin(), fields_.end(), field) == fields_.end()) fields_.push_back(field);
}

void FormController::detach(PrimitiveElement* field) { std::erase(fields_, field); }

namespace {

class FormComponent final : public StatelessComponent {
 public:
  explicit FormComponent(FormProps p) : props(std::move(p)) {}
  FormProps props;
  Node build(BuildContext&) const override {
    // Written on each build, so a mode set directly on the controller lasts only until the Form
    // builds again.
    if (props.controller) props.controller->mode = props.autovalidate;
    return Node(FormScope(props.controller, props.child));
  }
};

}  // namespace

Node Form(FormProps props) { return make<FormComponent>(std::move(props)); }

}  // namespace engine
