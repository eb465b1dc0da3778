#pragma once
// Controls: buttons, text fields, toggles, chips, drop-downs, menus,
// steppers, ratings and sliders. A control with no callback is disabled.

#include <optional>
#include <regex>
#include <vector>

#include "engine/ui/primitives/common.h"

namespace engine {

class FormController;

enum class ButtonVariant { Filled, Tonal, Outlined, Text, Icon, Floating, ExtendedFloating, Elevated };

// Per-button overrides of the theme's look.
// Explicit colours of a button; a background or gradient given here is the
// fill in every state (a disabled button that has one is not faded).
struct ButtonStyle {
  std::optional<Color> background, foreground, borderColor;
  std::optional<Gradient> gradient;
  std::optional<double> borderWidth;
  std::optional<EdgeInsets> padding;
  std::optional<BorderRadius> radius;
  std::optional<TextStyle> textStyle;
  std::optional<double> minWidth, minHeight;
  std::vector<Shadow> shadows;
};

// Button (kind Button). Content: `child` when set, else `icon` and/or
// `label`. Enabled when onPressed or action is set and not busy; a busy
// button shows a progress indicator in place of its icon (before the label
// when it has none).
//
// `action`: work the press starts (in place of onPressed). The button is
// busy from the press (a second press in the same frame is refused) until
// the task ends, whoever owns it and however it ends. Inside a dialog or
// sheet, the route cannot be dismissed and its other controls take no press
// meanwhile. `actionKey` (optional) holds the busy state under that key
// for the whole window instead of in this button: rows of a list whose
// buttons are rebuilt, or two buttons for one thing ("boost/42"), stay busy
// while that key's action runs, and other keys are free.
struct ButtonProps {
  ButtonVariant variant = ButtonVariant::Filled;
  Callback onPressed;
  Action action;
  Callback onLongPress;
  std::string label;
  // Read in place of `label` while the button is busy ("Posting…").
  std::string busyLabel;
  std::string icon;
  Node child;
  bool busy = false;
  std::string actionKey;
  bool fullWidth = false;
  std::string tooltip;
  ButtonStyle style;
  FocusNode* focusNode = nullptr;
  bool autofocus = false;
  Semantics semantics;
};
Node FilledButton(ButtonProps props);
Node TonalButton(ButtonProps props);
Node OutlinedButton(ButtonProps props);
Node TextButton(ButtonProps props);
Node ElevatedButton(ButtonProps props);
Node IconButton(ButtonProps props);  // props.icon, props.tooltip
Node FloatingButton(ButtonProps props);
Node ExtendedFloatingButton(ButtonProps props);
bool buttonEnabled(const ButtonProps& p);
// The label a button shows: its busy label while busy, when it has one.
inline const std::string& buttonLabel(const ButtonProps& p, bool busy) {
  return busy && !p.busyLabel.empty() ? p.busyLabel : p.label;
}

// Text being edited: selection offsets count Unicode code points.
struct TextSelection {
  int base = 0;
  int extent = 0;
  static TextSelection collapsed(int at) { return {at, at}; }
  bool isCollapsed() const { return base == extent; }
  friend bool operator==(const TextSelection&, const TextSelection&) = default;
};
struct TextEditValue {
  std::string text;
  TextSelection selection;
  friend bool operator==(const TextEditValue&, const TextEditValue&) = default;
};

// Turns an edit into what the field keeps: `next` possibly changed, or
// `old` to refuse it.
struct InputFilter {
  std::function<TextEditValue(const TextEditValue& old, const TextEditValue& next)> apply;

  static InputFilter digitsOnly();
  // Digits with at most one '.', and at most maxDecimals after it (-1: any).
  static InputFilter decimal(int maxDecimals = -1);
  // At most n code points; longer input is cut.
  static InputFilter maxLength(int n);
  // Keeps only characters matching the one-character pattern (e.g. "[0-9+ ]").
  static InputFilter allow(const std::string& charPattern);
  // Refuses an edit whose whole text does not match (e.g. "^\\d{0,4}$").
  static InputFilter wholeText(const std::string& pattern);
};

enum class KeyboardType { Text, Number, Decimal, Phone, Email, Url, Multiline, Name };
enum class KeyboardAction { Unspecified, Next, Done, Search, Send, Go, Newline, Previous };
enum class TextCapitalization { None, Words, Sentences, Characters };
enum class AutovalidateMode { Disabled, OnUserInteraction, Always };

// TextField (kind TextField). Without a controller/focus node the element
// owns its own, kept across rebuilds. The error shown is `errorText`, or the
// validator's answer once the field was validated (see FormController).
// Multi-line: maxLines 0 grows without limit; minLines is the starting height.
// maxLength > 0 limits the text and shows "n/max" when showCounter.
// Slots: Prefix, Suffix (optional nodes around the text).
struct TextFieldProps {
  TextEditingController* controller = nullptr;
  FocusNode* focusNode = nullptr;
  std::string initialText;  // only when there is no controller
  std::string label;
  std::string hint;
  std::string helper;
  std::optional<std::string> errorText;
  std::string prefixIcon;
  std::string suffixIcon;
  std::string prefixText;
  std::string suffixText;
  Node prefix;
  Node suffix;
  bool obscure = false;
  bool multiline = false;
  int minLines = 1;
  int maxLines = 1;
  int maxLength = 0;
  bool showCounter = true;
  std::vector<InputFilter> filters;
  KeyboardType keyboard = KeyboardType::Text;
  KeyboardAction action = KeyboardAction::Unspecified;
  TextCapitalization capitalization = TextCapitalization::None;
  ValueChanged<std::string> onChanged;
  ValueChanged<std::string> onSubmitted;
  Callback onTap;
  std::function<std::optional<std::string>(const std::string&)> validator;
  AutovalidateMode autovalidate = AutovalidateMode::Disabled;
  bool autofocus = false;
  bool enabled = true;
  bool readOnly = false;
  bool autocorrect = true;
  TextStyle style;
  TextAlign align = TextAlign::Start;
  bool filled = true;
  Semantics semantics;
};
Node TextField(TextFieldProps props);

// Checkbox (kind Checkbox). value nullopt = the third (mixed) state.
struct CheckboxProps {
  std::optional<bool> value = false;
  ValueChanged<bool> onChanged;
  bool tristate = false;
  std::string label;
  Semantics semantics;
};
Node Checkbox(CheckboxProps props);

// Switch (kind Switch). `action` (in place of onChanged) is the work a flip
// to the value it is given starts: busy as ButtonProps::action (also its
// `actionKey`), and the switch keeps showing `value` meanwhile.
struct SwitchProps {
  bool value = false;
  ValueChanged<bool> onChanged;
  std::function<Task<void>(bool)> action;
  std::string actionKey;
  std::string label;
  Semantics semantics;
};
Node Switch(SwitchProps props);

// Radio (kind Radio): one choice of a group; the group's value is the caller's.
struct RadioProps {
  bool selected = false;
  Callback onSelected;
  std::string label;
  Semantics semantics;
};
Node Radio(RadioProps props);
template <typename T>
Node RadioOf(const T& value, const std::optional<T>& groupValue, ValueChanged<T> onChanged, std::string label = {}) {
  RadioProps p;
  p.selected = groupValue.has_value() && *groupValue == value;
  if (onChanged) p.onSelected = [onChanged, value] { onChanged(value); };
  p.label = std::move(label);
  return Radio(std::move(p));
}

// Segmented (kind Segmented). `selected` holds indexes into segments.
struct Segment {
  std::string label;
  std::string icon;
  bool enabled = true;
};
struct SegmentedProps {
  std::vector<Segment> segments;
  std::vector<int> selected;
  bool multiSelect = false;
  bool emptyAllowed = false;
  std::function<void(std::vector<int>)> onChanged;
  Semantics semantics;
};
Node Segmented(SegmentedProps props);

enum class ChipVariant { Choice, Filter, Input, Action };

// Chip (kind Chip). Choice/filter chips toggle with onSelected; action chips
// call onPressed; input chips show a delete button when onDeleted is set.
// Slot Avatar: an optional leading node (else `icon`).
struct ChipProps {
  ChipVariant variant = ChipVariant::Action;
  std::string label;
  std::string icon;
  Node avatar;
  bool selected = false;
  ValueChanged<bool> onSelected;
  Callback onPressed;
  Action action;  // as ButtonProps::action, for action and input chips
  std::string actionKey;
  Callback onDeleted;
  std::optional<Color> color, selectedColor, labelColor;
  Semantics semantics;
};
Node Chip(ChipProps props);

// Dropdown (kind Dropdown). `selected` is an index into items; -1 (or any
// index out of range) shows nothing selected. DropdownOf<T> maps values.
// `action` (in place of onChanged) is the work a choice starts: busy as
// ButtonProps::action (also its `actionKey`).
struct DropdownItem {
  std::string label;
  Node child;  // optional richer content; `label` is still what is read out
  bool enabled = true;
};
struct DropdownProps {
  std::vector<DropdownItem> items;
  int selected = -1;
  ValueChanged<int> onChanged;
  std::function<Task<void>(int)> action;
  std::string actionKey;
  std::string label;
  std::string hint;
  std::optional<std::string> errorText;
  bool expanded = true;
  Semantics semantics;
};
Node Dropdown(DropdownProps props);

template <typename T>
struct DropdownOfProps {
  std::vector<std::pair<T, std::string>> items;  // value, label
  std::optional<T> value;
  ValueChanged<T> onChanged;
  std::function<Task<void>(T)> action;
  std::string actionKey;
  std::string label;
  std::string hint;
  std::optional<std::string> errorText;
};
// A value not among the items selects nothing (it does not fail).
template <typename T>
Node DropdownOf(DropdownOfProps<T> p) {
  DropdownProps d;
  for (size_t i = 0; i < p.items.size(); ++i) {
    d.items.push_back({p.items[i].second, {}, true});
    if (p.value && !(d.selected >= 0) && p.items[i].first == *p.value) d.selected = int(i);
  }
  if (p.onChanged || p.action) {
    auto values = std::make_shared<std::vector<T>>();
    for (auto& it : p.items) values->push_back(it.first);
    if (p.onChanged)
      d.onChanged = [values, cb = p.onChanged](int i) {
        if (i >= 0 && size_t(i) < values->size()) cb((*values)[size_t(i)]);
      };
    if (p.action)
      d.action = [values, act = p.action](int i) -> Task<void> {
        return i >= 0 && size_t(i) < values->size() ? act((*values)[size_t(i)]) : ready();
      };
  }
  d.actionKey = std::move(p.actionKey);
  d.label = std::move(p.label);
  d.hint = std::move(p.hint);
  d.errorText = std::move(p.errorText);
  return Dropdown(std::move(d));
}

struct MenuEntry {
  std::string label;
  std::string icon;
  bool enabled = true;
  bool destructive = false;
  bool divider = false;  // a separator line instead of an item
};

// MenuButton (kind MenuButton): tapping opens a menu (a ModalRoute of kind
// Menu anchored to this button); choosing calls onSelected with the index.
struct MenuButtonProps {
  std::vector<MenuEntry> items;
  ValueChanged<int> onSelected;
  // Work the chosen item starts (in place of onSelected): the menu button is
  // busy, as ButtonProps::action, until it ends.
  std::function<Task<void>(int)> action;
  std::string actionKey;  // as ButtonProps::actionKey
  std::string icon = "more_vert";
  std::string tooltip;
  Node child;
  bool enabled = true;
  Semantics semantics;
};
Node MenuButton(MenuButtonProps props);

enum class StepState { Indexed, Editing, Complete, Disabled, Error };
struct StepItem {
  std::string title;
  std::string subtitle;
  Node content;
  StepState state = StepState::Indexed;
  bool active = false;
};

// Stepper (kind Stepper): steps with a current one; Children slot holds the
// step contents in order (only the current one is shown).
struct StepperProps {
  std::vector<StepItem> steps;
  int current = 0;
  bool horizontal = false;
  ValueChanged<int> onStepTapped;
  Callback onContinue;
  Callback onCancel;
  std::string continueLabel = "Continue";
  std::string cancelLabel = "Cancel";
};
Node Stepper(StepperProps props);

// Rating (kind Rating): stars; read-only without onChanged.
struct RatingProps {
  double value = 0;
  int max = 5;
  double size = 24;
  bool allowHalf = false;
  std::optional<Color> color;
  ValueChanged<double> onChanged;
  Semantics semantics;
};
Node Rating(RatingProps props);

// Slider (kind Slider). divisions > 0 snaps the value to that many steps.
struct SliderProps {
  double value = 0;
  double min = 0;
  double max = 1;
  int divisions = 0;
  std::string label;
  ValueChanged<double> onChanged;
  ValueChanged<double> onChangeEnd;
  Semantics semantics;
};
Node Slider(SliderProps props);
// The value a slider keeps for `v`: clamped, snapped to divisions.
double sliderValue(const SliderProps& p, double v);

}  // namespace engine
