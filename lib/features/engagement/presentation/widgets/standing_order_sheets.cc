/*
 * Two bottom sheets: one shows an existing standing order with its pause and cancel actions, the
 * other is the form that places a new one. Each is a component holding the values and callbacks
 * from the page, and a state that runs the requests. A request yields an empty optional on success
 * or a text to show; only success pops the sheet with true, so the page can take that as the sign
 * that something changed. In the form, data goes from the controllers through checked() into a
 * NewStandingOrder and on to the page's callback.
 */
#include "features/engagement/presentation/widgets/standing_order_sheets.h"

#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "features/engagement/data/typed_quantity.h"
#include "platform/intl/date_format.h"
#include "platform/intl/date_time.h"
#include "platform/json/number_text.h"
#include "shared/widgets/commerce_metric_row.h"
#include "shared/widgets/commerce_status_badge.h"

namespace hub::engagement {
namespace {

using namespace engine;
using platform::DateTime;

constexpr const char* kValidFarmerId = "Enter a valid farmer ID";

// Both sheets share this frame. The minimum main-axis size makes the column only as tall as its
// rows instead of filling the space offered.
Node sheetBody(std::vector<Node> rows) {
  return Padding(
      EdgeInsets::ltrb(24, 8, 24, 24),
      Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12}, std::move(rows)));
}

Node metric(std::string label, std::string value) {
  return make<widgets::CommerceMetricRow>(widgets::CommerceMetricRowProps{std::move(label), std::move(value)});
}

// Holds its own copy of the order, so what it shows does not follow later changes to the page's
// list.
class StandingOrderSheet final : public StatefulComponent {
 public:
  StandingOrderSheet(StandingOrder order, StandingOrderActions actions)
      : order(std::move(order)), actions(std::move(actions)) {}
  StandingOrder order;
  StandingOrderActions actions;
  std::unique_ptr<StateBase> createState() const override;
};

class StandingOrderSheetState final : public State<StandingOrderSheet> {
  // The shared ending of pause and cancel. The request is taken by value, so the coroutine keeps
  // its own copy of the callback across the wait.
  Task<void> run(StandingOrderRequest request) {
    auto running = request();
    const auto failure = co_await running;
    // On failure the sheet stays open with its buttons, so the user can try again.
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    Navigator::of(context()).pop(true);
  }

  // Asks first and sends the request only after a yes. The returned task covers both the question
  // and the request, so the button's action lasts until the whole exchange is over.
  Task<void> cancel() {
    auto asking = showDialog<bool>(context(), [](BuildContext& c) {
      return AlertDialog("Cancel this standing order?", "",
                         {TextButton({.onPressed = [&c] { Navigator::of(c).pop(false); }, .label = "Keep"}),
                          FilledButton({.onPressed = [&c] { Navigator::of(c).pop(true); }, .label = "Cancel order"})});
    });
    const auto confirmed = co_await asking;
    // The answer is an optional: "Keep" gives false and a dialog closed without a choice gives
    // nothing. Comparing with true stops on both.
    if (confirmed != true) co_return;
    // The question has already closed itself by now, so the pop inside run() closes the order
    // sheet.
    auto cancelling = run(widget().actions.cancel);
    co_await cancelling;
  }

  Node build(BuildContext& context) override {
    const auto& t = theme::themeOf(context);
    // A reference into the component, used only while this build runs; the button callbacks go
    // through widget() instead of capturing it.
    const StandingOrder& o = widget().order;
    std::vector<Node> rows = {Text(o.productName.value_or("Standing order"), {.style = t.textTheme.titleLarge}),
                              metric("Quantity", o.quantity + " " + o.unit), metric("Frequency", o.frequency),
                              metric("Next delivery", o.nextDeliveryDate)};
    if (o.farmerName) rows.push_back(metric("Farmer", *o.farmerName));
    rows.push_back(Row({}, {make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{
                               o.status, widgets::CommerceStatusBadge::colorFor(o.status)})}));
    if (o.notes && !o.notes->empty()) rows.push_back(Text(*o.notes));
    // An empty callback hides its button, so the page decides which actions an order offers by
    // what it fills in.
    if (widget().actions.pause)
      rows.push_back(TonalButton({.action = [this] { return run(widget().actions.pause); }, .label = "Pause"}));
    // Goes through cancel() and its question, whereas Pause sends its request straight away.
    if (widget().actions.cancel)
      rows.push_back(TextButton({.action = [this] { return cancel(); }, .label = "Cancel subscription"}));
    return sheetBody(std::move(rows));
  }
};

std::unique_ptr<StateBase> StandingOrderSheet::createState() const {
  return std::make_unique<StandingOrderSheetState>();
}

class NewStandingOrderSheet final : public StatefulComponent {
 public:
  NewStandingOrderSheet(bool askFarmerId, PlaceStandingOrder place)
      : askFarmerId(askFarmerId), place(std::move(place)) {}
  bool askFarmerId;
  PlaceStandingOrder place;
  std::unique_ptr<StateBase> createState() const override;
};

class NewStandingOrderSheetState final : public State<NewStandingOrderSheet> {
 public:
  // The dates are set once, before the first build, and not in build(), where a rebuild would
  // throw away a day already picked.
  void initState() override {
    // Cut to the start of the day and kept for the life of the sheet, so the picker's range stays
    // put even when the sheet is open past midnight.
    today_ = DateTime::now().startOfDay();
    // One week ahead, which matches the weekly frequency chosen at the start: opened on the 3rd,
    // the form proposes the 10th.
    next_ = today_.addDays(7);
  }

 private:
  // Each field says what is wrong with it; nothing goes until all are right.
  std::optional<NewStandingOrder> checked() {
    // The frequency is sent as the list entry's value while the dropdown shows its label. Both
    // index the same list, so frequency_ must stay within it. The date goes out in a fixed numeric
    // form, unlike the one shown on screen.
    NewStandingOrder order{.productName = trim(product_.text()),
                           .unit = trim(unit_.text()),
                           .frequency = standingOrderFrequencies()[std::size_t(frequency_)].value,
                           .nextDeliveryDate = platform::formatDate(next_, "yyyy-MM-dd")};
    // The field starts as "kg", so this applies only when the user has cleared it or left nothing
    // but spaces.
    if (order.unit.empty()) order.unit = "unit";
    // Blank notes leave the optional empty instead of sending an empty text.
    if (auto notes = trim(notes_.text()); !notes.empty()) order.notes = std::move(notes);
    // Reset before the test so that a corrected id loses its old message; when the id is not asked
    // for, no farmer error can block the order.
    farmerError_.reset();
    if (widget().askFarmerId) {
      // Read only when the field is shown. Otherwise order.farmerId keeps its default, and the
      // page's callback has to know the farmer itself.
      auto farmer = platform::parseInteger(farmerId_.text());
      if (farmer)
        order.farmerId = *farmer;
      else
        farmerError_ = kValidFarmerId;
    }
    const auto quantity = positiveQuantity(quantity_.text());
    quantityError_ = quantity ? std::nullopt : std::optional<std::string>(kQuantityAboveZero);
    // Tested after both error texts are settled, so a bad farmer id and a bad quantity are marked
    // by the same press.
    if (order.productName.empty() || farmerError_ || quantityError_) return std::nullopt;
    order.quantity = *quantity;
    return order;
  }

  Task<void> submit() {
    std::optional<NewStandingOrder> order;
    // checked() writes the error texts, so it runs inside setState to have them drawn.
    setState([&] { order = checked(); });
    if (!order) co_return;
    // The order is given away here; after a failure the next press builds a new one from the
    // fields, which still hold what was typed.
    auto placing = widget().place(std::move(*order));
    const auto failure = co_await placing;
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    Navigator::of(context()).pop(true);
  }

  Task<void> pickDay() {
    // The picker works in plain calendar days, so the time of day is dropped on the way in and a
    // DateTime is rebuilt from the parts on the way out.
    const auto day = [](const DateTime& at) { return CalendarDate{at.year(), at.month(), at.day()}; };
    // The range runs from today to 365 days on. The initial day lies inside it, because next_
    // starts at today plus 7 and changes only to a picked day.
    auto picking =
        showDatePicker(context(), {.initial = day(next_), .first = day(today_), .last = day(today_.addDays(365))});
    const auto picked = co_await picking;
    // Closing the picker without a day keeps the date already set.
    if (picked) setState([&] { next_ = DateTime::local(picked->year, picked->month, picked->day); });
  }

  Node build(BuildContext& context) override {
    const auto& t = theme::themeOf(context);
    std::vector<Node> rows = {Text("New standing order", {.style = t.textTheme.titleLarge})};
    if (widget().askFarmerId)
      rows.push_back(TextField({.controller = &farmerId_,
                                .label = "Farmer ID",
                                .helper = "ID from the farmer storefront URL",
                                .errorText = farmerError_,
                                .keyboard = KeyboardType::Number}));
    rows.push_back(TextField({.controller = &product_, .label = "Product name"}));
    rows.push_back(Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 12},
                       {Expanded(TextField({.controller = &quantity_,
                                            .label = "Quantity",
                                            .errorText = quantityError_,
                                            .keyboard = KeyboardType::Decimal})),
                        Expanded(TextField({.controller = &unit_, .label = "Unit"}))}));
    std::vector<DropdownItem> items;
    // Added in list order, so a dropdown index is also the index that checked() looks up.
    for (const auto& f : standingOrderFrequencies()) items.push_back({.label = f.label});
    // An index below 0 would be out of range for that lookup, so it falls back to 1, the same
    // entry the form starts with.
    rows.push_back(Dropdown({.items = std::move(items),
                             .selected = frequency_,
                             .onChanged = [this](int index) { setState([&] { frequency_ = index < 0 ? 1 : index; }); },
                             .label = "Frequency"}));
    // The tap callback returns nothing, so the picker's task is detached and runs on its own; its
    // result arrives through setState.
    rows.push_back(ListTile({.leading = Icon("event"),
                             .title = Text("Next delivery"),
                             .subtitle = Text(platform::formatDate(next_, "yMMMd")),
                             .onTap = [this] { detach(pickDay()); }}));
    rows.push_back(TextField(
        {.controller = &notes_, .label = "Notes (optional)", .multiline = true, .minLines = 2, .maxLines = 2}));
    rows.push_back(
        FilledButton({.action = [this] { return submit(); }, .label = "Create standing order", .fullWidth = true}));
    // The form can be taller than the space the sheet has, so the whole body scrolls.
    return ScrollView(sheetBody(std::move(rows)));
  }

  TextEditingController farmerId_, product_, quantity_{"1"}, unit_{"kg"}, notes_;
  std::optional<std::string> farmerError_, quantityError_;
  int frequency_ = 1;  // "weekly"
  DateTime today_, next_;
};

std::unique_ptr<StateBase> NewStandingOrderSheet::createState() const {
  return std::make_unique<NewStandingOrderSheetState>();
}

}  // namespace

Task<std::optional<bool>> showStandingOrderSheet(BuildContext& context, StandingOrder order,
                                                 StandingOrderActions actions) {
  // The builder owns the order and the actions and copies them into each sheet it makes, so the
  // caller's objects need not outlive this call.
  return showModalBottomSheet<bool>(context, [order = std::move(order), actions = std::move(actions)](BuildContext&) {
    return make<StandingOrderSheet>(order, actions);
  });
}

Task<std::optional<bool>> showNewStandingOrderSheet(BuildContext& context, bool askFarmerId, PlaceStandingOrder place) {
  return showModalBottomSheet<bool>(context,
                                    [askFarmerId, place = std::move(place)](BuildContext&) {
                                      // Copied for the same reason as above; the flag fixes for
                                      // the sheet's whole life whether a farmer id is asked for
                                      // and required.
                                      return make<NewStandingOrderSheet>(askFarmerId, place);
                                    },
                                    {.scrollControlled = true});
}

}  // namespace hub::engagement
