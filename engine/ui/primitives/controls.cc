/*
 * Turns control props into primitive nodes and supplies the text field filters and the slider's
 * rounding. Some builders first correct their props, so a bad index or line limit is settled
 * before the node exists. Controls with child nodes also pass a visitor, which reads the stored
 * props back and puts those nodes into slots. A filter receives the old and the proposed value:
 * some rewrite the proposal and move its selection to fit, others answer with the old value. Text
 * is counted in code points throughout, matching the selection offsets.
 */
#include "engine/ui/primitives/controls.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/element.h"
#include "engine/ui/primitives/make_primitive.h"
#include "engine/ui/text_editing_controller.h"

namespace engine {

namespace {

void visitButton(const Primitive& p, ChildSink& s) { addIf(s, Slot::Child, propsOf<ButtonProps>(p).child); }

void visitField(const Primitive& p, ChildSink& s) {
  const auto& f = propsOf<TextFieldProps>(p);
  addIf(s, Slot::Prefix, f.prefix);
  addIf(s, Slot::Suffix, f.suffix);
}

void visitChip(const Primitive& p, ChildSink& s) { addIf(s, Slot::Avatar, propsOf<ChipProps>(p).avatar); }

// Only the selected item's child becomes a slot child; with -1 or an index past the end there is
// none.
void visitDropdown(const Primitive& p, ChildSink& s) {
  const auto& d = propsOf<DropdownProps>(p);
  if (d.selected >= 0 && size_t(d.selected) < d.items.size()) addIf(s, Slot::Child, d.items[size_t(d.selected)].child);
}

void visitMenuButton(const Primitive& p, ChildSink& s) { addIf(s, Slot::Child, propsOf<MenuButtonProps>(p).child); }

void visitStepper(const Primitive& p, ChildSink& s) {
  const auto& st = propsOf<StepperProps>(p);
  // Contents of all steps are added in step order, not just the current one, so their order
  // matches the step indexes.
  for (const auto& step : st.steps) s.add(Slot::Children, step.content);
  // The buttons are made here from the callbacks, so a stepper without onContinue or onCancel
  // lacks that button.
  if (st.onContinue) s.add(Slot::Actions, FilledButton({.onPressed = st.onContinue, .label = st.continueLabel}));
  if (st.onCancel) s.add(Slot::Actions, TextButton({.onPressed = st.onCancel, .label = st.cancelLabel}));
}

Node button(ButtonVariant v, ButtonProps p) {
  // Overwrites any variant the caller put in the props: the builder's name decides.
  p.variant = v;
  return makePrimitive(PrimitiveKind::Button, std::move(p), &visitButton);
}

// UTF-8 text split into code points.
std::vector<std::string> codePoints(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xC3 shifted right by 5 is 0x6, so two bytes. A byte that
    // fits no pattern counts as one, which keeps the loop moving.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off at the end of the text yields just the bytes that are left.
    n = std::min(n, s.size() - i);
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// Keeps the code points `keep` accepts; the cursor keeps its place among the kept ones.
TextEditValue keepChars(const TextEditValue& next, const std::function<bool(const std::string&)>& keep) {
  auto cps = codePoints(next.text);
  TextEditValue out;
  int base = 0, extent = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    if (!keep(cps[i])) continue;
    out.text += cps[i];
    // Each offset becomes the number of kept code points before it. Keeping digits of "1a2" with
    // the cursor at 2 gives "12" with the cursor at 1: '1' counts, 'a' is dropped, and '2' lies
    // after the cursor.
    if (int(i) < next.selection.base) ++base;
    if (int(i) < next.selection.extent) ++extent;
  }
  out.selection = {base, extent};
  return out;
}

}  // namespace

// Looks at onPressed and action only, so a button with just onLongPress is disabled.
bool buttonEnabled(const ButtonProps& p) { return (p.onPressed || p.action) && !p.busy; }

Node FilledButton(ButtonProps props) { return button(ButtonVariant::Filled, std::move(props)); }
Node TonalButton(ButtonProps props) { return button(ButtonVariant::Tonal, std::move(props)); }
Node OutlinedButton(ButtonProps props) { return button(ButtonVariant::Outlined, std::move(props)); }
Node TextButton(ButtonProps props) { return button(ButtonVariant::Text, std::move(props)); }
Node ElevatedButton(ButtonProps props) { return button(ButtonVariant::Elevated, std::move(props)); }
Node IconButton(ButtonProps props) { return button(ButtonVariant::Icon, std::move(props)); }
Node FloatingButton(ButtonProps props) { return button(ButtonVariant::Floating, std::move(props)); }
Node ExtendedFloatingButton(ButtonProps props) { return button(ButtonVariant::ExtendedFloating, std::move(props)); }

InputFilter InputFilter::digitsOnly() {
  return {[](const TextEditValue&, const TextEditValue& next) {
    return keepChars(next, [](const std::string& c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; });
  }};
}

InputFilter InputFilter::decimal(int maxDecimals) {
  // Refuses the whole edit instead of dropping characters. With maxDecimals 1, "1.2" passes but
  // "1.25" returns the old value at the second decimal; 0 refuses the dot itself, and a negative
  // limit skips the count. Empty text passes, so the field can be cleared.
  return {[maxDecimals](const TextEditValue& old, const TextEditValue& next) {
    bool dot = false;
    int decimals = 0;
    for (char c : next.text) {
      if (c == '.') {
        if (dot || maxDecimals == 0) return old;
        dot = true;
      } else if (c >= '0' && c <= '9') {
        if (dot && maxDecimals >= 0 && ++decimals > maxDecimals) return old;
      } else {
        return old;
      }
    }
    return next;
  }};
}

InputFilter InputFilter::maxLength(int n) {
  return {[n](const TextEditValue&, const TextEditValue& next) {
    auto cps = codePoints(next.text);
    if (int(cps.size()) <= n) return next;
    TextEditValue out;
    for (int i = 0; i < n; ++i) out.text += cps[size_t(i)];
    // Offsets beyond the cut move to its end: with n = 3, a cursor at 5 lands on 3.
    out.selection = {std::min(next.selection.base, n), std::min(next.selection.extent, n)};
    return out;
  }};
}

InputFilter InputFilter::allow(const std::string& charPattern) {
  // Compiled once and shared by copies of the filter; a malformed pattern throws std::regex_error
  // here, when the filter is made, not while typing.
  auto re = std::make_shared<std::regex>(charPattern);
  return {[re](const TextEditValue&, const TextEditValue& next) {
    return keepChars(next, [&](const std::string& c) { return std::regex_match(c, *re); });
  }};
}

InputFilter InputFilter::wholeText(const std::string& pattern) {
  auto re = std::make_shared<std::regex>(pattern);
  return {[re](const TextEditValue& old, const TextEditValue& next) {
    // The match covers the entire text after each edit, so the pattern must also accept unfinished
    // input. One demanding exactly four digits would refuse the first digit typed into an empty
    // field.
    return std::regex_match(next.text, *re) ? next : old;
  }};
}

Node TextField(TextFieldProps props) {
  // 1 is the default, so a multi-line field left at it gets 0, no limit. An explicit 1 cannot be
  // told apart and is treated alike.
  if (props.multiline && props.maxLines == 1) props.maxLines = 0;
  return makePrimitive(PrimitiveKind::TextField, std::move(props), &visitField);
}

Node Checkbox(CheckboxProps props) { return makePrimitive(PrimitiveKind::Checkbox, std::move(props)); }
Node Switch(SwitchProps props) { return makePrimitive(PrimitiveKind::Switch, std::move(props)); }
Node Radio(RadioProps props) { return makePrimitive(PrimitiveKind::Radio, std::move(props)); }
Node Segmented(SegmentedProps props) { return makePrimitive(PrimitiveKind::Segmented, std::move(props)); }
Node Chip(ChipProps props) { return makePrimitive(PrimitiveKind::Chip, std::move(props), &visitChip); }

Node Dropdown(DropdownProps props) {
  // An index that names no item shows nothing selected (it must not fail).
  if (props.selected < 0 || size_t(props.selected) >= props.items.size()) props.selected = -1;
  return makePrimitive(PrimitiveKind::Dropdown, std::move(props), &visitDropdown);
}

Node MenuButton(MenuButtonProps props) {
  return makePrimitive(PrimitiveKind::MenuButton, std::move(props), &visitMenuButton);
}

Node Stepper(StepperProps props) {
  // With three steps, a current of 7 becomes 2. The empty check is needed because std::clamp
  // requires its low bound not to exceed its high one, and here the high one would be -1.
  if (!props.steps.empty()) props.current = std::clamp(props.current, 0, int(props.steps.size()) - 1);
  return makePrimitive(PrimitiveKind::Stepper, std::move(props), &visitStepper);
}

Node Rating(RatingProps props) { return makePrimitive(PrimitiveKind::Rating, std::move(props)); }
Node Slider(SliderProps props) { return makePrimitive(PrimitiveKind::Slider, std::move(props)); }

double sliderValue(const SliderProps& p, double v) {
  // Accepts min and max in either order, as std::clamp needs ordered bounds.
  double lo = std::min(p.min, p.max), hi = std::max(p.min, p.max);
  double c = std::clamp(v, lo, hi);
  // Equal bounds skip the snapping, since a step of 0 would divide by zero. For 0 to 10 with 4
  // divisions the step is 2.5, so 6 is 2.4 steps, rounds to 2 and gives 5.
  if (p.divisions > 0 && hi > lo) {
    double step = (hi - lo) / p.divisions;
    c = lo + std::round((c - lo) / step) * step;
  }
  return c;
}

}  // namespace engine
