// Buttons: every variant is a GtkButton with the variant's class; a busy
// button shows a spinning arc in place of its content.

#include "engine/gtk/control_handles.h"

#include <cmath>

#include "engine/async/clock.h"
#include "engine/gtk/control_widgets.h"
#include "engine/gtk/field_frame.h"
#include "engine/gtk/handle.h"
#include "engine/gtk/text_label.h"
#include "engine/gtk/theme_css.h"
#include "engine/ui/focus_node.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/primitives/controls.h"
#include "engine/ui/text_editing_controller.h"

namespace engine::gtk {
namespace {

// A right click and a touch long press both end in the element's longPress(). Button 3 is consumed
// with TRUE, so handlers further on do not see it; the other buttons return FALSE and go on to the
// normal click.
void rightClickIsLongPress(Handle* h, GtkWidget* w) {
  h->connect(w, "button-press-event", QH_CB(+[](GtkWidget*, GdkEventButton* ev, Handle* h) -> gboolean {
               if (ev->button != 3) return FALSE;
               h->el->longPress();
               return TRUE;
             }));
  GtkGesture* hold = gtk_gesture_long_press_new(w);
  // GTK hands the new gesture's reference to the caller and not to the widget, so the handle has
  // to hold it.
  h->keep(G_OBJECT(hold));
  h->connect(hold, "pressed", QH_CB(+[](GtkGestureLongPress*, double, double, Handle* h) { h->el->longPress(); }));
}

// Both floating variants share one class, and a value outside the enum falls through to the filled
// look. A class added here must also join the list that update() removes, or it would linger after
// the variant changes.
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

// Writes a declaration just for the fields that are set, so the theme still decides the rest and
// an empty style gives an empty string. Casting drops fractions: a padding of 8.9 becomes 8px.
std::string buttonStyleCss(const ButtonStyle& s) {
  std::string css;
  if (s.background) css += "background-color: " + cssColor(*s.background) + ";";
  // The toolkit's own button looks are images over the colour.
  if (s.background && !s.gradient) css += "background-image: none;";
  // A CSS gradient needs at least two stops. The colours are spread evenly from left to right, so
  // three of them sit at 0%, 50% and 100%.
  if (s.gradient && s.gradient->colors.size() >= 2) {
    css += "background-image: linear-gradient(to right";
    for (Color c : s.gradient->colors) css += ", " + cssColor(c);
    css += ");";
  }
  // A fill the caller chose holds in every state: a disabled look it picks
  // itself (a muted fill) must not be faded again.
  if (s.background || s.gradient) css += "opacity: 1;";
  if (s.foreground) css += "color: " + cssColor(*s.foreground) + ";";
  // A width has no effect without a colour; a colour without a width gives a 1px line.
  if (s.borderColor)
    css += "border: " + std::to_string(static_cast<int>(s.borderWidth.value_or(1))) + "px solid " +
           cssColor(*s.borderColor) + ";";
  if (s.padding) {
    css += "padding: " + std::to_string(static_cast<int>(s.padding->top)) + "px " +
           std::to_string(static_cast<int>(s.padding->right)) + "px " +
           std::to_string(static_cast<int>(s.padding->bottom)) + "px " +
           std::to_string(static_cast<int>(s.padding->left)) + "px;";
  }
  // The top left radius stands for all four corners.
  if (s.radius) css += "border-radius: " + std::to_string(static_cast<int>(s.radius->topLeft)) + "px;";
  if (s.minHeight) css += "min-height: " + std::to_string(static_cast<int>(*s.minHeight)) + "px;";
  if (s.minWidth) css += "min-width: " + std::to_string(static_cast<int>(*s.minWidth)) + "px;";
  if (!s.shadows.empty()) {
    // The first shadow is the one drawn; further ones are ignored.
    const Shadow& sh = s.shadows.front();
    css += "box-shadow: " + std::to_string(static_cast<int>(sh.offset.x)) + "px " +
           std::to_string(static_cast<int>(sh.offset.y)) + "px " + std::to_string(static_cast<int>(sh.blur)) + "px " +
           cssColor(sh.color) + ";";
  }
  return css;
}

// The layout wrapper holds the GtkButton, which holds a centred box for the spinner, icon and
// child or label. update() applies the props, setChildren() swaps the child, and both end in
// rebuildContent(), which refills the box from the current props and busy state. The spinner, icon
// and label are made on first need and then reused, even after a time outside the box.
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
  ~ButtonHandle() override {}

  // Busy marks (its action, or one in its dialog) changed.
  void stateChanged(StateChange what) override {
    // Busy affects the label, the accessible name and the content, so the whole update runs again.
    if (what == StateChange::Visual) update();
  }

  void update() override {
    const auto& p = el->props<ButtonProps>();
    // fullWidth_ is empty before the first update, so the layout rules are set once even when the
    // prop is false.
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
    // The variant may differ from the last update, so its old class has to go before the new one
    // is added.
    for (const char* cls : {"qh-filled", "qh-tonal", "qh-outlined", "qh-text", "qh-icon", "qh-fab", "qh-elevated"}) {
      gtk_style_context_remove_class(sc, cls);
    }
    gtk_style_context_add_class(sc, variantClass(p.variant));
    gtk_widget_set_sensitive(button_, el->enabled());
    gtk_widget_set_tooltip_text(button_, p.tooltip.empty() ? nullptr : p.tooltip.c_str());
    std::string css = buttonStyleCss(p.style);
    // css_ starts empty, so a button without its own style never gets a provider. When a style is
    // later taken away, loading an empty rule replaces the old declarations.
    if (css != css_) {
      css_ = css;
      if (!provider_) {
        provider_ = GObjectPtr<GtkCssProvider>::adopt(gtk_css_provider_new());
        // The provider is attached to this button's context alone, so its "button" selector does
        // not reach other buttons. One step above application priority lets it win over style
        // sheets added at that level.
        gtk_style_context_add_provider(sc, GTK_STYLE_PROVIDER(provider_.get()),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
      }
      gtk_css_provider_load_from_data(provider_.get(), ("button { " + css + " }").c_str(), -1, nullptr);
    }
    // Focus is taken once in the handle's life; later rebuilds must not pull it back from where
    // the user has moved it.
    if (p.autofocus && !autofocused_) {
      autofocused_ = true;
      gtk_widget_grab_focus(button_);
    }
    rebuildContent();
    const std::string& shown = buttonLabel(p, el->busy());
    // The first non-empty text wins: the semantics label, then the visible label, then the
    // tooltip. An icon button with neither label is thus announced by its tooltip.
    std::string name = !p.semantics.label.empty() ? p.semantics.label : !shown.empty() ? shown : p.tooltip;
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
              // Half the stroke is taken off so that the line stays inside the area: at 18px the
              // radius is 9 - 1 = 8, and the outer edge reaches exactly 9. Areas of 2px or less
              // draw nothing.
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
    const bool busy = el->busy();
    std::vector<GtkWidget*> kids;
    if (busy) {
      if (!spinner_) makeSpinner();
      // A rebuild during a busy spell keeps the running ticker, so the arc moves on without a jump
      // or a second timer. The first rebuild after the spell cancels it.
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
    if (!busy && !p.icon.empty()) {
      // Floating and Icon buttons use 24, the others 18, including ExtendedFloating. Within an app
      // bar the theme may override the size of an Icon button.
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
    // A child takes the place of the label, and while busy it stays beside the spinner.
    if (child_) {
      kids.push_back(child_);
    } else if (const std::string& shown = buttonLabel(p, busy); !shown.empty()) {
      if (!label_) label_ = owned(this, text_label_new_shown(shown));
      setLabelText(label_, shown);
      kids.push_back(label_);
    }
    setBoxChildren(content_, kids);
    // A child row that spreads its content (flexible parts, space between)
    // gets the whole inside of the button, as it would get all the room it
    // is offered elsewhere; anything else sits in the middle at its natural
    // width.
    const bool fill = child_ && layout_widget_fills_width(child_);
    gtk_widget_set_halign(content_, fill ? GTK_ALIGN_FILL : GTK_ALIGN_CENTER);
    // Packing can be set only on a widget already in the box, so this follows setBoxChildren.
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
  GObjectPtr<GtkCssProvider> provider_;
  std::string css_;
  bool autofocused_ = false;
};

}  // namespace

std::unique_ptr<Handle> makeButtonHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<ButtonHandle>(e, c);
}

}  // namespace engine::gtk
