#pragma once
// Small types shared by the primitive families.

#include <functional>
#include <string>

#include "engine/async/task.h"
#include "engine/ui/color.h"
#include "engine/ui/decoration.h"
#include "engine/ui/geometry.h"
#include "engine/ui/node.h"
#include "engine/ui/primitive.h"
#include "engine/ui/text_style.h"

namespace engine {

class BuildContext;
class TextEditingController;
class FocusNode;
class ScrollController;
class TabController;
class PageController;

using Callback = std::function<void()>;
template <typename T>
using ValueChanged = std::function<void(T)>;
using NodeBuilder = std::function<Node(BuildContext&)>;
// Work a press starts. The control that runs it holds itself busy (refuses
// presses, shows it works) from the press until the task ends, however it
// ends; see ButtonProps::action.
using Action = std::function<Task<void>()>;
using IndexedBuilder = std::function<Node(BuildContext&, int index)>;

// What assistive technologies are told about a primitive. An empty label
// means "use the visible text".
enum class SemanticRole {
  None,
  Button,
  Link,
  Header,
  Image,
  TextField,
  Checkbox,
  Switch,
  Radio,
  Tab,
  Slider,
  ProgressBar,
  List,
  ListItem,
  Dialog,
  Menu,
  MenuItem,
  Alert,
  Group,
};

struct Semantics {
  std::string label;
  SemanticRole role = SemanticRole::None;
  std::string hint;
  bool excluded = false;  // hidden from assistive technologies
  friend bool operator==(const Semantics&, const Semantics&) = default;
};

enum class TextAlign { Start, Center, End, Justify };

enum class MouseCursor { Default, Pointer, Text, Grab, Forbidden };

}  // namespace engine
