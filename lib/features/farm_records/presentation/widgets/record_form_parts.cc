/*
 * Builds the shared parts of a record form as engine nodes, from single inputs up to the whole
 * page. The text lives in the caller's controllers, which the fields only point at, so the date
 * picker and the validators work on the same text the form later saves. The number inputs go
 * through one helper and differ in keyboard, prefix and validator. The page function puts the
 * scrolling body inside a Form tied to the caller's controller.
 */
#include "features/farm_records/presentation/widgets/record_form_parts.h"

#include <algorithm>

#include "core/theme/app_theme_scope.h"
#include "features/farm_records/data/record_field_values.h"
#include "platform/intl/date_format.h"
#include "platform/intl/date_time.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/responsive_container.h"

namespace hub::farm_records {

using namespace engine;

Node recordHeaderCard(BuildContext& context, std::string icon, std::string text) {
  const auto& scheme = theme::themeOf(context).colorScheme;
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Row({.crossAxis = CrossAxisAlignment::Center, .spacing = 12},
                   {Icon(std::move(icon), {.size = 28, .color = scheme.onPrimaryContainer}),
                    Expanded(Text(std::move(text), {.style = {.color = scheme.onPrimaryContainer}}))}),
      .padding = EdgeInsets::all(16),
      .color = scheme.primaryContainer});
}

namespace {

CalendarDate calendarDate(const platform::DateTime& day) { return {day.year(), day.month(), day.day()}; }

// Holds no date of its own: pick() reads the controller's text and writes the chosen day back to
// it.
class RecordDateFieldState final : public State<RecordDateField> {
 public:
  Node build(BuildContext&) override {
    // readOnly keeps typed text out, so a user changes the day through the picker; detach starts
    // pick() without waiting for it to end.
    return TextField({.controller = widget().controller,
                      .label = widget().label,
                      .suffixIcon = "calendar_today",
                      .onTap = [this] { detach(pick()); },
                      .validator = widget().validator,
                      .readOnly = true});
  }

 private:
  Task<void> pick() {
    const auto today = platform::DateTime::now();
    const CalendarDate first{2020, 1, 1}, last = calendarDate(today.addDays(widget().daysAhead));
    CalendarDate initial = calendarDate(today);
    // Empty or unreadable text leaves the picker at today; a readable day outside the bounds moves
    // to the nearest one, so 2019-05-03 opens at 2020-01-01.
    if (auto shown = platform::DateTime::parseIso(widget().controller->text()))
      initial = std::clamp(calendarDate(*shown), first, last);
    auto picking = showDatePicker(context(), {.initial = initial, .first = first, .last = last});
    auto picked = co_await picking;
    if (!picked) co_return;
    // Written in the form parseIso reads above, so the next tap opens at this day.
    widget().controller->setText(
        platform::formatDate(platform::DateTime::local(picked->year, picked->month, picked->day), "yyyy-MM-dd"));
  }
};

// The keyboard only suggests what to type; the validator is what refuses text, and
// OnUserInteraction holds its messages back until the user has touched the field.
Node numberInput(TextEditingController* controller, std::string label, RecordFieldOptions options,
                 KeyboardType keyboard, std::string prefix,
                 std::function<std::optional<std::string>(const std::string&)> validator) {
  return TextField({.controller = controller,
                    .label = std::move(label),
                    .helper = std::move(options.helper),
                    .prefixText = std::move(prefix),
                    .keyboard = keyboard,
                    .onChanged = std::move(options.onChanged),
                    .validator = std::move(validator),
                    .autovalidate = AutovalidateMode::OnUserInteraction,
                    .style = options.compact ? TextStyle{.fontSize = 13} : TextStyle{}});
}

}  // namespace

std::unique_ptr<StateBase> RecordDateField::createState() const { return std::make_unique<RecordDateFieldState>(); }

Node recordCountField(TextEditingController* controller, std::string label, RecordFieldOptions options) {
  // Copied out before options is moved on, so the validator holds just the flag, by value.
  const bool required = options.required;
  return numberInput(controller, std::move(label), std::move(options), KeyboardType::Number, "",
                     [required](const std::string& text) { return countFieldError(text, required); });
}

Node recordDecimalField(TextEditingController* controller, std::string label, RecordFieldOptions options) {
  return numberInput(controller, std::move(label), std::move(options), KeyboardType::Decimal, "",
                     [](const std::string& text) { return decimalFieldError(text); });
}

Node recordPriceField(TextEditingController* controller, std::string label, RecordFieldOptions options) {
  return numberInput(controller, std::move(label), std::move(options), KeyboardType::Decimal, "MWK ",
                     [](const std::string& text) { return priceFieldError(text); });
}

Node recordSaveButton(std::string label, bool saving, std::function<void()> onPressed) {
  // An empty Callback takes the press handler away; the caller has to set its flag and rebuild for
  // that to take effect.
  return FilledButton({.onPressed = saving ? Callback() : Callback(std::move(onPressed)),
                       .label = std::move(label),
                       .busy = saving,
                       .fullWidth = true});
}

Node recordSaveButton(std::string label, Action save) {
  return FilledButton({.action = std::move(save), .label = std::move(label), .fullWidth = true});
}

Node recordFormBody(std::vector<Node> children) {
  return ScrollView(
      {}, make<widgets::ResponsiveContainer>(widgets::ResponsiveContainerProps{
              .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                              std::move(children)),
              .maxWidth = 760}));
}

// The form controller is passed on by address, so it has to live as long as the page.
Node recordFormScaffold(std::string title, std::function<void()> onClose, std::vector<Node> actions,
                        FormController& form, std::vector<Node> fields) {
  return Scaffold(
      {.appBar = AppBar({.titleText = std::move(title),
                         .leading = IconButton({.onPressed = std::move(onClose), .icon = "close", .tooltip = "Close"}),
                         .actions = std::move(actions)}),
       .body = Form({.controller = &form, .child = recordFormBody(std::move(fields))})});
}

Node recordFieldRow(std::vector<Node> cells) {
  // Splits by the width the parent offers; cells are copied out, not moved, because the builder
  // can run again at another width.
  return LayoutBuilder([cells = std::move(cells)](BuildContext&, BoxConstraints constraints) -> Node {
    // An input narrower than this cannot show its prefix and a number, so a
    // narrow window puts the cells in two (or more) lines.
    constexpr double kMinCell = 200;
    size_t perLine = cells.size();
    // Rounds down but keeps at least one: 450 pixels give 2 cells a line, 150 pixels still give 1.
    // Without a bounded width all cells stay on one line.
    if (constraints.hasBoundedWidth())
      perLine = std::clamp<size_t>(static_cast<size_t>(constraints.maxWidth / kMinCell), 1, cells.size());
    // Evens out a ragged split of an even count: 4 cells at 700 pixels would go 3 and 1, so they
    // go 2 and 2. An odd count keeps its split, 5 cells going 3 and 2.
    if (perLine >= 2 && perLine < cells.size() && cells.size() % perLine != 0 && cells.size() % 2 == 0) perLine = 2;
    std::vector<Node> lines;
    for (size_t start = 0; start < cells.size(); start += perLine) {
      std::vector<Node> line;
      // Empty nodes fill a short last line, so its cells stay as wide as those above: 5 cells at 3
      // a line leave one empty place.
      for (size_t i = start; i < start + perLine; ++i) line.push_back(Expanded(i < cells.size() ? cells[i] : Node{}));
      lines.push_back(Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 8}, std::move(line)));
    }
    if (lines.size() == 1) return lines.front();
    return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
                  std::move(lines));
  });
}

}  // namespace hub::farm_records
