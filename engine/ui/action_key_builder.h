#pragma once
// ActionKeyBuilder: shows elsewhere on the page that the work of a press
// runs ("Starting conversation…" under a list whose rows share one key),
// without a flag of the page's own. It builds with whether an action of
// `key` (ButtonProps::actionKey) runs, and again whenever that changes.

#include <functional>
#include <string>

#include "engine/ui/component.h"

namespace engine {

class ActionKeyBuilder final : public StatefulComponent {
 public:
  ActionKeyBuilder(std::string key, std::function<Node(BuildContext&, bool running)> builder)
      : key(std::move(key)), builder(std::move(builder)) {}
  std::string key;
  std::function<Node(BuildContext&, bool running)> builder;
  std::unique_ptr<StateBase> createState() const override;
};

}  // namespace engine
