/*
 * Draws one form for creating and for editing a booking, and sends it to the server. On opening it
 * starts reading the clients and the farms, and for an edit the booking too; the reads are
 * independent and may end in any order. booking_ is the gate: the form is drawn, and submit() goes
 * on, only once it holds a value, which a new booking has at once. Text fields, menus and pickers
 * write into the state, draft() gathers it, and submit() validates, sends and leaves the page.
 */
#include "features/booking/presentation/pages/booking_form_page.h"

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "features/booking/data/booking_choices.h"
#include "features/booking/data/booking_service.h"
#include "features/booking/data/booking_time.h"
#include "features/booking/data/farmer_client_service.h"
#include "features/booking/presentation/sheets/client_picker_sheet.h"
#include "features/farms/data/farm_list_service.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::booking {
namespace {

using namespace engine;
using platform::DateTime;

using Clients = std::shared_ptr<const std::vector<ClientChoice>>;

// Takes the day as the DateTime itself states it and drops the time, so a time that may not be
// local is passed through toLocal() first.
CalendarDate dayOf(const DateTime& at) { return {at.year(), at.month(), at.day()}; }

// A form validator: nullopt means the text is accepted. The text is trimmed first, so one of
// spaces alone counts as missing.
std::optional<std::string> required(const std::string& text) {
  if (trim(text).empty()) return std::string("Required");
  return std::nullopt;
}

// Pairs the value a menu stores with the label it shows, in the order of the vocabulary.
std::vector<std::pair<std::string, std::string>> menu(const std::vector<VocabularyEntry>& entries) {
  std::vector<std::pair<std::string, std::string>> items;
  for (const auto& e : entries) items.emplace_back(e.value, e.label);
  return items;
}

// Typed text lives in the controllers and choices in plain fields, so draft() can be built at any
// moment without asking the widgets.
class BookingFormPageState final : public platform::ConsumerState<BookingFormPage> {
 public:
  // The defaults are set before any read starts, because an answer may replace them: a loaded
  // booking brings its own client, currency and time.
  void initState() override {
    clientId_ = args().clientId;
    currency_.setText("MWK");
    // Tomorrow at the time the page opened.
    scheduledAt_ = DateTime::now().addDays(1);
    detach(loadClients());
    detach(loadFarms());
    // A new booking has nothing to read, so its gate opens at once. The bool in booking_ is never
    // looked at, only whether there is one.
    if (editing())
      detach(loadBooking());
    else
      booking_ = Held::data(true);
  }

 private:
  using Held = platform::AsyncValue<bool>;
  const BookingFormPageArgs& args() const { return widget().args; }
  bool editing() const { return args().bookingId.has_value(); }

  // Runs on opening and from the retry under the client field. A failure here leaves the rest of
  // the form usable, since it is kept in clients_ and not in booking_.
  Task<void> loadClients() {
    setState([&] { clients_ = platform::AsyncValue<Clients>::loading(); });
    try {
      auto reading = ref().read(farmerClientServiceProvider)->listClients();
      auto records = co_await reading;
      auto choices = std::make_shared<const std::vector<ClientChoice>>(choicesOf<ClientChoice>(records));
      setState([&] {
        // Must come before the field is filled, because selectedClientName() looks the name up in
        // clients_. This covers a client id that was known before the list arrived, from the
        // page's arguments or from the booking.
        clients_ = platform::AsyncValue<Clients>::data(std::move(choices));
        clientField_.setText(selectedClientName());
      });
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      setState([&] { clients_ = platform::AsyncValue<Clients>::error(std::current_exception()); });
    }
  }

  // A farm is optional, so a failure is kept in farms_ and shown as a row in the form instead of
  // blocking it.
  Task<void> loadFarms() {
    using Farms = platform::AsyncValue<std::vector<FarmChoice>>;
    setState([&] { farms_ = Farms::loading(); });
    try {
      auto reading = ref().read(farms::farmListServiceProvider)->everyServerFarm();
      auto records = co_await reading;
      setState([&] { farms_ = Farms::data(choicesOf<FarmChoice>(records)); });
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      setState([&] { farms_ = Farms::error(std::current_exception()); });
    }
  }

  // Runs only for an edit, the first time from initState() and again from the retry view;
  // bookingId is dereferenced without a check.
  Task<void> loadBooking() {
    setState([&] { booking_ = Held::loading(); });
    try {
      auto getting = ref().read(bookingServiceProvider)->getBooking(*args().bookingId);
      const Booking b = co_await getting;
      // The fields are filled in the same setState that opens the gate, so the form is never drawn
      // half filled.
      setState([&] {
        title_.setText(b.titleAsReceived());
        type_.setText(b.bookingType());
        quantity_.setText(b.quantity().value_or(""));
        unit_.setText(b.quantityUnit());
        notes_.setText(b.notes());
        clientId_ = b.clientId();
        farmId_ = b.farmId();
        status_ = b.status();
        priority_ = b.priority();
        payment_ = b.paymentStatus();
        amount_.setText(b.totalAmount().value_or(""));
        currency_.setText(b.currency());
        // A booking without a time leaves the one set in initState() in place.
        if (auto at = b.scheduledAt()) scheduledAt_ = *at;
        // Finds the name only if the clients have been read already; otherwise it is empty for now
        // and loadClients() fills it in. Whichever read ends last sets the name.
        clientField_.setText(selectedClientName());
        booking_ = Held::data(true);
      });
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      // Nothing can be saved over a booking the page could not read.
      setState([&] { booking_ = Held::error(std::current_exception()); });
    }
  }

  // The name for clientId_, or an empty text when no client is chosen, the list is not there or
  // the id is not in it. With client 7 chosen and the list still loading it gives "", and
  // "Required" is still not reported, since the validator checks the id.
  std::string selectedClientName() const {
    // Has to come first: the loop dereferences both the held value and the shared pointer inside
    // it.
    if (!clientId_ || !clients_.hasValue() || clients_.hasError()) return "";
    for (const auto& c : **clients_.value())
      if (c.id == *clientId_) return c.name;
    return "";
  }

  // Does nothing until the clients have been read. Closing the sheet without a choice keeps the
  // client chosen before.
  Task<void> pickClient() {
    if (!clients_.hasValue() || clients_.hasError()) co_return;
    auto picking = showClientPickerSheet(context(), *clients_.value());
    const auto picked = co_await picking;
    if (!picked) co_return;
    setState([&] {
      // The id is set before the text, which is looked up from it.
      clientId_ = *picked;
      clientField_.setText(selectedClientName());
    });
  }

  // A day from today to 365 calendar days later, then a time; the seconds
  // are zero. A wall clock the daylight-saving change skips moves on by it.
  Task<void> pickDateTime() {
    const DateTime today = DateTime::now().startOfDay();
    // The picker must not open on a day before its first one. A booking of 3 March edited on 10
    // March therefore opens on 10 March, while scheduledAt_ itself stays at 3 March until both
    // pickers are answered.
    const DateTime shownDay = scheduledAt_.toLocal() < today ? today : scheduledAt_.toLocal();
    auto pickingDay = showDatePicker(
        context(), {.initial = dayOf(shownDay), .first = dayOf(today), .last = dayOf(today.addDays(365))});
    const auto day = co_await pickingDay;
    if (!day) co_return;
    // The time picker starts from the hour and minute already set, in local time, even when
    // another day was just picked.
    const DateTime local = scheduledAt_.toLocal();
    auto pickingTime = showTimePicker(context(), {.initial = {local.hour(), local.minute()}});
    const auto time = co_await pickingTime;
    if (!time) co_return;
    // The only place where a pick is stored. Leaving either picker without an answer returns
    // before it, so a new day is never combined with a time nobody confirmed.
    setState([&] { scheduledAt_ = DateTime::local(day->year, day->month, day->day, time->hour, time->minute); });
  }

  // Takes the fields as they stand, with the texts unparsed. The 0 for a missing client is only a
  // filler: submit() validates first, and the client field rejects a form with no client.
  BookingDraft draft() const {
    return {.clientId = clientId_.value_or(0),
            .farmId = farmId_,
            .title = title_.text(),
            .bookingType = type_.text(),
            .scheduledAt = scheduledAt_,
            .quantity = quantity_.text(),
            .quantityUnit = unit_.text(),
            .notes = notes_.text(),
            .status = status_,
            .priority = priority_,
            .paymentStatus = payment_,
            .totalAmount = amount_.text(),
            .currency = currency_.text()};
  }

  // Creates or updates depending on editing(), then leaves the page. On a failure it stays, with
  // everything typed still in the fields.
  Task<void> submit() {
    // The gate is tested before the form is validated, so nothing is sent while a booking to edit
    // has not been read.
    if (!booking_.hasValue() || booking_.hasError() || !form_.validate()) co_return;
    auto service = ref().read(bookingServiceProvider);
    // Kept outside the try so that the block covers the request alone; the messages and the
    // navigation come after it.
    std::optional<std::string> failure;
    try {
      if (editing()) {
        auto updating = service->updateBooking(*args().bookingId, draft());
        co_await updating;
      } else {
        auto creating = service->createBooking(draft());
        co_await creating;
      }
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      showFloatingMessage(context(), {.text = "Error: " + *failure});
      co_return;
    }
    showFloatingMessage(context(), {.text = editing() ? "Booking updated" : "Booking created"});
    // The same places the back button leads to: the list after an edit, the hub after a new
    // booking.
    platform::Router::of(context()).go(editing() ? "/booking/bookings" : "/booking");
  }

  // A list that could not be read says so, with a retry.
  static Node loadFailure(const char* text, Callback retry) {
    return Row({.spacing = 8},
               {Expanded(Text(text)), TextButton({.onPressed = std::move(retry), .label = "Try Again"})});
  }

  template <typename T>
  Node menuField(const char* label, const std::vector<VocabularyEntry>& entries, std::string& value,
                 const char* fallback) {
    // The callback keeps a reference to value, so it must be a field of this state and never a
    // local, which would be gone when a choice is made. An empty choice is stored as the fallback,
    // so priority_ for one becomes "normal" and not "".
    return DropdownOf<std::string>(
        {.items = menu(entries),
         .value = value,
         .onChanged = [this, &value,
                       fallback](std::string chosen) { setState([&] { value = chosen.empty() ? fallback : chosen; }); },
         .label = label});
  }

  // Builds the rows anew from the state on each build; the controllers live in the state, so typed
  // text outlasts this.
  Node form() {
    std::vector<Node> fields;
    // Read only, because a client is picked from the sheet and not typed.
    fields.push_back(TextField({.controller = &clientField_,
                                .label = "Client *",
                                .hint = "Select client",
                                .suffixIcon = "arrow_drop_down",
                                .onTap = [this] { detach(pickClient()); },
                                .validator = [this](const std::string&) -> std::optional<std::string> {
                                  // Checks the id and not the text: the text may be empty while
                                  // the clients are still loading although a client is already
                                  // chosen.
                                  if (!clientId_) return std::string("Required");
                                  return std::nullopt;
                                },
                                .readOnly = true}));
    if (clients_.hasError()) fields.push_back(loadFailure("Could not load clients", [this] { detach(loadClients()); }));
    // A failed read shows a retry. While the farms are loading, or when there are none, no farm
    // row is drawn.
    if (farms_.hasError()) {
      fields.push_back(loadFailure("Could not load farms", [this] { detach(loadFarms()); }));
    } else if (farms_.hasValue() && !farms_.value()->empty()) {
      // The menu works on plain integers, so 0 stands for no farm; choosing it turns farmId_ back
      // into nullopt below.
      std::vector<std::pair<std::int64_t, std::string>> items{{0, "No specific farm"}};
      for (const auto& f : *farms_.value()) items.emplace_back(f.id, f.name);
      fields.push_back(DropdownOf<std::int64_t>({.items = std::move(items),
                                                 .value = farmId_.value_or(0),
                                                 .onChanged =
                                                     [this](std::int64_t id) {
                                                       setState([&] {
                                                         farmId_ = id ? std::optional<std::int64_t>(id) : std::nullopt;
                                                       });
                                                     },
                                                 .label = "Farm (optional)"}));
    }
    fields.push_back(TextField(
        {.controller = &title_, .label = "Title *", .hint = "e.g. Egg supply – 2 trays", .validator = required}));
    fields.push_back(
        TextField({.controller = &type_, .label = "Type (optional)", .hint = "e.g. eggs, produce, delivery"}));
    fields.push_back(ListTile({.leading = Icon("calendar_today"),
                               .title = Text("Date & time"),
                               .subtitle = Text(formatBookingTime(scheduledAt_, BookingTimeStyle::form)),
                               .onTap = [this] { detach(pickDateTime()); }}));
    // The amount and its unit share a row, two parts of the width to one.
    fields.push_back(Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 12},
                         {Expanded(TextField({.controller = &quantity_,
                                              .label = "Quantity",
                                              .keyboard = KeyboardType::Decimal,
                                              .validator = numberFieldError}),
                                   2),
                          Expanded(TextField({.controller = &unit_, .label = "Unit", .hint = "trays, kg"}), 1)}));
    fields.push_back(
        TextField({.controller = &notes_, .label = "Notes", .multiline = true, .minLines = 2, .maxLines = 2}));
    fields.push_back(menuField<std::string>("Priority", bookingPriorities(), priority_, "normal"));
    fields.push_back(Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 12},
                         {Expanded(TextField({.controller = &amount_,
                                              .label = "Total amount (MWK)",
                                              .keyboard = KeyboardType::Decimal,
                                              .validator = numberFieldError}),
                                   2),
                          Expanded(TextField({.controller = &currency_, .label = "Currency"}), 1)}));
    fields.push_back(menuField<std::string>("Payment status", bookingPaymentStates(), payment_, "unpaid"));
    // Offered only for an edit. A new booking keeps the "pending" that status_ starts with, and
    // draft() sends that.
    if (editing()) fields.push_back(menuField<std::string>("Status", bookingStatuses(), status_, "pending"));
    // The action returns the task of submit() to the button, where the tap callbacks above detach
    // theirs.
    fields.push_back(FilledButton({.action = [this] { return submit(); },
                                   .label = editing() ? "Save changes" : "Create booking",
                                   .fullWidth = true}));
    // The fields sit inside the Form that holds form_, which is how form_.validate() in submit()
    // reaches their validators.
    return make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{
        .child = ScrollView(
            {.padding = EdgeInsets::all(16)},
            Form({.controller = &form_,
                  .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12}, std::move(fields))})),
        .padding = EdgeInsets::all(0)});
  }

  // Only the booking decides between the loading view, the error view and the form; the client and
  // farm reads report inside the form.
  Node build(BuildContext& context, platform::WidgetRef&) override {
    return Scaffold({.appBar = AppBar(
                         {.titleText = editing() ? "Edit booking" : "New booking",
                          .leading = widgets::appBarBackButton(context, editing() ? "/booking/bookings" : "/booking")}),
                     .body = widgets::asyncValueView(booking_, {.onRetry = [this] { detach(loadBooking()); }},
                                                     [this](bool) { return form(); })});
  }

  FormController form_;
  // clientField_ only displays the client's name and is not part of the draft; clientId_ is what
  // gets sent.
  TextEditingController clientField_, title_, type_, quantity_, unit_, notes_, amount_, currency_;
  platform::AsyncValue<Clients> clients_ = platform::AsyncValue<Clients>::loading();
  platform::AsyncValue<std::vector<FarmChoice>> farms_ = platform::AsyncValue<std::vector<FarmChoice>>::loading();
  // The gate for drawing and sending the form: loading, the error of the read, or a value once the
  // fields may be edited.
  Held booking_ = Held::loading();
  // Empty means not chosen. For the client that stops the form, for the farm it is a valid answer.
  std::optional<std::int64_t> clientId_, farmId_;
  DateTime scheduledAt_;
  // The same values that menuField() falls back to for an empty choice, so the two must be changed
  // together.
  std::string status_ = "pending", priority_ = "normal", payment_ = "unpaid";
};

}  // namespace

std::unique_ptr<StateBase> BookingFormPage::createState() const { return std::make_unique<BookingFormPageState>(); }

}  // namespace hub::booking
