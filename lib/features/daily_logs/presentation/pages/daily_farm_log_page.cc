/*
 * Shows one daily log as an editable form, new or existing, and saves it through the offline
 * service. The state sets the date and starts load() when the page was opened with a log id or a
 * date. The outcome, kept in existing_, decides the title, the save button's label and whether the
 * form appears at all. save() sends the texts in the order of dailyLogFields(), with the ids known
 * so far, and closes the page on success.
 */
#include "features/daily_logs/presentation/pages/daily_farm_log_page.h"

#include <glib.h>

#include <algorithm>

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"
#include "features/daily_logs/data/daily_farm_log_fields.h"
#include "features/daily_logs/data/daily_farm_log_offline_service.h"
#include "platform/intl/date_format.h"
#include "platform/intl/date_time.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::daily_logs {
namespace {

using namespace engine;
using platform::DateTime;

constexpr const char* kLoadingTitle = "Daily Farm Log";
constexpr const char* kNewTitle = "New Daily Log";
constexpr const char* kEditTitle = "Edit Daily Log";
constexpr const char* kCreated = "Log created successfully";
constexpr const char* kUpdated = "Log updated successfully";
constexpr const char* kSavedOffline = "Log saved offline — will sync when online";
constexpr const char* kAlreadyExists = "A log for this date already exists. Please edit the existing log.";
constexpr const char* kSaveFailed = "Error saving log";

// The date field's text form, such as "2026-03-05", which pickDate() parses back.
std::string dayText(const DateTime& day) { return platform::formatDate(day, "yyyy-MM-dd"); }

CalendarDate calendarDate(const DateTime& day) { return {day.year(), day.month(), day.day()}; }

class DailyFarmLogPageState final : public platform::ConsumerState<DailyFarmLogPage> {
  FormController form_;
  TextEditingController date_;
  // One per entry field, in the order of dailyLogFields().
  std::vector<std::unique_ptr<TextEditingController>> fields_;
  // The log being edited, or none for a new one. It is an error only for a
  // log named by its id that could not be loaded: the form is not offered
  // then, since saving it would create the log a second time.
  using Existing = std::optional<DailyLogFormValues>;
  // Starts as a new log, so a page opened without an id or a date shows the form at once, with
  // nothing to load.
  platform::AsyncValue<Existing> existing_ = platform::AsyncValue<Existing>::data(std::nullopt);
  // Taken from a loaded record or a save's result and passed to the next load or save, so that
  // these name the same log on this device.
  std::optional<std::string> localOutboxId_;

  // Two layers are asked: whether there is data at all, and whether that data holds a log. A new
  // log is data with an empty optional.
  bool editing() const { return existing_.hasValue() && existing_.value()->has_value(); }

  void initState() override {
    // The controllers must exist before load() fills them and before the first build looks them up
    // by key.
    for (size_t i = 0; i < dailyLogFields().size(); ++i) fields_.push_back(std::make_unique<TextEditingController>());
    date_.setText(widget().date.value_or(dayText(DateTime::now())));
    if (widget().logId || widget().date) detach(load());
  }

  // The key's position in dailyLogFields() is also the controller's index, so the two lists must
  // stay the same length and order. A key that is no entry field throws std::out_of_range.
  TextEditingController& controllerFor(const char* key) {
    const auto& all = dailyLogFields();
    for (size_t i = 0; i < all.size(); ++i)
      if (std::string_view(all[i].key) == key) return *fields_[i];
    throw std::out_of_range(key);
  }

  // Overwrites only what the record brings: without a readable day the date stays as it is, and
  // fields beyond the end of fieldTexts keep their text.
  void fill(const DailyLogFormValues& record) {
    if (record.day) date_.setText(*record.day);
    for (size_t i = 0; i < fields_.size() && i < record.fieldTexts.size(); ++i)
      fields_[i]->setText(record.fieldTexts[i]);
  }

  // Runs at the start and again from Retry. A failure is held until after the handler, so that a
  // single setState below turns any outcome into the page's new state.
  Task<void> load() {
    setState([this] { existing_ = platform::AsyncValue<Existing>::loading(); });
    auto service = ref().read(dailyFarmLogOfflineServiceProvider);
    std::optional<DailyLogFormValues> record;
    std::exception_ptr failure;
    try {
      auto loading = service->loadLogValues(widget().farmId, localOutboxId_, widget().date, widget().logId);
      record = co_await loading;
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) g_debug("Error loading log: %s", formatApiError(failure).c_str());
    setState([&] {
      if (record) {
        existing_ = platform::AsyncValue<Existing>::data(*record);
        // Replaced only when the record has one, so an id already known is not lost.
        if (record->localOutboxId) localOutboxId_ = record->localOutboxId;
        // The texts change in the same setState as the data, so the form appears already filled.
        fill(*record);
      } else if (failure && widget().logId) {
        // Only a page opened by log id ends in an error. With just a date, a failed lookup falls
        // to the branch below and offers a new log.
        existing_ = platform::AsyncValue<Existing>::error(failure);
      } else {
        // No such log, or a day that could not be looked up: a new log of that day.
        existing_ = platform::AsyncValue<Existing>::data(std::nullopt);
      }
    });
  }

  Task<void> pickDate() {
    const auto today = DateTime::now();
    const CalendarDate first{2020, 1, 1}, last = calendarDate(today);
    CalendarDate initial = last;
    // The picker opens on the shown day, held between its limits: 2019-12-30 opens on 2020-01-01,
    // and a day after today opens on today. Text that does not parse leaves today.
    if (auto shown = DateTime::parseIso(date_.text())) initial = std::clamp(calendarDate(*shown), first, last);
    auto picking = showDatePicker(context(), {.initial = initial, .first = first, .last = last});
    auto picked = co_await picking;
    // A dismissed picker leaves the date unchanged.
    if (!picked) co_return;
    // Only the text changes. No load follows, so existing_ and the ids remain those of the log
    // that was opened.
    date_.setText(dayText(DateTime::local(picked->year, picked->month, picked->day)));
  }

  Task<void> save() {
    // Nothing is saved during a load or after one that ended in an error. validate() comes last,
    // so it is asked only when there is data and thus a form.
    if (!existing_.hasValue() || existing_.isLoading() || !form_.validate()) co_return;
    auto service = ref().read(dailyFarmLogOfflineServiceProvider);
    // Read once before the wait, so the server id and the final message rest on the same answer.
    // It also makes the double dereference below valid.
    const bool wasExisting = editing();
    std::optional<std::int64_t> serverId = wasExisting ? (*existing_.value())->serverId : std::nullopt;
    std::optional<DailyFarmLogSaveResult> result;
    std::optional<std::string> failure;
    try {
      std::vector<std::string> texts;
      // The texts carry no keys: only their position tells which field each belongs to.
      for (const auto& field : fields_) texts.push_back(field->text());
      auto saving = service->saveLogTexts(widget().farmId, date_.text(), std::move(texts), localOutboxId_, serverId);
      result = co_await saving;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      g_debug("Error saving log: %s", failure->c_str());
      showFloatingMessage(
          context(), {.text = failure->find("already exists") != std::string::npos ? kAlreadyExists : kSaveFailed});
      // The page stays open with its texts, so the user can correct the day or try again.
      co_return;
    }
    if (result->localOutboxId) localOutboxId_ = result->localOutboxId;
    // Offline is asked first: a log kept on the device gets that message whether it was new or
    // edited.
    showFloatingMessage(context(), {.text = !result->syncedOnline ? kSavedOffline : wasExisting ? kUpdated : kCreated});
    platform::Router::of(context()).pop();
  }

  // The validator keeps a reference to the field, so the field must outlive the widget; a
  // temporary copy passed in would not do. Count fields get the whole-number keyboard, other
  // number fields the decimal one.
  Node numberField(const DailyLogField& field) {
    return TextField({.controller = &controllerFor(field.key),
                      .label = field.label,
                      .keyboard = field.kind == DailyLogFieldKind::count ? KeyboardType::Number : KeyboardType::Decimal,
                      .validator = [&field](const std::string& text) { return dailyLogFieldError(field, text); },
                      .autovalidate = AutovalidateMode::OnUserInteraction});
  }

  Node textField(const DailyLogField& field) {
    const bool multi = field.lines > 1;
    return TextField({.controller = &controllerFor(field.key),
                      .label = field.label,
                      .multiline = multi,
                      .minLines = field.lines,
                      .maxLines = field.lines,
                      .keyboard = multi ? KeyboardType::Multiline : KeyboardType::Text});
  }

  // The field's kind decides more than the look: number fields bring a validator and text fields
  // none, so form_.validate() has only the number fields to check.
  Node field(const char* key) {
    const auto& f = dailyLogField(key);
    return isNumberField(f) ? numberField(f) : textField(f);
  }

  // Takes more than two keys as well: the egg sizes put four cells of equal width in one row.
  Node pair(std::vector<const char*> keys) {
    std::vector<Node> cells;
    for (const char* key : keys) cells.push_back(Expanded(field(key)));
    return Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 12}, std::move(cells));
  }

  Node section(BuildContext& context, const char* title, std::vector<Node> children) {
    TextStyle titleStyle = theme::themeOf(context).textTheme.titleMedium;
    titleStyle.fontWeight = 700;
    // The title becomes the first child, so it gets the same spacing as the fields.
    children.insert(children.begin(), Text(title, {.style = titleStyle}));
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                        std::move(children)),
        .padding = EdgeInsets::all(16)});
  }

  // Lays out the fields by key. What is saved does not depend on this layout: save() walks all
  // controllers, so a field left out here would still be loaded and sent back with its text.
  Node form(BuildContext& context) {
    TextStyle subtitle = theme::themeOf(context).textTheme.titleSmall;
    subtitle.fontWeight = 600;
    // Read-only, so the date comes from the record, the page's argument or the picker and is never
    // typed by hand.
    Node dateField = TextField({.controller = &date_,
                                .label = "Log Date *",
                                .suffixIcon = "calendar_today",
                                .onTap = [this] { detach(pickDate()); },
                                .readOnly = true});
    Node saveButton = FilledButton(
        {.action = [this] { return save(); }, .label = editing() ? "Update Log" : "Save Log", .fullWidth = true});
    return Form(
        {.controller = &form_,
         .child = Column(
             {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
             {dateField,
              section(context, kEggProductionSection,
                      {pair({"eggs_collected", "eggs_broken"}), pair({"eggs_sold", "eggs_stored"}),
                       Text(kEggSizesSection, {.style = subtitle}),
                       pair({"egg_size_s", "egg_size_m", "egg_size_l", "egg_size_xl"})}),
              section(context, kFeedSection,
                      {field("feed_quantity"), pair({"feed_type", "feed_brand"}), field("feed_batch_id"),
                       pair({"feed_cost_per_unit", "feeding_method"})}),
              section(context, kMortalitySection, {field("mortality_count"), field("mortality_reason")}),
              section(context, kWeatherSection, {field("weather_conditions"), pair({"temperature", "humidity"})}),
              section(context, kNotesSection, {field("activities"), field("observations"), field("notes")}),
              saveButton})});
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    // Loading and errors are asked first, because editing() is false without data and the title
    // would otherwise announce a new log.
    const char* title = existing_.isLoading() || existing_.hasError() ? kLoadingTitle
                        : editing()                                   ? kEditTitle
                                                                      : kNewTitle;
    // The form is built only from loaded data; a load in progress shows its message, and a failed
    // one its error with Retry.
    Node body = widgets::asyncValueView(
        existing_,
        {.loadingMessage = "Loading log...",
         .onRetry = [this] { detach(load()); },
         .retryLabel = "Retry",
         .errorText = [](std::exception_ptr e) { return "Error: " + formatApiError(e); }},
        [&](const Existing&) { return ScrollView({.padding = EdgeInsets::all(16)}, form(context)); });
    return Scaffold({.appBar = AppBar({.titleText = title}), .body = body});
  }
};

}  // namespace

std::unique_ptr<StateBase> DailyFarmLogPage::createState() const { return std::make_unique<DailyFarmLogPageState>(); }

}  // namespace hub::daily_logs
