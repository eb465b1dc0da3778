// Date pickers: a GtkCalendar; days outside the props' first and last are refused.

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

// Values travel both ways: update() writes the props into the calendar with quiet_ raised, while
// picked() hands the user's day to the element and then asks for a resync. A range takes two
// picks, joined by pendingStart_, which outlives the updates between them.
class DatePickerHandle final : public Handle {
 public:
  DatePickerHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    calendar_ = gtk_calendar_new();
    setWidget(calendar_);
    connect(calendar_, "day-selected", QH_CB(+[](GtkCalendar* cal, DatePickerHandle* h) { h->picked(cal); }));
    connect(calendar_, "month-changed", QH_CB(+[](GtkCalendar*, DatePickerHandle* h) { h->markRange(); }));
  }
  void update() override {
    const auto& p = el->props<DatePickerProps>();
    // Selecting a day from code emits day-selected just as a click does; without the flag,
    // picked() would report the app's own value back to it.
    quiet_ = true;
    std::optional<CalendarDate> show =
        p.range ? (p.selectedRange ? std::optional(p.selectedRange->start) : std::nullopt) : p.selected;
    // With nothing selected the calendar stays on the date it shows. GTK counts months from 0, so
    // March (3) goes in as 2.
    if (show) {
      gtk_calendar_select_month(GTK_CALENDAR(calendar_), static_cast<guint>(show->month - 1),
                                static_cast<guint>(show->year));
      gtk_calendar_select_day(GTK_CALENDAR(calendar_), static_cast<guint>(show->day));
    }
    quiet_ = false;
    markRange();
  }

 private:
  // GTK marks day numbers, not dates, so the marks are redone whenever the month in view changes.
  // A range from 28 March to 3 April marks 28 to 31 in March and 1 to 3 in April.
  void markRange() {
    const auto& p = el->props<DatePickerProps>();
    gtk_calendar_clear_marks(GTK_CALENDAR(calendar_));
    if (!p.range || !p.selectedRange) return;
    guint y, m, d;
    gtk_calendar_get_date(GTK_CALENDAR(calendar_), &y, &m, &d);
    for (guint day = 1; day <= 31; ++day) {
      CalendarDate cd{static_cast<int>(y), static_cast<int>(m) + 1, static_cast<int>(day)};
      if (cd >= p.selectedRange->start && cd <= p.selectedRange->end)
        gtk_calendar_mark_day(GTK_CALENDAR(calendar_), day);
    }
  }
  void picked(GtkCalendar* cal) {
    if (quiet_) return;
    const auto& p = el->props<DatePickerProps>();
    guint y, m, d;
    gtk_calendar_get_date(cal, &y, &m, &d);
    CalendarDate date{static_cast<int>(y), static_cast<int>(m) + 1, static_cast<int>(d)};
    if (date < p.first || date > p.last) {
      ctx->resyncLater(this);  // outside the allowed days: back to the selection
      return;
    }
    if (!p.range) {
      el->datePicked(date);
    } else if (!pendingStart_) {
      pendingStart_ = date;
    } else {
      // The two picks may come in either order: the 12th and then the 5th gives 5 to 12, and the
      // same day twice gives a range of one day.
      DateRange r{std::min(*pendingStart_, date), std::max(*pendingStart_, date)};
      pendingStart_.reset();
      el->rangePicked(r);
    }
    ctx->resyncLater(this);
  }
  GtkWidget* calendar_;
  bool quiet_ = false;
  std::optional<CalendarDate> pendingStart_;
};

}  // namespace

std::unique_ptr<Handle> makeDatePickerHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<DatePickerHandle>(e, c);
}

}  // namespace engine::gtk
