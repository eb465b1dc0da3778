/*
 * Lets the user edit a list filter in a modal sheet. The opener hands the current filter to the
 * sheet widget, whose state copies it into query_ and makes its changes there. The status menu and
 * both day tiles redraw from that copy through setState. Apply pops the copy as the sheet's
 * result, which is how a changed status or day reaches the caller.
 */
#include "features/booking/presentation/sheets/booking_filter_sheet.h"

#include "core/theme/app_theme_scope.h"
#include "features/booking/data/booking.h"
#include "features/booking/data/booking_time.h"

namespace hub::booking {
namespace {

using namespace engine;
using platform::DateTime;

CalendarDate calendarDate(const DateTime& at) { return {at.year(), at.month(), at.day()}; }

class BookingFilterSheet final : public StatefulComponent {
 public:
  explicit BookingFilterSheet(BookingListQuery current) : current(std::move(current)) {}
  BookingListQuery current;
  std::unique_ptr<StateBase> createState() const override;
};

class BookingFilterSheetState final : public State<BookingFilterSheet> {
  // Copied once at the start, so later rebuilds keep the edits instead of going back to the filter
  // the sheet was opened with.
  void initState() override { query_ = widget().current; }

  // A chosen day starts at its local midnight; the pickers end 365 calendar
  // days after today.
  Task<void> pickDay(std::optional<DateTime> BookingListQuery::*day) {
    const DateTime today = DateTime::now().startOfDay();
    const auto& chosen = query_.*day;
    // Opens on the day already chosen, or on today when there is none. With today at 10 March
    // 2025, the last day offered is 10 March 2026.
    auto picking = showDatePicker(context(), {.initial = calendarDate(chosen ? *chosen : today),
                                              .first = {2020, 1, 1},
                                              .last = calendarDate(today.addDays(365))});
    const auto picked = co_await picking;
    if (!picked) co_return;
    // The picker answers with a bare year, month and day, so the local date is rebuilt from them.
    // The member pointer selects either from or to, which lets one routine serve both tiles.
    setState([&] { query_.*day = DateTime::local(picked->year, picked->month, picked->day).startOfDay(); });
  }

  // Until a day is chosen the tile shows its label as text. The semantics label stays the same
  // afterwards, so a screen reader can still tell which of the two days a date belongs to.
  Node dayTile(const char* label, std::optional<DateTime> BookingListQuery::*day) {
    const auto& chosen = query_.*day;
    return ListTile({.leading = Icon("calendar_today"),
                     .title = Text(chosen ? formatBookingTime(*chosen, BookingTimeStyle::filterDay) : label),
                     .onTap = [this, day] { detach(pickDay(day)); },
                     .semantics = {.label = label}});
  }

  // Clear resets the copy and leaves the sheet open, so Apply still has to be pressed for the
  // empty filter to count.
  Node build(BuildContext& context) override {
    const auto& t = theme::themeOf(context);
    std::vector<std::pair<std::string, std::string>> statuses{{"", "All"}};
    for (const auto& s : bookingStatuses()) statuses.emplace_back(s.value, s.label);
    return ScrollView(
        {.padding = EdgeInsets::ltrb(24, 8, 24, 24)},
        Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
               {Text("Filter", {.style = t.textTheme.titleLarge}),
                DropdownOf<std::string>({.items = std::move(statuses),
                                         .value = query_.status.value_or(""),
                                         .onChanged =
                                             [this](std::string status) {
                                               // The menu works on plain strings while the filter
                                               // holds an optional, so an empty choice is turned
                                               // back into no status here.
                                               setState([&] {
                                                 query_.status =
                                                     status.empty() ? std::nullopt : std::optional<std::string>(status);
                                               });
                                             },
                                         .label = "Status"}),
                dayTile("From date", &BookingListQuery::from), dayTile("To date", &BookingListQuery::to),
                Row({.mainAxis = MainAxisAlignment::SpaceBetween},
                    {TextButton({.onPressed = [this] { setState([&] { query_ = {}; }); }, .label = "Clear"}),
                     FilledButton(
                         {.onPressed = [this] { Navigator::of(this->context()).pop(query_); }, .label = "Apply"})})}));
  }

  BookingListQuery query_;
};

std::unique_ptr<StateBase> BookingFilterSheet::createState() const {
  return std::make_unique<BookingFilterSheetState>();
}

}  // namespace

Task<std::optional<BookingListQuery>> showBookingFilterSheet(BuildContext& context, BookingListQuery current) {
  return showModalBottomSheet<BookingListQuery>(context,
                                                [current](BuildContext&) { return make<BookingFilterSheet>(current); },
                                                {.showDragHandle = true, .scrollControlled = true});
}

}  // namespace hub::booking
