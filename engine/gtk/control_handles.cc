// Controls: buttons, text fields, toggles, segments, chips, drop-downs,
// menus, steppers, ratings and sliders. Toggle-like widgets are controlled:
// a user change goes to the element, and the widget shows the props again at
// the end of the frame (the new value when the app took it).

#include <cmath>

#include "engine/async/clock.h"
#include "engine/gtk/handle.h"
#include "engine/gtk/text_label.h"
#include "engine/gtk/theme_css.h"
#include "engine/ui/focus_node.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/primitives/controls.h"
#include "engine/ui/text_editing_controller.h"

namespace engine::gtk {
namespace {

// A widget the handle makes and reuses: it holds its own reference, so the
// widget outlives being taken out of its container (and a window destroyed
// under a pending frame).
GtkWidget* owned(Handle* h, GtkWidget* w) {
  g_object_ref_sink(w);
  h->keep(G_OBJECT(w));
  gtk_widget_show(w);
  return w;
}

// A label told its text throws its layout away and is measured again, even
// for the same text: tell it only what changed.
void setLabelText(GtkWidget* label, const std::string& text) {
  if (text != gtk_label_get_text(GTK_LABEL(label))) gtk_label_set_text(GTK_LABEL(label), text.c_str());
}

// The same for an icon glyph (in the label's own colour).
void setIcon(GtkWidget* label, const std::string& name, double size) {
  int w = 0, h = 0;
  gtk_widget_get_size_request(label, &w, &h);
  if (w == static_cast<int>(size) && iconText(name) == gtk_label_get_text(GTK_LABEL(label))) return;
  setIconLabel(label, name, size, std::nullopt);
}

// GtkButton makes a new label child whenever its label is set, even to the
// same text: set it only when it changes.
void setButtonLabel(GtkWidget* button, const std::string& label) {
  const char* shown = gtk_button_get_label(GTK_BUTTON(button));
  if (shown && label == shown) return;
  gtk_button_set_label(GTK_BUTTON(button), label.c_str());
}

// Blocks a widget's own signal handlers while the handle sets its state.
struct Quiet {
  explicit Quiet(bool& flag) : flag_(flag) { flag_ = true; }
  ~Quiet() { flag_ = false; }
  bool& flag_;
};

void rightClickIsLongPress(Handle* h, GtkWidget* w) {
  h->connect(w, "button-press-event", QH_CB(+[](GtkWidget*, GdkEventButton* ev, Handle* h) -> gboolean {
               if (ev->button != 3) return FALSE;
               h->el->longPress();
               return TRUE;
             }));
  GtkGesture* hold = gtk_gesture_long_press_new(w);
  h->keep(G_OBJECT(hold));
  h->connect(hold, "pressed", QH_CB(+[](GtkGestureLongPress*, double, double, Handle* h) { h->el->longPress(); }));
}

// ---- buttons -------------------------------------------------------------------

const char* variantClass(ButtonVariant v) {
  switch (v) {
    case ButtonVariant::Filled: return "qh-filled";
    case ButtonVariant::Tonal: return "qh-tonal";
    case ButtonVariant::Outlined: return "qh-outlined";
    case ButtonVariant::Text: return "qh-text";
    case ButtonVariant::Icon: return "qh-icon";
    case ButtonVariant::Floating:
    case ButtonVariant::ExtendedFloating: return "qh-fab";
    case ButtonVariant::Elevated: return "qh-elevated";
  }
  return "qh-filled";
}

std::string buttonStyleCss(const ButtonStyle& s) {
  std::string css;
  if (s.background) css += "background-color: " + cssColor(*s.background) + ";";
  // The toolkit's own button looks are images over the colour.
  if (s.background && !s.gradient) css += "background-image: none;";
  if (s.gradient && s.gradient->colors.size() >= 2) {
    css += "background-image: linear-gradient(to right";
    for (Color c : s.gradient->colors) css += ", " + cssColor(c);
    css += ");";
  }
  // A fill the caller chose holds in every state: a disabled look it picks
  // itself (a muted fill) must not be faded again.
  if (s.background || s.gradient) css += "opacity: 1;";
  if (s.foreground) css += "color: " + cssColor(*s.foreground) + ";";
  if (s.borderColor) css += "border: " + std::to_string(static_cast<int>(s.borderWidth.value_or(1))) + "px solid " +
                            cssColor(*s.borderColor) + ";";
  if (s.padding) {
    css += "padding: " + std::to_string(static_cast<int>(s.padding->top)) + "px " +
           std::to_string(static_cast<int>(s.padding->right)) + "px " + std::to_string(static_cast<int>(s.padding->bottom)) +
           "px " + std::to_string(static_cast<int>(s.padding->left)) + "px;";
  }
  if (s.radius) css += "border-radius: " + std::to_string(static_cast<int>(s.radius->topLeft)) + "px;";
  if (s.minHeight) css += "min-height: " + std::to_string(static_cast<int>(*s.minHeight)) + "px;";
  if (s.minWidth) css += "min-width: " + std::to_string(static_cast<int>(*s.minWidth)) + "px;";
  if (!s.shadows.empty()) {
    const Shadow& sh = s.shadows.front();
    css += "box-shadow: " + std::to_string(static_cast<int>(sh.offset.x)) + "px " +
           std::to_string(static_cast<int>(sh.offset.y)) + "px " + std::to_string(static_cast<int>(sh.blur)) + "px " +
           cssColor(sh.color) + ";";
  }
  return css;
}

// Indeterminate indicators (progress arcs, a busy button's spinner) step on
// an ambient timer of the engine clock: they stop with their widgets and
// tests step them with a FakeClock.
constexpr Millis kIndicatorTick{50};
constexpr double kIndicatorStep = 0.08;  // turns per tick

// The moving arc of an indeterminate indicator at `phase` (in turns).
struct ArcSweep {
  double start, sweep;
};
ArcSweep indeterminateArc(double phase) {
  return {-G_PI / 2 + phase * 2 * G_PI, G_PI * (0.6 + 0.4 * std::sin(phase * 3))};
}

class ButtonHandle final : public Handle {
 public:
  ButtonHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    button_ = owned(this, gtk_button_new());
    addClass(button_, "qh-button");
    content_ = owned(this, gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8));
    gtk_widget_set_halign(content_, GTK_ALIGN_CENTER);
    gtk_container_add(GTK_CONTAINER(button_), content_);
    // The parent sees the wrapper, so a later change of fullWidth only
    // changes its layout rules.
    GtkWidget* wrap = layout_widget_new();
    layout_widget_set_children(wrap, {button_});
    setWidget(wrap);
    connect(button_, "clicked", QH_CB(+[](GtkButton*, Handle* h) { h->el->tap(); }));
    rightClickIsLongPress(this, button_);
  }
  ~ButtonHandle() override {
    if (provider_) g_object_unref(provider_);
  }

  void update() override {
    const auto& p = el->props<ButtonProps>();
    if (!fullWidth_ || *fullWidth_ != p.fullWidth) {
      fullWidth_ = p.fullWidth;
      // Full width: every width a column offers; else the button's own
      // (or what a stretching parent gives it).
      LayoutSpec s;
      s.kind = p.fullWidth ? LayoutKind::Column : LayoutKind::Pass;
      s.crossAxis = CrossAxisAlignment::Stretch;
      s.fillWidth = p.fullWidth;
      layout_widget_set_spec(widget(), s);
    }
    GtkStyleContext* sc = gtk_widget_get_style_context(button_);
    for (const char* cls : {"qh-filled", "qh-tonal", "qh-outlined", "qh-text", "qh-icon", "qh-fab", "qh-elevated"}) {
      gtk_style_context_remove_class(sc, cls);
    }
    gtk_style_context_add_class(sc, variantClass(p.variant));
    gtk_widget_set_sensitive(button_, el->enabled());
    gtk_widget_set_tooltip_text(button_, p.tooltip.empty() ? nullptr : p.tooltip.c_str());
    std::string css = buttonStyleCss(p.style);
    if (css != css_) {
      css_ = css;
      if (!provider_) {
        provider_ = gtk_css_provider_new();
        gtk_style_context_add_provider(sc, GTK_STYLE_PROVIDER(provider_), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
      }
      gtk_css_provider_load_from_data(provider_, ("button { " + css + " }").c_str(), -1, nullptr);
    }
    if (p.autofocus && !autofocused_) {
      autofocused_ = true;
      gtk_widget_grab_focus(button_);
    }
    rebuildContent();
    std::string name = !p.semantics.label.empty() ? p.semantics.label : !p.label.empty() ? p.label : p.tooltip;
    setAccessible(button_, name, SemanticRole::Button);
  }

  void setChildren(const std::vector<RenderChild>& children) override {
    child_ = slotWidget(children, Slot::Child);
    rebuildContent();
  }

  void focus() override { gtk_widget_grab_focus(button_); }

 private:
  // The busy spinner: an arc in the button's text colour.
  void makeSpinner() {
    spinner_ = owned(this, gtk_drawing_area_new());
    gtk_widget_set_size_request(spinner_, 18, 18);
    gtk_widget_set_valign(spinner_, GTK_ALIGN_CENTER);
    connect(spinner_, "draw", QH_CB(+[](GtkWidget* w, cairo_t* cr, ButtonHandle* h) -> gboolean {
              GdkRGBA c;
              gtk_style_context_get_color(gtk_widget_get_style_context(w), gtk_widget_get_state_flags(w), &c);
              gdk_cairo_set_source_rgba(cr, &c);
              double W = gtk_widget_get_allocated_width(w), H = gtk_widget_get_allocated_height(w), stroke = 2;
              double r = std::min(W, H) / 2 - stroke / 2;
              if (r <= 0) return TRUE;
              ArcSweep a = indeterminateArc(h->spinPhase_);
              cairo_set_line_width(cr, stroke);
              cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
              cairo_arc(cr, W / 2, H / 2, r, a.start, a.start + a.sweep);
              cairo_stroke(cr);
              return TRUE;
            }));
  }

  void rebuildContent() {
    const auto& p = el->props<ButtonProps>();
    std::vector<GtkWidget*> kids;
    if (p.busy) {
      if (!spinner_) makeSpinner();
      if (!spinTicker_.active()) {
        spinTicker_ = Clock::current().ambient(kIndicatorTick, [this] {
          spinPhase_ += kIndicatorStep;
          gtk_widget_queue_draw(spinner_);
        });
      }
      kids.push_back(spinner_);
    } else {
      spinTicker_.cancel();
    }
    if (!p.busy && !p.icon.empty()) {
      double size = p.variant == ButtonVariant::Floating ? 24 : (p.variant == ButtonVariant::Icon ? 24 : 18);
      if (p.variant == ButtonVariant::Icon && el->ancestorPrimitive(PrimitiveKind::AppBar))
        size = el->theme().metric("appBar.icon.size", size);
      if (!icon_) {
        icon_ = owned(this, iconLabel(p.icon, size));
      } else {
        setIcon(icon_, p.icon, size);
      }
      kids.push_back(icon_);
    }
    if (child_) {
      kids.push_back(child_);
    } else if (!p.label.empty()) {
      if (!label_) label_ = owned(this, text_label_new_shown(p.label));
      setLabelText(label_, p.label);
      kids.push_back(label_);
    }
    setBoxChildren(content_, kids);
    // A child row that spreads its content (flexible parts, space between)
    // gets the whole inside of the button, as it would get all the room it
    // is offered elsewhere; anything else sits in the middle at its natural
    // width.
    const bool fill = child_ && layout_widget_fills_width(child_);
    gtk_widget_set_halign(content_, fill ? GTK_ALIGN_FILL : GTK_ALIGN_CENTER);
    if (child_) gtk_box_set_child_packing(GTK_BOX(content_), child_, fill, fill, 0, GTK_PACK_START);
  }

  GtkWidget* button_;
  GtkWidget* content_;
  GtkWidget* child_ = nullptr;
  GtkWidget* icon_ = nullptr;
  GtkWidget* label_ = nullptr;
  GtkWidget* spinner_ = nullptr;
  Timer spinTicker_;
  double spinPhase_ = 0;
  std::optional<bool> fullWidth_;
  GtkCssProvider* provider_ = nullptr;
  std::string css_;
  bool autofocused_ = false;
};

// ---- text field ------------------------------------------------------------------

GtkInputPurpose purposeFor(KeyboardType k) {
  switch (k) {
    case KeyboardType::Number: return GTK_INPUT_PURPOSE_DIGITS;
    case KeyboardType::Decimal: return GTK_INPUT_PURPOSE_NUMBER;
    case KeyboardType::Phone: return GTK_INPUT_PURPOSE_PHONE;
    case KeyboardType::Email: return GTK_INPUT_PURPOSE_EMAIL;
    case KeyboardType::Url: return GTK_INPUT_PURPOSE_URL;
    case KeyboardType::Name: return GTK_INPUT_PURPOSE_NAME;
    default: return GTK_INPUT_PURPOSE_FREE_FORM;
  }
}

// Fields limited to at most this many characters are sized by their limit.
constexpr int kNarrowFieldChars = 8;

class TextFieldHandle final : public Handle {
 public:
  TextFieldHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    LayoutSpec col;
    col.kind = LayoutKind::Column;
    col.crossAxis = CrossAxisAlignment::Stretch;
    col.spacing = 4;
    setWidget(layout_widget_new(col));
    label_ = text_label_new_shown("");
    gtk_label_set_xalign(GTK_LABEL(label_), 0);
    addClass(label_, "qh-field-label");
    row_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    gtk_widget_show(row_);
    helper_ = text_label_new_shown("");
    gtk_label_set_xalign(GTK_LABEL(helper_), 0);
    gtk_label_set_line_wrap(GTK_LABEL(helper_), TRUE);
    counter_ = text_label_new_shown("");
    addClass(counter_, "qh-field-helper");
    bottom_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    gtk_box_pack_start(GTK_BOX(bottom_), helper_, TRUE, TRUE, 0);
    gtk_box_pack_end(GTK_BOX(bottom_), counter_, FALSE, FALSE, 0);
    gtk_widget_show(bottom_);
    for (GtkWidget* w : {label_, row_, bottom_}) {
      g_object_ref_sink(w);
      keep(G_OBJECT(w));
    }
    multiline_ = e.props<TextFieldProps>().multiline || e.props<TextFieldProps>().maxLines != 1;
    if (multiline_) {
      input_ = gtk_text_view_new();
      gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(input_), GTK_WRAP_WORD_CHAR);
      gtk_text_view_set_left_margin(GTK_TEXT_VIEW(input_), 12);
      gtk_text_view_set_top_margin(GTK_TEXT_VIEW(input_), 10);
      gtk_text_view_set_bottom_margin(GTK_TEXT_VIEW(input_), 10);
      connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(input_)), "changed",
              QH_CB(+[](GtkTextBuffer*, TextFieldHandle* h) { h->edited(); }));
    } else {
      input_ = gtk_entry_new();
      connect(input_, "changed", QH_CB(+[](GtkEditable*, TextFieldHandle* h) { h->edited(); }));
      connect(input_, "activate", QH_CB(+[](GtkEntry*, TextFieldHandle* h) { h->el->submitted(); }));
      connect(input_, "notify::cursor-position", QH_CB(+[](GObject*, GParamSpec*, TextFieldHandle* h) { h->edited(); }));
      connect(input_, "notify::selection-bound", QH_CB(+[](GObject*, GParamSpec*, TextFieldHandle* h) { h->edited(); }));
    }
    addClass(input_, "qh-field");
    gtk_widget_show(input_);
    gtk_box_pack_start(GTK_BOX(row_), input_, TRUE, TRUE, 0);
    connect(input_, "focus-in-event", QH_CB(+[](GtkWidget*, GdkEvent*, TextFieldHandle* h) -> gboolean {
              h->el->focusChanged(true);
              return FALSE;
            }));
    connect(input_, "focus-out-event", QH_CB(+[](GtkWidget*, GdkEvent*, TextFieldHandle* h) -> gboolean {
              h->el->focusChanged(false);
              return FALSE;
            }));
    connect(input_, "button-release-event", QH_CB(+[](GtkWidget*, GdkEventButton* ev, TextFieldHandle* h) -> gboolean {
              if (ev->button == 1 && h->el->props<TextFieldProps>().onTap) h->el->props<TextFieldProps>().onTap();
              return FALSE;
            }));
    showController();
  }
  ~TextFieldHandle() override {
    if (idle_) g_source_remove(idle_);
  }

  void update() override {
    const auto& p = el->props<TextFieldProps>();
    setLabelText(label_, p.label);
    std::optional<std::string> error = el->shownError();
    setLabelText(helper_, error ? *error : p.helper);
    setClass(helper_, "qh-field-error", error.has_value());
    setClass(helper_, "qh-field-helper", !error.has_value());
    setClass(input_, "qh-error", error.has_value());
    std::string counter = el->counterText();
    setLabelText(counter_, counter);
    gtk_widget_set_sensitive(input_, p.enabled);
    if (multiline_) {
      gtk_text_view_set_editable(GTK_TEXT_VIEW(input_), !p.readOnly);
      int lines = std::max(1, p.minLines);
      gtk_widget_set_size_request(input_, -1, lines * 20 + 20);
      gtk_text_view_set_input_purpose(GTK_TEXT_VIEW(input_), purposeFor(p.keyboard));
    } else {
      GtkEntry* entry = GTK_ENTRY(input_);
      gtk_editable_set_editable(GTK_EDITABLE(entry), !p.readOnly);
      gtk_entry_set_visibility(entry, !p.obscure);
      gtk_entry_set_placeholder_text(entry, p.hint.empty() ? nullptr : p.hint.c_str());
      gtk_entry_set_input_purpose(entry, p.obscure ? GTK_INPUT_PURPOSE_PASSWORD : purposeFor(p.keyboard));
      gtk_entry_set_icon_from_icon_name(entry, GTK_ENTRY_ICON_PRIMARY, nullptr);
      float align = p.align == TextAlign::Center ? 0.5f : p.align == TextAlign::End ? 1.0f : 0.0f;
      gtk_entry_set_alignment(entry, align);
      // A field for a few characters (a code digit) asks no more room than
      // they take; otherwise the toolkit's minimum width would push such
      // fields over each other.
      gtk_entry_set_width_chars(entry, p.maxLength > 0 && p.maxLength <= kNarrowFieldChars ? p.maxLength : -1);
    }
    rebuildRow();
    std::vector<GtkWidget*> parts;
    if (!p.label.empty()) parts.push_back(label_);
    parts.push_back(row_);
    if (error || !p.helper.empty() || !counter.empty()) parts.push_back(bottom_);
    layout_widget_set_children(widget(), parts);
    std::string name = !p.semantics.label.empty() ? p.semantics.label : !p.label.empty() ? p.label : p.hint;
    setAccessible(input_, name, SemanticRole::TextField);
    if (p.autofocus && !autofocused_) {
      autofocused_ = true;
      gtk_widget_grab_focus(input_);
    }
  }

  void setChildren(const std::vector<RenderChild>& children) override {
    prefix_ = slotWidget(children, Slot::Prefix);
    suffix_ = slotWidget(children, Slot::Suffix);
    rebuildRow();
  }

  void stateChanged(StateChange what) override {
    if (what == StateChange::Text) showController();
    update();
  }

  void focus() override { gtk_widget_grab_focus(input_); }

 private:
  void rebuildRow() {
    const auto& p = el->props<TextFieldProps>();
    std::vector<GtkWidget*> kids;
    auto keepLabel = [&](GtkWidget*& slot, bool icon, const std::string& text) {
      if (text.empty()) return;
      if (!slot) {
        slot = icon ? iconLabel(text, 24) : text_label_new_shown(text);
        g_object_ref_sink(slot);
        keep(G_OBJECT(slot));
      } else if (icon) {
        setIcon(slot, text, 24);
      } else {
        setLabelText(slot, text);
      }
      kids.push_back(slot);
    };
    if (prefix_) kids.push_back(prefix_);
    keepLabel(prefixIcon_, true, p.prefixIcon);
    keepLabel(prefixText_, false, p.prefixText);
    kids.push_back(input_);
    keepLabel(suffixText_, false, p.suffixText);
    keepLabel(suffixIcon_, true, p.suffixIcon);
    if (suffix_) kids.push_back(suffix_);
    setBoxChildren(row_, kids);
    gtk_box_set_child_packing(GTK_BOX(row_), input_, TRUE, TRUE, 0, GTK_PACK_START);
  }

  std::string shownText() const {
    if (!multiline_) return gtk_entry_get_text(GTK_ENTRY(input_));
    GtkTextBuffer* b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(input_));
    GtkTextIter s, e;
    gtk_text_buffer_get_bounds(b, &s, &e);
    gchar* t = gtk_text_buffer_get_text(b, &s, &e, FALSE);
    std::string out = t;
    g_free(t);
    return out;
  }

  TextSelection shownSelection() const {
    if (!multiline_) {
      int start = 0, end = 0;
      if (gtk_editable_get_selection_bounds(GTK_EDITABLE(input_), &start, &end)) {
        int cursor = gtk_editable_get_position(GTK_EDITABLE(input_));
        return cursor == start ? TextSelection{end, start} : TextSelection{start, end};
      }
      return TextSelection::collapsed(gtk_editable_get_position(GTK_EDITABLE(input_)));
    }
    GtkTextBuffer* b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(input_));
    GtkTextIter ins, bound;
    gtk_text_buffer_get_iter_at_mark(b, &ins, gtk_text_buffer_get_insert(b));
    gtk_text_buffer_get_iter_at_mark(b, &bound, gtk_text_buffer_get_selection_bound(b));
    return {gtk_text_iter_get_offset(&bound), gtk_text_iter_get_offset(&ins)};
  }

  // GTK moves the cursor after it reports the change, so the edit reaches
  // the element once both have happened.
  void edited() {
    if (quiet_ || idle_) return;
    idle_ = g_idle_add_full(G_PRIORITY_HIGH_IDLE, +[](gpointer data) -> gboolean {
                              auto* h = static_cast<TextFieldHandle*>(data);
                              h->idle_ = 0;
                              h->report();
                              return G_SOURCE_REMOVE;
                            }, this, nullptr);
  }

  void report() {
    TextEditValue v{shownText(), shownSelection()};
    TextEditingController* c = el->textController();
    if (c && c->value() == v) return;
    el->textEdited(std::move(v));
  }

  // Shows the controller's text and selection when they differ from what the
  // widget shows; an unchanged widget keeps its cursor and selection.
  void showController() {
    TextEditingController* c = el->textController();
    if (!c) return;
    Quiet q(quiet_);
    if (shownText() != c->text()) {
      if (multiline_) {
        gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(input_)), c->text().c_str(), -1);
      } else {
        gtk_entry_set_text(GTK_ENTRY(input_), c->text().c_str());
      }
    }
    if (shownSelection() != c->selection()) {
      TextSelection s = c->selection();
      if (multiline_) {
        GtkTextBuffer* b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(input_));
        GtkTextIter ins, bound;
        gtk_text_buffer_get_iter_at_offset(b, &ins, s.extent);
        gtk_text_buffer_get_iter_at_offset(b, &bound, s.base);
        gtk_text_buffer_select_range(b, &ins, &bound);
      } else {
        gtk_editable_select_region(GTK_EDITABLE(input_), s.base, s.extent);
      }
    }
  }

  GtkWidget* label_;
  GtkWidget* row_;
  GtkWidget* helper_;
  GtkWidget* counter_;
  GtkWidget* bottom_;
  GtkWidget* input_;
  GtkWidget* prefix_ = nullptr;
  GtkWidget* suffix_ = nullptr;
  GtkWidget* prefixIcon_ = nullptr;
  GtkWidget* prefixText_ = nullptr;
  GtkWidget* suffixIcon_ = nullptr;
  GtkWidget* suffixText_ = nullptr;
  bool multiline_ = false;
  bool quiet_ = false;
  bool autofocused_ = false;
  guint idle_ = 0;
};

// ---- toggles ---------------------------------------------------------------------

class ToggleHandle final : public Handle {
 public:
  ToggleHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    switch (e.primitiveKind()) {
      case PrimitiveKind::Checkbox:
        toggle_ = gtk_check_button_new_with_label("");
        break;
      case PrimitiveKind::Radio:
        toggle_ = gtk_radio_button_new_with_label(nullptr, "");
        break;
      default: {
        toggle_ = gtk_switch_new();
        break;
      }
    }
    gtk_widget_show(toggle_);
    if (GTK_IS_SWITCH(toggle_)) {
      GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
      switchLabel_ = text_label_new_shown("");
      gtk_label_set_xalign(GTK_LABEL(switchLabel_), 0);
      gtk_box_pack_start(GTK_BOX(box), switchLabel_, TRUE, TRUE, 0);
      gtk_widget_set_valign(toggle_, GTK_ALIGN_CENTER);
      gtk_box_pack_end(GTK_BOX(box), toggle_, FALSE, FALSE, 0);
      setWidget(box);
      connect(toggle_, "state-set", QH_CB(+[](GtkSwitch*, gboolean, ToggleHandle* h) -> gboolean {
                if (h->quiet_) return FALSE;
                h->el->tap();
                h->ctx->resyncLater(h);
                return TRUE;  // the widget follows the props, not the click
              }));
    } else {
      setWidget(toggle_);
      connect(toggle_, "toggled", QH_CB(+[](GtkToggleButton*, ToggleHandle* h) {
                if (h->quiet_) return;
                h->el->tap();
                h->ctx->resyncLater(h);
              }));
    }
  }

  void update() override {
    Quiet q(quiet_);
    std::string label;
    std::string name;
    bool on = false;
    bool mixed = false;
    SemanticRole role = SemanticRole::Checkbox;
    switch (el->primitiveKind()) {
      case PrimitiveKind::Checkbox: {
        const auto& p = el->props<CheckboxProps>();
        label = p.label;
        name = p.semantics.label;
        on = p.value.value_or(false);
        mixed = !p.value.has_value();
        break;
      }
      case PrimitiveKind::Radio: {
        const auto& p = el->props<RadioProps>();
        label = p.label;
        name = p.semantics.label;
        on = p.selected;
        role = SemanticRole::Radio;
        break;
      }
      default: {
        const auto& p = el->props<SwitchProps>();
        label = p.label;
        name = p.semantics.label;
        on = p.value;
        role = SemanticRole::Switch;
        break;
      }
    }
    if (GTK_IS_SWITCH(toggle_)) {
      gtk_switch_set_active(GTK_SWITCH(toggle_), on);
      gtk_switch_set_state(GTK_SWITCH(toggle_), on);
      setLabelText(switchLabel_, label);
      gtk_widget_set_visible(switchLabel_, !label.empty());
    } else {
      setButtonLabel(toggle_, label);
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(toggle_), on);
      gtk_toggle_button_set_inconsistent(GTK_TOGGLE_BUTTON(toggle_), mixed);
    }
    gtk_widget_set_sensitive(toggle_, el->enabled());
    setAccessible(toggle_, name.empty() ? label : name, role);
    if (AtkObject* a = gtk_widget_get_accessible(toggle_)) {
      // A switch speaks as a toggle whose pressed state is its value.
      (void)a;
    }
  }

  void focus() override { gtk_widget_grab_focus(toggle_); }

 private:
  GtkWidget* toggle_;
  GtkWidget* switchLabel_ = nullptr;
  bool quiet_ = false;
};

// ---- segments, chips, drop-downs, menus -------------------------------------------------

class SegmentedHandle final : public Handle {
 public:
  SegmentedHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    addClass(box, "linked");
    setWidget(box);
  }
  void update() override {
    const auto& p = el->props<SegmentedProps>();
    // Segments are kept by position: a rebuild changes their looks, not the
    // buttons, so the focused segment stays focused.
    while (parts_.size() < p.segments.size()) addSegment(static_cast<int>(parts_.size()));
    while (parts_.size() > p.segments.size()) {
      gtk_container_remove(GTK_CONTAINER(widget()), parts_.back().button);
      parts_.pop_back();
    }
    for (size_t i = 0; i < p.segments.size(); ++i) {
      const Segment& s = p.segments[i];
      Part& part = parts_[i];
      bool selected = el->itemSelected(static_cast<int>(i));
      setClass(part.button, "qh-selected", selected);
      // Parts come and go by membership, not visibility, which a container
      // showing all its descendants would undo.
      std::vector<GtkWidget*> shown;
      if (selected) shown.push_back(part.check);
      if (!s.icon.empty()) {
        setIcon(part.icon, s.icon, 18);
        shown.push_back(part.icon);
      }
      if (!s.label.empty()) {
        setLabelText(part.label, s.label);
        shown.push_back(part.label);
      }
      setBoxChildren(part.content, shown);
      gtk_widget_set_sensitive(part.button, s.enabled);
      setAccessible(part.button, s.label, SemanticRole::Button);
    }
  }

 private:
  struct Part {
    GtkWidget* button;
    GtkWidget* content;
    GtkWidget* check;
    GtkWidget* icon;
    GtkWidget* label;
  };

  void addSegment(int index) {
    Part part;
    part.button = owned(this, gtk_button_new());
    addClass(part.button, "qh-segment");
    part.content = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    part.check = owned(this, iconLabel("check", 18));
    part.icon = owned(this, iconLabel("", 18));
    part.label = owned(this, text_label_new_shown(""));
    gtk_widget_set_halign(part.content, GTK_ALIGN_CENTER);
    gtk_widget_show(part.content);
    gtk_container_add(GTK_CONTAINER(part.button), part.content);
    g_object_set_data(G_OBJECT(part.button), "qh-index", GINT_TO_POINTER(index));
    connect(part.button, "clicked", QH_CB(+[](GtkButton* b, Handle* h) {
              h->el->selectIndex(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(b), "qh-index")));
            }));
    gtk_box_pack_start(GTK_BOX(widget()), part.button, TRUE, TRUE, 0);
    parts_.push_back(part);
  }

  std::vector<Part> parts_;
};

class ChipHandle final : public Handle {
 public:
  ChipHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    button_ = gtk_button_new();
    addClass(button_, "qh-chip");
    content_ = owned(this, gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6));
    gtk_container_add(GTK_CONTAINER(button_), content_);
    setWidget(button_);
    lead_ = owned(this, iconLabel("", 18));
    label_ = owned(this, text_label_new_shown(""));
    remove_ = owned(this, gtk_event_box_new());
    gtk_container_add(GTK_CONTAINER(remove_), iconLabel("cancel", 18));
    gtk_widget_set_tooltip_text(remove_, "Delete");
    connect(remove_, "button-release-event", QH_CB(+[](GtkWidget*, GdkEventButton*, Handle* h) -> gboolean {
              h->el->deleteTapped();
              return TRUE;
            }));
    connect(button_, "clicked", QH_CB(+[](GtkButton*, Handle* h) { h->el->tap(); }));
  }
  ~ChipHandle() override {
    if (provider_) g_object_unref(provider_);
  }
  void update() override { show(); }
  void setChildren(const std::vector<RenderChild>& children) override {
    avatar_ = slotWidget(children, Slot::Avatar);
    show();
  }

 private:
  // The chip's parts are made once and shown or hidden by the props, so the
  // button keeps its focus, hover and accessible object across rebuilds.
  void show() {
    const auto& p = el->props<ChipProps>();
    bool selectable = p.variant == ChipVariant::Choice || p.variant == ChipVariant::Filter;
    setClass(button_, "qh-selected", p.selected);
    showFill(p.selected ? p.selectedColor : p.color);
    std::vector<GtkWidget*> parts;
    if (avatar_) parts.push_back(avatar_);
    const std::string lead = p.variant == ChipVariant::Filter && p.selected ? "check" : p.icon;
    if (!lead.empty()) {
      setIcon(lead_, lead, 18);
      parts.push_back(lead_);
    }
    setLabelText(label_, p.label);
    if (!colored_ || p.labelColor != labelColor_) {
      colored_ = true;
      labelColor_ = p.labelColor;
      TextStyle style;
      style.color = p.labelColor;
      PangoAttrList* a = textAttributes(style);
      gtk_label_set_attributes(GTK_LABEL(label_), a);
      pango_attr_list_unref(a);
    }
    parts.push_back(label_);
    if (p.onDeleted) parts.push_back(remove_);
    setBoxChildren(content_, parts);
    gtk_widget_set_sensitive(button_, el->enabled());
    setAccessible(button_, p.semantics.label.empty() ? p.label : p.semantics.label,
                  selectable ? SemanticRole::Checkbox : SemanticRole::Button);
  }
  // A fill the props give (for the chip's state) over the theme's chip look;
  // without one the theme's look shows.
  void showFill(std::optional<Color> fill) {
    std::string css;
    if (fill) css = "button { background-color: " + cssColor(*fill) + "; background-image: none; }";
    if (css == css_) return;
    css_ = css;
    if (!provider_) {
      provider_ = gtk_css_provider_new();
      gtk_style_context_add_provider(gtk_widget_get_style_context(button_), GTK_STYLE_PROVIDER(provider_),
                                     GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    }
    gtk_css_provider_load_from_data(provider_, css.c_str(), -1, nullptr);
  }
  GtkWidget* button_;
  GtkWidget* content_;
  GtkWidget* lead_;
  GtkWidget* label_;
  GtkWidget* remove_;
  GtkWidget* avatar_ = nullptr;
  std::optional<Color> labelColor_;
  bool colored_ = false;
  GtkCssProvider* provider_ = nullptr;
  std::string css_;
};

// A drop-down is a field that opens the engine's menu of its items.
class DropdownHandle final : public Handle {
 public:
  DropdownHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    LayoutSpec col;
    col.kind = LayoutKind::Column;
    col.crossAxis = CrossAxisAlignment::Stretch;
    col.spacing = 4;
    setWidget(layout_widget_new(col));
    label_ = text_label_new_shown("");
    gtk_label_set_xalign(GTK_LABEL(label_), 0);
    addClass(label_, "qh-field-label");
    button_ = gtk_button_new();
    addClass(button_, "qh-field-frame");
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    value_ = text_label_new_shown("");
    gtk_label_set_xalign(GTK_LABEL(value_), 0);
    gtk_label_set_ellipsize(GTK_LABEL(value_), PANGO_ELLIPSIZE_END);
    gtk_box_pack_start(GTK_BOX(row), value_, TRUE, TRUE, 0);
    gtk_box_pack_end(GTK_BOX(row), iconLabel("arrow_drop_down", 24), FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(button_), row);
    gtk_widget_show_all(button_);
    error_ = text_label_new_shown("");
    gtk_label_set_xalign(GTK_LABEL(error_), 0);
    addClass(error_, "qh-field-error");
    for (GtkWidget* w : {label_, button_, error_}) {
      g_object_ref_sink(w);
      keep(G_OBJECT(w));
    }
    connect(button_, "clicked", QH_CB(+[](GtkButton*, Handle* h) { h->el->tap(); }));
  }
  void update() override {
    const auto& p = el->props<DropdownProps>();
    bool valid = p.selected >= 0 && static_cast<size_t>(p.selected) < p.items.size();
    setLabelText(label_, p.label);
    setLabelText(value_, valid ? p.items[static_cast<size_t>(p.selected)].label : p.hint);
    setClass(value_, "qh-field-label", !valid);
    setLabelText(error_, p.errorText.value_or(""));
    gtk_widget_set_sensitive(button_, el->enabled());
    std::vector<GtkWidget*> parts;
    if (!p.label.empty()) parts.push_back(label_);
    parts.push_back(button_);
    if (p.errorText) parts.push_back(error_);
    layout_widget_set_children(widget(), parts);
    setAccessible(button_, p.semantics.label.empty() ? p.label : p.semantics.label, SemanticRole::Button);
    setAccessibleRole(button_, ATK_ROLE_COMBO_BOX);
  }
  void focus() override { gtk_widget_grab_focus(button_); }

 private:
  GtkWidget* label_;
  GtkWidget* button_;
  GtkWidget* value_;
  GtkWidget* error_;
};

class MenuButtonHandle final : public Handle {
 public:
  MenuButtonHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    button_ = gtk_button_new();
    addClass(button_, "qh-button");
    addClass(button_, "qh-icon");
    setWidget(button_);
    connect(button_, "clicked", QH_CB(+[](GtkButton*, Handle* h) { h->el->tap(); }));
  }
  void update() override {
    const auto& p = el->props<MenuButtonProps>();
    if (!child_) {
      if (!icon_) {
        icon_ = iconLabel(p.icon, 24);
        setBinChild(button_, icon_);
      } else {
        setIcon(icon_, p.icon, 24);
      }
    }
    gtk_widget_set_tooltip_text(button_, p.tooltip.empty() ? nullptr : p.tooltip.c_str());
    gtk_widget_set_sensitive(button_, el->enabled());
    setAccessible(button_, p.semantics.label.empty() ? p.tooltip : p.semantics.label, SemanticRole::Button);
  }
  void setChildren(const std::vector<RenderChild>& children) override {
    child_ = slotWidget(children, Slot::Child);
    if (child_) {
      setBinChild(button_, child_);
      icon_ = nullptr;
    }
  }

 private:
  GtkWidget* button_;
  GtkWidget* icon_ = nullptr;
  GtkWidget* child_ = nullptr;
};

// ---- stepper, rating, slider ---------------------------------------------------------

class StepperHandle final : public Handle {
 public:
  StepperHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    LayoutSpec col;
    col.kind = LayoutKind::Column;
    col.crossAxis = CrossAxisAlignment::Stretch;
    col.spacing = 8;
    setWidget(layout_widget_new(col));
    actions_ = owned(this, gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8));
    go_ = gtk_button_new_with_label("");
    addClass(go_, "qh-button");
    addClass(go_, "qh-filled");
    connect(go_, "clicked", QH_CB(+[](GtkButton*, Handle* h) {
              if (auto fn = h->el->props<StepperProps>().onContinue) fn();
            }));
    back_ = gtk_button_new_with_label("");
    addClass(back_, "qh-button");
    addClass(back_, "qh-text");
    connect(back_, "clicked", QH_CB(+[](GtkButton*, Handle* h) {
              if (auto fn = h->el->props<StepperProps>().onCancel) fn();
            }));
    gtk_container_add(GTK_CONTAINER(actions_), go_);
    gtk_container_add(GTK_CONTAINER(actions_), back_);
    gtk_widget_show_all(actions_);
  }
  void update() override { show(); }
  void setChildren(const std::vector<RenderChild>& children) override {
    contents_ = slotWidgets(children, Slot::Children);
    show();
  }

 private:
  struct Head {
    GtkWidget* button;
    GtkWidget* mark;
    GtkWidget* texts;
    GtkWidget* title;
    GtkWidget* subtitle;
  };

  Head makeHead(int index) {
    Head h;
    h.button = owned(this, gtk_button_new());
    addClass(h.button, "qh-menu-item");
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    h.mark = iconLabel("", 24);
    gtk_container_add(GTK_CONTAINER(row), h.mark);
    h.texts = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* texts = h.texts;
    h.title = text_label_new_shown("");
    gtk_label_set_xalign(GTK_LABEL(h.title), 0);
    gtk_container_add(GTK_CONTAINER(texts), h.title);
    h.subtitle = owned(this, text_label_new_shown(""));
    gtk_label_set_xalign(GTK_LABEL(h.subtitle), 0);
    addClass(h.subtitle, "qh-field-helper");
    gtk_container_add(GTK_CONTAINER(row), texts);
    gtk_container_add(GTK_CONTAINER(h.button), row);
    gtk_widget_show_all(h.button);
    g_object_set_data(G_OBJECT(h.button), "qh-index", GINT_TO_POINTER(index));
    connect(h.button, "clicked", QH_CB(+[](GtkButton* b, Handle* h) {
              h->el->selectIndex(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(b), "qh-index")));
            }));
    return h;
  }

  // Step heads and the action buttons are kept and updated, so moving to the
  // next step does not take the focus off the button that did it.
  void show() {
    const auto& p = el->props<StepperProps>();
    while (heads_.size() < p.steps.size()) heads_.push_back(makeHead(static_cast<int>(heads_.size())));
    heads_.resize(p.steps.size());
    std::vector<GtkWidget*> parts;
    int shown = el->shownChild();
    for (size_t i = 0; i < p.steps.size(); ++i) {
      const StepItem& s = p.steps[i];
      Head& h = heads_[i];
      const char* mark = s.state == StepState::Complete ? "check_circle"
                         : s.state == StepState::Error  ? "error"
                         : s.state == StepState::Editing ? "edit"
                                                         : "radio_button_unchecked";
      setIcon(h.mark, mark, 24);
      setLabelText(h.title, std::to_string(i + 1) + ". " + s.title);
      setLabelText(h.subtitle, s.subtitle);
      if (s.subtitle.empty()) {
        setBoxChildren(h.texts, {h.title});
      } else {
        setBoxChildren(h.texts, {h.title, h.subtitle});
      }
      gtk_widget_set_sensitive(h.button, s.state != StepState::Disabled);
      parts.push_back(h.button);
      if (static_cast<int>(i) == shown) {
        if (i < contents_.size()) parts.push_back(contents_[i]);
        parts.push_back(actions_);
      }
    }
    setButtonLabel(go_, p.continueLabel);
    gtk_widget_set_sensitive(go_, static_cast<bool>(p.onContinue));
    setButtonLabel(back_, p.cancelLabel);
    gtk_widget_set_sensitive(back_, static_cast<bool>(p.onCancel));
    layout_widget_set_children(widget(), parts);
  }

  std::vector<GtkWidget*> contents_;
  std::vector<Head> heads_;
  GtkWidget* actions_;
  GtkWidget* go_;
  GtkWidget* back_;
};

// ---- progress --------------------------------------------------------------------

// Linear progress is a GtkProgressBar (styled by the theme), circular and
// ring progress a drawn arc.
class ProgressHandle final : public Handle {
 public:
  ProgressHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    setWidget(layout_widget_new(rules(e.props<ProgressProps>().kind == ProgressKind::Linear)));
    makeIndicator(e.props<ProgressProps>().kind == ProgressKind::Linear);
  }

  void update() override {
    const auto& p = el->props<ProgressProps>();
    const bool linear = p.kind == ProgressKind::Linear;
    if (linear != GTK_IS_PROGRESS_BAR(indicator_)) {
      layout_widget_set_spec(widget(), rules(linear));
      makeIndicator(linear);
    }
    if (linear) {
      if (p.value) gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(indicator_), std::clamp(*p.value, 0.0, 1.0));
      gtk_widget_set_size_request(indicator_, -1, static_cast<int>(p.strokeWidth));
    } else {
      gtk_widget_set_size_request(indicator_, static_cast<int>(p.size), static_cast<int>(p.size));
    }
    if (!p.value && !ticker_.active()) {
      ticker_ = Clock::current().ambient(kIndicatorTick, [this] { step(); });
    } else if (p.value) {
      ticker_.cancel();
    }
    setAccessible(indicator_, p.semantics.label, SemanticRole::ProgressBar);
    gtk_widget_queue_draw(indicator_);
  }

  void setChildren(const std::vector<RenderChild>& children) override {
    center_ = slotWidget(children, Slot::Content);
    showChildren();
  }

 private:
  // A bar spans the column it stands in; an arc sits in the middle of its
  // box with the centre node over it.
  static LayoutSpec rules(bool linear) {
    LayoutSpec s;
    s.kind = LayoutKind::Stack;
    s.stackAlignment = Alignment::center();
    s.stackExpand = linear;
    s.fillWidth = linear;
    return s;
  }

  void makeIndicator(bool linear) {
    if (indicator_) gtk_container_remove(GTK_CONTAINER(widget()), indicator_);
    if (linear) {
      indicator_ = gtk_progress_bar_new();
    } else {
      indicator_ = gtk_drawing_area_new();
      connect(indicator_, "draw", QH_CB(+[](GtkWidget* w, cairo_t* cr, ProgressHandle* h) -> gboolean {
                h->paintArc(w, cr);
                return TRUE;
              }));
    }
    owned(this, indicator_);
    showChildren();
  }

  void showChildren() {
    std::vector<GtkWidget*> kids{indicator_};
    if (center_) kids.push_back(center_);
    layout_widget_set_children(widget(), kids);
  }

  void step() {
    phase_ += kIndicatorStep;
    if (GTK_IS_PROGRESS_BAR(indicator_)) {
      gtk_progress_bar_pulse(GTK_PROGRESS_BAR(indicator_));
    } else {
      gtk_widget_queue_draw(indicator_);
    }
  }

  void paintArc(GtkWidget* w, cairo_t* cr) {
    const auto& p = el->props<ProgressProps>();
    double W = gtk_widget_get_allocated_width(w), H = gtk_widget_get_allocated_height(w);
    double r = std::min(W, H) / 2 - p.strokeWidth / 2;
    if (r <= 0) return;
    cairo_set_line_width(cr, p.strokeWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (p.trackColor || p.kind == ProgressKind::Ring) {
      cairoColor(cr, p.trackColor.value_or(el->theme().color("surfaceVariant", 0xFFE7E0EC)));
      cairo_arc(cr, W / 2, H / 2, r, 0, 2 * G_PI);
      cairo_stroke(cr);
    }
    cairoColor(cr, p.color.value_or(el->theme().color("primary", 0xFF6750A4)));
    double start = -G_PI / 2, sweep;
    if (p.value) {
      sweep = 2 * G_PI * std::clamp(*p.value, 0.0, 1.0);
    } else {
      ArcSweep a = indeterminateArc(phase_);
      start = a.start;
      sweep = a.sweep;
    }
    if (sweep > 0) {
      cairo_arc(cr, W / 2, H / 2, r, start, start + sweep);
      cairo_stroke(cr);
    }
  }

  GtkWidget* indicator_ = nullptr;
  GtkWidget* center_ = nullptr;
  Timer ticker_;
  double phase_ = 0;
};

class RatingHandle final : public Handle {
 public:
  RatingHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* area = gtk_drawing_area_new();
    gtk_widget_add_events(area, GDK_BUTTON_RELEASE_MASK | GDK_BUTTON_PRESS_MASK);
    setWidget(area);
    connect(area, "draw", QH_CB(+[](GtkWidget* w, cairo_t* cr, Handle* h) -> gboolean {
              const auto& p = h->el->props<RatingProps>();
              Color on = p.color.value_or(Color(0xFFFFB300));
              Color off = h->el->theme().color("outlineVariant", 0xFFCAC4D0);
              std::string full = iconText("star"), half = iconText("star_half"), empty = iconText("star_border");
              PangoLayout* layout = gtk_widget_create_pango_layout(w, nullptr);
              PangoFontDescription* fd = pango_font_description_from_string("Material Icons");
              pango_font_description_set_absolute_size(fd, p.size * PANGO_SCALE);
              pango_layout_set_font_description(layout, fd);
              for (int i = 0; i < p.max; ++i) {
                double v = p.value - i;
                const std::string& glyph = v >= 1 ? full : (v >= 0.5 ? half : empty);
                pango_layout_set_text(layout, glyph.c_str(), -1);
                cairoColor(cr, v >= 0.5 ? on : off);
                cairo_move_to(cr, i * p.size, 0);
                pango_cairo_show_layout(cr, layout);
              }
              pango_font_description_free(fd);
              g_object_unref(layout);
              return TRUE;
            }));
    connect(area, "button-release-event", QH_CB(+[](GtkWidget*, GdkEventButton* ev, Handle* h) -> gboolean {
              const auto& p = h->el->props<RatingProps>();
              if (!p.onChanged) return FALSE;
              double v = ev->x / p.size;
              double value = p.allowHalf ? std::ceil(v * 2) / 2 : std::ceil(v);
              h->el->valueChanged(std::clamp(value, 0.0, double(p.max)), true);
              return TRUE;
            }));
  }
  void update() override {
    const auto& p = el->props<RatingProps>();
    gtk_widget_set_size_request(widget(), static_cast<int>(p.size * p.max), static_cast<int>(p.size));
    std::string name = p.semantics.label.empty() ? std::to_string(p.value) + " of " + std::to_string(p.max)
                                                 : p.semantics.label;
    setAccessible(widget(), name, SemanticRole::Slider);
    gtk_widget_queue_draw(widget());
  }
};

class SliderHandle final : public Handle {
 public:
  SliderHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    scale_ = gtk_scale_new(GTK_ORIENTATION_HORIZONTAL, nullptr);
    gtk_scale_set_draw_value(GTK_SCALE(scale_), FALSE);
    setWidget(scale_);
    connect(scale_, "value-changed", QH_CB(+[](GtkRange* r, SliderHandle* h) {
              if (h->quiet_) return;
              h->el->valueChanged(gtk_range_get_value(r), false);
              h->ctx->resyncLater(h);
            }));
    connect(scale_, "button-release-event", QH_CB(+[](GtkWidget* w, GdkEventButton*, SliderHandle* h) -> gboolean {
              h->el->valueChanged(gtk_range_get_value(GTK_RANGE(w)), true);
              h->ctx->resyncLater(h);
              return FALSE;
            }));
  }
  void update() override {
    const auto& p = el->props<SliderProps>();
    Quiet q(quiet_);
    double max = p.max > p.min ? p.max : p.min + 1;
    gtk_range_set_range(GTK_RANGE(scale_), p.min, max);
    double step = p.divisions > 0 ? (max - p.min) / p.divisions : (max - p.min) / 100;
    gtk_range_set_increments(GTK_RANGE(scale_), step, step * 10);
    gtk_scale_set_digits(GTK_SCALE(scale_), p.divisions > 0 ? 2 : 3);
    gtk_range_set_round_digits(GTK_RANGE(scale_), -1);
    gtk_range_set_value(GTK_RANGE(scale_), std::clamp(p.value, p.min, max));
    gtk_widget_set_sensitive(scale_, el->enabled());
    gtk_widget_set_tooltip_text(scale_, p.label.empty() ? nullptr : p.label.c_str());
    gtk_widget_set_size_request(scale_, 160, -1);
    setAccessible(scale_, p.semantics.label.empty() ? p.label : p.semantics.label, SemanticRole::Slider);
  }

 private:
  GtkWidget* scale_;
  bool quiet_ = false;
};

}  // namespace

std::unique_ptr<Handle> makeControlHandle(PrimitiveElement& e, RendererContext& c) {
  switch (e.primitiveKind()) {
    case PrimitiveKind::Button: return std::make_unique<ButtonHandle>(e, c);
    case PrimitiveKind::TextField: return std::make_unique<TextFieldHandle>(e, c);
    case PrimitiveKind::Checkbox:
    case PrimitiveKind::Switch:
    case PrimitiveKind::Radio: return std::make_unique<ToggleHandle>(e, c);
    case PrimitiveKind::Segmented: return std::make_unique<SegmentedHandle>(e, c);
    case PrimitiveKind::Chip: return std::make_unique<ChipHandle>(e, c);
    case PrimitiveKind::Dropdown: return std::make_unique<DropdownHandle>(e, c);
    case PrimitiveKind::MenuButton: return std::make_unique<MenuButtonHandle>(e, c);
    case PrimitiveKind::Stepper: return std::make_unique<StepperHandle>(e, c);
    case PrimitiveKind::Rating: return std::make_unique<RatingHandle>(e, c);
    case PrimitiveKind::Slider: return std::make_unique<SliderHandle>(e, c);
    case PrimitiveKind::Progress: return std::make_unique<ProgressHandle>(e, c);
    default: return nullptr;
  }
}

}  // namespace engine::gtk
