// Time pickers: two spin buttons for hours and minutes.

#include "engine/gtk/chrome_handles.h"

#include <cmath>

#include "engine/gtk/chrome_widgets.h"
#include "engine/gtk/handle.h"
#include "engine/gtk/sheet_handle.h"
#include "engine/gtk/text_label.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/text_editing_controller.h"

namespace engine::gtk {
namespace {

// Controlled like the toggles: a user's change in either button goes to the element as a whole
// time, and update() writes the time in the props back into both.
class TimePickerHandle final : public Handle {
 public:
  TimePickerHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    addClass(box, "qh-time-picker");
    hour_ = gtk_spin_button_new_with_range(0, 23, 1);
    minute_ = gtk_spin_button_new_with_range(0, 59, 1);
    // Past the end of its range a button starts again at the other end: 23 steps up to 0, and 59
    // minutes to 0 without carrying into the hour.
    gtk_spin_button_set_wrap(GTK_SPIN_BUTTON(hour_), TRUE);
    gtk_spin_button_set_wrap(GTK_SPIN_BUTTON(minute_), TRUE);
    gtk_container_add(GTK_CONTAINER(box), hour_);
    gtk_container_add(GTK_CONTAINER(box), text_label_new_shown(":"));
    gtk_container_add(GTK_CONTAINER(box), minute_);
    gtk_widget_show_all(box);
    setWidget(box);
    setAccessible(hour_, "Hour", SemanticRole::Slider);
    setAccessible(minute_, "Minute", SemanticRole::Slider);
    for (GtkWidget* s : {hour_, minute_}) {
      connect(s, "value-changed", QH_CB(+[](GtkSpinButton*, TimePickerHandle* h) {
                // Set while update() writes, so that only changes by the user are reported.
                if (h->quiet_) return;
                h->el->timePicked(TimeOfDay{gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(h->hour_)),
                                            gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(h->minute_))});
                // Has the widget show the props again even if the element did not take the picked
                // time.
                h->ctx->resyncLater(h);
              }));
    }
  }
  void update() override {
    const auto& p = el->props<TimePickerProps>();
    // GTK emits "value-changed" from inside set_value. Unguarded, going from 09:45 to 10:15 would
    // report 10:45 as a pick once the hour is written but the minute is not.
    quiet_ = true;
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(hour_), p.selected.hour);
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(minute_), p.selected.minute);
    quiet_ = false;
  }

 private:
  GtkWidget* hour_;
  GtkWidget* minute_;
  bool quiet_ = false;
};

}  // namespace

std::unique_ptr<Handle> makeTimePickerHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<TimePickerHandle>(e, c);
}

}  // namespace engine::gtk
