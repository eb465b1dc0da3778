/*
 * Edits a feed lot's name, cost, notes and usage period in a dialog. initState copies the caller's
 * change into controllers and date members, and the fields and pickers then work on those copies
 * alone. Only save() writes to the change, and only after its checks pass, so Cancel leaves it as
 * it was. The dialog closes with true after a save and false on Cancel.
 */
#include "features/feed_records/presentation/widgets/feed_lot_edit_dialog.h"

#include <algorithm>

#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "features/feed_records/presentation/widgets/usage_day_picker.h"

namespace hub::feed_records {

using namespace engine;

namespace {

class FeedLotEditDialogState final : public State<FeedLotEditDialog> {
 public:
  void initState() override {
    const FeedLotChange& c = *widget().change;
    name_.setText(c.name);
    cost_.setText(c.purchaseCost);
    notes_.setText(c.notes);
    start_ = c.start;
    end_ = c.end;
  }

  Node build(BuildContext& context) override {
    const auto& t = theme::themeOf(context);
    std::vector<Node> endButtons;
    // Clearing is offered only while an end date is set; the pick button is there in both cases.
    if (end_)
      endButtons.push_back(IconButton({.onPressed =
                                           [this] {
                                             // The period error is judged on both dates together,
                                             // so it no longer holds once either changes. It is
                                             // dropped here and in pick(), and save() works it out
                                             // afresh.
                                             setState([this] {
                                               end_.reset();
                                               periodError_.reset();
                                             });
                                           },
                                       .icon = "clear",
                                       .tooltip = "Clear end date"}));
    endButtons.push_back(IconButton(
        {.onPressed = [this] { detach(pick(false)); }, .icon = "edit_calendar", .tooltip = "Pick end date"}));
    std::vector<Node> fields = {
        TextField({.controller = &name_, .label = "Feed name", .errorText = nameError_}),
        TextField({.controller = &cost_,
                   .label = "Total purchase cost (MWK)",
                   .prefixText = "MWK ",
                   .keyboard = KeyboardType::Decimal}),
        Text("Usage period", {.style = t.textTheme.titleSmall}),
        Text("Eggs are summed from daily logs between these dates (cumulative). The lot’s total kg is compared to that "
             "egg total for “kg per egg” for this slot.",
             {.style = t.textTheme.bodySmall}),
        ListTile({.title = Text("Start date *"),
                  .subtitle = Text(pickedDayText(start_)),
                  .trailing = IconButton({.onPressed = [this] { detach(pick(true)); },
                                          .icon = "calendar_today",
                                          .tooltip = "Pick start date"})}),
        ListTile({.title = Text("End date"),
                  .subtitle =
                      Text(end_ ? pickedDayText(*end_) : "Not set — analytics run through today until you set an end"),
                  .trailing = Row({.size = MainAxisSize::Min}, std::move(endButtons))}),
    };
    // Added between the date tiles and the notes, so the message stands right under the two dates
    // it concerns.
    if (periodError_)
      fields.push_back(Text(*periodError_, {.style = t.textTheme.bodySmall.merged({.color = t.colorScheme.error})}));
    fields.push_back(TextField({.controller = &notes_,
                                .label = "Notes (performance, supplier, etc.)",
                                .multiline = true,
                                .minLines = 1,
                                .maxLines = 4}));
    return Dialog(
        {.title = Text("Edit feed lot"),
         .content = ScrollView(Column(
             {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12}, std::move(fields))),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(false); }, .label = "Cancel"}),
                     FilledButton({.onPressed = [this] { save(); }, .label = "Save"})}});
  }

 private:
  void save() {
    // Both checks run before either result is acted on, so a blank name and a bad period are
    // reported in one press. Storing both results also clears an error that was mended since the
    // last press.
    std::optional<std::string> nameError;
    if (trim(name_.text()).empty()) nameError = "Required";
    auto periodError = usagePeriodError(start_, end_);
    if (nameError || periodError) {
      setState([&] {
        nameError_ = nameError;
        periodError_ = periodError;
      });
      return;
    }
    // Nothing is written before this point, so a refused save leaves the change whole. The cost
    // goes back as text, and an unset end date goes back as none, which keeps the period open.
    FeedLotChange& c = *widget().change;
    c.name = name_.text();
    c.purchaseCost = cost_.text();
    c.notes = notes_.text();
    c.start = start_;
    c.end = end_;
    Navigator::of(context()).pop(true);
  }

  // Picks the start date when `start` is true, otherwise the end date. An unset end opens the
  // picker at today. Both dates may lie up to 1095 days (3 × 365) ahead.
  Task<void> pick(bool start) {
    auto picking =
        pickUsageDay(context(), start ? start_ : end_.value_or(localDayFromToday()), localDayFromToday(1095));
    auto picked = co_await picking;
    // Dismissing the picker keeps the old date and any period error on show.
    if (!picked) co_return;
    // emplace() gives an unset end date a value to assign to, so both branches yield a date that
    // the picked day overwrites.
    setState([&] {
      (start ? start_ : end_.emplace()) = *picked;
      periodError_.reset();
    });
  }

  TextEditingController name_, cost_, notes_;
  CalendarDate start_;
  std::optional<CalendarDate> end_;
  std::optional<std::string> nameError_, periodError_;
};

}  // namespace

std::unique_ptr<StateBase> FeedLotEditDialog::createState() const { return std::make_unique<FeedLotEditDialogState>(); }

}  // namespace hub::feed_records
