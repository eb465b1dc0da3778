// Text fields: a GtkEntry (one line) or a GtkTextView (several) in the
// field frame, with prefix and suffix beside the input.

#include "engine/gtk/control_handles.h"

#include <algorithm>
#include <cmath>

#include "engine/async/clock.h"
#include "engine/gtk/control_widgets.h"
#include "engine/gtk/field_frame.h"
#include "engine/gtk/handle.h"
#include "engine/gtk/text_label.h"
#include "engine/gtk/theme_css.h"
#include "engine/ui/error_boundary.h"
#include "engine/ui/focus_node.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/primitives/controls.h"
#include "engine/ui/text_editing_controller.h"

namespace engine::gtk {
namespace {

// The purpose is a hint to input methods and does not filter what is typed. Digits offers digits
// alone, while Number also allows for a sign and a decimal separator.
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

// Text travels two ways. What the user types goes through edited and, a moment later, report to
// the element; what the controller holds goes through showController to the widget. The first way
// is muted while the second runs, and both compare before they write, so a change does not go
// round in circles.
class TextFieldHandle final : public Handle {
 public:
  TextFieldHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c), frame_(*this) {
    setWidget(frame_.column());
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
    hold(row_);
    hold(bottom_);
    // Decided once, because it fixes which widget is made; the rest of the class goes by
    // multiline_ and not by the props. Any line limit other than 1 makes a text view, even without
    // the multiline prop.
    multiline_ = e.props<TextFieldProps>().multiline || e.props<TextFieldProps>().maxLines != 1;
    if (multiline_) {
      input_ = gtk_text_view_new();
      gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(input_), GTK_WRAP_WORD_CHAR);
      gtk_text_view_set_left_margin(GTK_TEXT_VIEW(input_), 12);
      gtk_text_view_set_top_margin(GTK_TEXT_VIEW(input_), 10);
      gtk_text_view_set_bottom_margin(GTK_TEXT_VIEW(input_), 10);
      connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(input_)), "changed",
              QH_CB(+[](GtkTextBuffer*, TextFieldHandle* h) {
                gtk_widget_queue_draw(h->input_);  // the hint shows only while empty
                h->edited();
              }));
      // A field whose keyboard action is Send (a chat composer) submits on
      // Enter; Shift+Enter still starts a new line.
      connect(input_, "key-press-event", QH_CB(+[](GtkWidget*, GdkEventKey* ev, TextFieldHandle* h) -> gboolean {
                const bool enter = ev->keyval == GDK_KEY_Return || ev->keyval == GDK_KEY_KP_Enter;
                // Returning FALSE hands the key on to the text view, which types it or starts a
                // new line. TRUE, after submitting, keeps the line break out of the text.
                if (!enter || (ev->state & GDK_SHIFT_MASK)) return FALSE;
                if (h->el->props<TextFieldProps>().action != KeyboardAction::Send) return FALSE;
                h->el->submitted();
                return TRUE;
              }));
      // A text view draws no border of its own: the field's outline (and
      // its focus and error outlines) are drawn over its text area, which
      // covers the whole view, as an entry draws its frame. Nor does it
      // draw a placeholder: an empty field shows its hint faded, where the
      // text begins, as an entry does.
      connect(
          input_, "draw", QH_CB(+[](GtkWidget* view, cairo_t* cr, TextFieldHandle* h) -> gboolean {
            // A text view has several windows and may be drawn for each of them; the outline and
            // hint belong to the text window only.
            if (!gtk_cairo_should_draw_window(cr, gtk_text_view_get_window(GTK_TEXT_VIEW(view), GTK_TEXT_WINDOW_TEXT)))
              return FALSE;
            GtkStyleContext* style = gtk_widget_get_style_context(view);
            const int width = gtk_widget_get_allocated_width(view);
            gtk_render_frame(style, cr, 0, 0, width, gtk_widget_get_allocated_height(view));
            const std::string& hint = h->el->props<TextFieldProps>().hint;
            if (!hint.empty() && gtk_text_buffer_get_char_count(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view))) == 0) {
              // Where the first character would go, in the view's coordinates.
              GtkTextIter start;
              GdkRectangle at;
              gtk_text_buffer_get_start_iter(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), &start);
              gtk_text_view_get_iter_location(GTK_TEXT_VIEW(view), &start, &at);
              int x = 0, y = 0;
              // The position found is in the buffer's coordinates, which scroll with the text;
              // converted to the widget's, it also takes in the margins set above.
              gtk_text_view_buffer_to_window_coords(GTK_TEXT_VIEW(view), GTK_TEXT_WINDOW_WIDGET, at.x, at.y, &x, &y);
              PangoLayout* layout = gtk_widget_create_pango_layout(view, hint.c_str());
              // The left inset is kept on the right too: a view 300 wide with x at 12 leaves 276
              // pixels. The lower bound of 1 matters because Pango reads a width of -1 as no
              // wrapping at all.
              pango_layout_set_width(layout, std::max(1, width - 2 * x) * PANGO_SCALE);
              pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
              GdkRGBA colour;
              gtk_style_context_get_color(style, gtk_style_context_get_state(style), &colour);
              cairo_save(cr);
              // The hint takes the text colour of the current state at 55 percent of its opacity,
              // so it follows the theme.
              cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, colour.alpha * 0.55);
              cairo_move_to(cr, x, y);
              pango_cairo_show_layout(cr, layout);
              cairo_restore(cr);
              g_object_unref(layout);
            }
            return FALSE;
          }),
          true);
    } else {
      input_ = gtk_entry_new();
      connect(input_, "changed", QH_CB(+[](GtkEditable*, TextFieldHandle* h) { h->edited(); }));
      connect(input_, "activate", QH_CB(+[](GtkEntry*, TextFieldHandle* h) { h->el->submitted(); }));
      // Moving the cursor or selecting changes no text and so emits no "changed"; these two
      // signals report the selection of an entry.
      connect(input_, "notify::cursor-position",
              QH_CB(+[](GObject*, GParamSpec*, TextFieldHandle* h) { h->edited(); }));
      connect(input_, "notify::selection-bound",
              QH_CB(+[](GObject*, GParamSpec*, TextFieldHandle* h) { h->edited(); }));
    }
    addClass(input_, "qh-field");
    gtk_widget_show(input_);
    // The scroller is made here or not at all: update can change its limit later but does not add
    // one.
    if (multiline_ && e.props<TextFieldProps>().maxHeight) {
      // Grows with its text to the height given, then scrolls it.
      scroller_ = gtk_scrolled_window_new(nullptr, nullptr);
      hold(scroller_);
      gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller_), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
      gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller_), GTK_SHADOW_NONE);
      gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scroller_), TRUE);
      gtk_container_add(GTK_CONTAINER(scroller_), input_);
      gtk_widget_show(scroller_);
    }
    // Comes after the scroller is made, since field() gives the input itself until then.
    gtk_box_pack_start(GTK_BOX(row_), field(), TRUE, TRUE, 0);
    connect(input_, "focus-in-event", QH_CB(+[](GtkWidget*, GdkEvent*, TextFieldHandle* h) -> gboolean {
              // The class goes on the row as well as the focus reaching the element, because an
              // outline drawn round the row cannot rely on the input's own focus state.
              setClass(h->row_, "qh-focused", true);
              h->el->focusChanged(true);
              return FALSE;
            }));
    connect(input_, "focus-out-event", QH_CB(+[](GtkWidget*, GdkEvent*, TextFieldHandle* h) -> gboolean {
              setClass(h->row_, "qh-focused", false);
              h->el->focusChanged(false);
              return FALSE;
            }));
    connect(input_, "button-release-event", QH_CB(+[](GtkWidget*, GdkEventButton* ev, TextFieldHandle* h) -> gboolean {
              if (ev->button == 1 && h->el->props<TextFieldProps>().onTap)
                runHandler(*h->el, h->el->props<TextFieldProps>().onTap);
              // FALSE lets the input finish its own handling of the click, such as ending a
              // selection.
              return FALSE;
            }));
    // The controller's text is shown last, once input_ exists and its signals are connected; the
    // writes are muted by quiet_.
    showController();
  }
  ~TextFieldHandle() override {
    // The pending callback holds a bare pointer to this handle, so it must not outlive it.
    if (idle_) g_source_remove(idle_);
  }

  void update() override {
    const auto& p = el->props<TextFieldProps>();
    // An error takes the helper's place in the same label, and the two style classes are switched
    // so that just one applies.
    std::optional<std::string> error = el->shownError();
    setLabelText(helper_, error ? *error : p.helper);
    setClass(helper_, "qh-field-error", error.has_value());
    setClass(helper_, "qh-field-helper", !error.has_value());
    setClass(input_, "qh-error", error.has_value());
    setClass(row_, "qh-error", error.has_value());
    std::string counter = el->counterText();
    setLabelText(counter_, counter);
    gtk_widget_set_sensitive(input_, p.enabled);
    if (multiline_) {
      gtk_text_view_set_editable(GTK_TEXT_VIEW(input_), !p.readOnly);
      // Twenty pixels a line plus the two margins of ten: minLines 3 asks for 80, and zero or less
      // counts as one line, 40.
      int lines = std::max(1, p.minLines);
      gtk_widget_set_size_request(input_, -1, lines * 20 + 20);
      // The limit does not go below the height asked for above: with minLines 3 and a maxHeight of
      // 60 it is 80. A limit of -1 means none, for a maxHeight that has since been taken away.
      if (scroller_)
        gtk_scrolled_window_set_max_content_height(GTK_SCROLLED_WINDOW(scroller_),
                                                   p.maxHeight ? std::max(lines * 20 + 20, int(*p.maxHeight)) : -1);
      gtk_text_view_set_input_purpose(GTK_TEXT_VIEW(input_), purposeFor(p.keyboard));
      gtk_widget_queue_draw(input_);  // the hint may have changed
    } else {
      GtkEntry* entry = GTK_ENTRY(input_);
      gtk_editable_set_editable(GTK_EDITABLE(entry), !p.readOnly);
      gtk_entry_set_visibility(entry, !p.obscure);
      gtk_entry_set_placeholder_text(entry, p.hint.empty() ? nullptr : p.hint.c_str());
      // Hidden text is announced as a password whatever keyboard the props ask for.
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
    // The line below the field is left out altogether when there is no error, helper or counter,
    // so that it takes no room.
    frame_.show(p.label, row_, error || !p.helper.empty() || !counter.empty() ? bottom_ : nullptr);
    // Assistive tools get the semantic label, else the visible label, else the hint.
    std::string name = !p.semantics.label.empty() ? p.semantics.label : !p.label.empty() ? p.label : p.hint;
    setAccessible(input_, name, SemanticRole::TextField);
    // Focus is taken on the first update that asks for it; later updates must not pull it back
    // from where the user has moved.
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
    // Text is written to the widget only when the text itself has changed. Other changes, such as
    // one of focus, leave typing alone and refresh the looks.
    if (what == StateChange::Text) showController();
    update();
  }

  void focus() override { gtk_widget_grab_focus(input_); }

 private:
  // Puts the row in order: prefix widget, prefix icon, prefix text, the field, suffix text, suffix
  // icon, suffix widget. Runs from both update and setChildren, as props and children each supply
  // some of these.
  void rebuildRow() {
    const auto& p = el->props<TextFieldProps>();
    std::vector<GtkWidget*> kids;
    // Makes a label the first time it has text and reuses it after that. With empty text the label
    // is left out of the row but kept in its slot for later.
    auto keepLabel = [&](GtkWidget*& slot, bool icon, const std::string& text) {
      if (text.empty()) return;
      if (!slot) {
        slot = icon ? iconLabel(text, 24) : text_label_new_shown(text);
        hold(slot);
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
    kids.push_back(field());
    keepLabel(suffixText_, false, p.suffixText);
    keepLabel(suffixIcon_, true, p.suffixIcon);
    if (suffix_) kids.push_back(suffix_);
    setBoxChildren(row_, kids);
    // With icons, texts or controls beside it, a one-line field draws its
    // outline round the whole row, so that they sit inside the box.
    const bool adorned = !multiline_ && kids.size() > 1;
    // The field itself is in kids in each case, so a count above one means there is something
    // beside it.
    setClass(row_, "qh-field-box", adorned);
    setClass(input_, "qh-field-inner", adorned);
    // Packing belongs to a widget's place in the box and is lost when it is taken out, so it is
    // set again after the row is filled.
    gtk_box_set_child_packing(GTK_BOX(row_), field(), TRUE, TRUE, 0, GTK_PACK_START);
  }

  std::string shownText() const {
    // This string belongs to the entry and is copied on return, while the buffer's text below is a
    // new allocation that has to be freed.
    if (!multiline_) return gtk_entry_get_text(GTK_ENTRY(input_));
    GtkTextBuffer* b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(input_));
    GtkTextIter s, e;
    gtk_text_buffer_get_bounds(b, &s, &e);
    gchar* t = gtk_text_buffer_get_text(b, &s, &e, FALSE);
    std::string out = t;
    g_free(t);
    return out;
  }

  // Base is where the selection began and extent is where the cursor stands, counted in
  // characters. GTK returns an entry's bounds in ascending order, so the direction comes from the
  // cursor: 2 to 5 with the cursor at 2 gives {5, 2}.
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
    // One keystroke can emit several signals; the first queues the report and the rest find idle_
    // set, so the element hears of them together.
    if (quiet_ || idle_) return;
    // This priority runs ahead of GTK's own resizing and redrawing, so the element learns of the
    // edit before the next frame is laid out.
    idle_ = g_idle_add_full(
        G_PRIORITY_HIGH_IDLE,
        +[](gpointer data) -> gboolean {
          auto* h = static_cast<TextFieldHandle*>(data);
          // Cleared before reporting, so that an edit made during the report can queue another,
          // and the destructor does not remove a source that is already ending.
          h->idle_ = 0;
          h->report();
          return G_SOURCE_REMOVE;
        },
        this, nullptr);
  }

  void report() {
    TextEditValue v{shownText(), shownSelection()};
    TextEditingController* c = el->textController();
    // Nothing new to tell, for instance when the text was changed and changed back before the
    // report ran. Without a controller the edit is passed on regardless.
    if (c && c->value() == v) return;
    el->textEdited(std::move(v));
    // The page need not rebuild on a keystroke: the counter follows the text here.
    if (el->mounted()) setLabelText(counter_, el->counterText());
  }

  // Shows the controller's text and selection when they differ from what the
  // widget shows; an unchanged widget keeps its cursor and selection.
  void showController() {
    TextEditingController* c = el->textController();
    if (!c) return;
    // Writing to the widget emits the same signals as typing, and they arrive during these calls,
    // so muting for this scope is enough.
    Quiet q(quiet_);
    if (shownText() != c->text()) {
      if (multiline_) {
        gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(input_)), c->text().c_str(), -1);
      } else {
        gtk_entry_set_text(GTK_ENTRY(input_), c->text().c_str());
      }
    }
    // Checked after the text is written, since replacing the text moves the cursor; the other way
    // round the selection would be lost.
    if (shownSelection() != c->selection()) {
      TextSelection s = c->selection();
      if (multiline_) {
        GtkTextBuffer* b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(input_));
        GtkTextIter ins, bound;
        // The insert mark goes to the extent and the bound to the base, matching how
        // shownSelection reads them. Setting both in one call avoids selecting a stray range in
        // between.
        gtk_text_buffer_get_iter_at_offset(b, &ins, s.extent);
        gtk_text_buffer_get_iter_at_offset(b, &bound, s.base);
        gtk_text_buffer_select_range(b, &ins, &bound);
      } else {
        // The second position is where GTK leaves the cursor, so passing base then extent keeps a
        // backward selection backward.
        gtk_editable_select_region(GTK_EDITABLE(input_), s.base, s.extent);
      }
    }
  }

  FieldFrame frame_;
  GtkWidget* row_;
  GtkWidget* helper_;
  GtkWidget* counter_;
  GtkWidget* bottom_;
  // What the row holds: the input, or the scroller round it.
  GtkWidget* field() const { return scroller_ ? scroller_ : input_; }
  // A GtkTextView when multiline_ is set, otherwise a GtkEntry; the casts throughout the class
  // depend on this pairing.
  GtkWidget* input_;
  GtkWidget* scroller_ = nullptr;
  // The prefix and suffix widgets are the element's children, replaced in setChildren and null
  // when absent. The four labels that follow are this handle's own, made on first use by
  // rebuildRow.
  GtkWidget* prefix_ = nullptr;
  GtkWidget* suffix_ = nullptr;
  GtkWidget* prefixIcon_ = nullptr;
  GtkWidget* prefixText_ = nullptr;
  GtkWidget* suffixIcon_ = nullptr;
  GtkWidget* suffixText_ = nullptr;
  bool multiline_ = false;
  bool quiet_ = false;
  bool autofocused_ = false;
  // The id of the queued report, or 0 when none is waiting.
  guint idle_ = 0;
};

}  // namespace

std::unique_ptr<Handle> makeTextFieldHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<TextFieldHandle>(e, c);
}

}  // namespace engine::gtk
