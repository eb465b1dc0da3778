/*
 * Shows the form for one health metric and sends it to the farm's collection. The typed texts live
 * in the state's controllers and the date in metricDate_, so both outlast rebuilds. Saving runs in
 * a fixed order: the validators pass, the texts become a JSON body, the service posts it, and a
 * successful save shows a message and closes the page. A refused field or a failed save leaves the
 * form open with its texts.
 */
#include "features/farm_detail/presentation/pages/create_farm_health_metric_page.h"

#include <algorithm>

#include "features/farm_detail/data/health_metric_values.h"
#include "features/farm_detail/data/health_metrics_service.h"
#include "features/farm_records/data/record_field_values.h"
#include "features/farms/presentation/widgets/form_save.h"
#include "platform/intl/date_format.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::farm_detail {

using farms::sendFormSave;

using namespace engine;

namespace {

class CreateFarmHealthMetricPageState final : public platform::ConsumerState<CreateFarmHealthMetricPage> {
 public:
  Node build(BuildContext&, platform::WidgetRef&) override {
    // A text that is no number is refused under its field rather than sent as null.
    auto field = [](TextEditingController& controller, const char* label) {
      // The field keeps a pointer to the controller, which therefore has to be a member of the
      // state and not a local of build.
      return TextField({.controller = &controller,
                        .label = label,
                        .keyboard = KeyboardType::Decimal,
                        .validator = [](const std::string& text) { return farm_records::decimalFieldError(text); }});
    };
    // Like `field`, but for whole numbers, since the body sends a fraction in a count as null.
    auto count = [](TextEditingController& controller, const char* label) {
      return TextField({.controller = &controller,
                        .label = label,
                        .keyboard = KeyboardType::Number,
                        .validator = [](const std::string& text) { return farm_records::countFieldError(text); }});
    };
    // Aligned at the top, so an error text under one field does not shift its neighbour.
    auto pair = [](Node a, Node b) {
      return Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 16},
                 {Expanded(std::move(a)), Expanded(std::move(b))});
    };
    // The date field is read-only: its text changes through the picker alone and so cannot drift
    // from metricDate_, the value that is sent.
    std::vector<Node> items = {TextField({.controller = &date_,
                                          .label = "Metric Date *",
                                          .suffixIcon = "calendar_today",
                                          .onTap = [this] { detach(selectDate()); },
                                          .readOnly = true}),
                               pair(field(soilPh_, "Soil pH"), field(soilMoisture_, "Soil Moisture (%)")),
                               pair(field(temperature_, "Temperature (\u00B0C)"), field(humidity_, "Humidity (%)")),
                               pair(count(pests_, "Pest Incidents"), count(diseases_, "Disease Incidents")),
                               TextField({.controller = &score_,
                                          .label = "Crop Health Score (0-100)",
                                          .helper = "Overall crop health score",
                                          .keyboard = KeyboardType::Decimal,
                                          .validator = [](const std::string& text) { return healthScoreError(text); }}),
                               // 24 above the button: the column's 16 and 8 more.
                               Padding(EdgeInsets::ltrb(0, 8, 0, 0),
                                       farms::formSaveButton("Save Health Metric", [this] { return submit(); }))};
    return Scaffold(
        {.appBar = AppBar({.titleText = "Add Health Metric"}),
         .body = make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{
             .child = ScrollView(Padding(
                 EdgeInsets::all(16),
                 Form({.controller = &form_,
                       .child =
                           Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                                  std::move(items))})))})});
  }

  // Fills the date field before the first build; no setState is needed yet.
  void initState() override { showDate(); }

 private:
  void showDate() { date_.setText(platform::formatDate(metricDate_, "yyyy-MM-dd")); }

  Task<void> selectDate() {
    // Read anew at each opening, so the last day offered is the current one even if the form
    // stayed open past midnight.
    const auto today = platform::DateTime::now();
    const CalendarDate first{2020, 1, 1}, last{today.year(), today.month(), today.day()};
    const CalendarDate current{metricDate_.year(), metricDate_.month(), metricDate_.day()};
    // A metric date later than today, possible after the device's clock was set back, opens the
    // picker on today.
    auto picking =
        showDatePicker(context(), {.initial = std::clamp(current, first, last), .first = first, .last = last});
    auto picked = co_await picking;
    if (!picked) co_return;
    const auto day = platform::DateTime::local(picked->year, picked->month, picked->day);
    // Choosing the day already set changes nothing, so the time of day that metricDate_ began with
    // is kept. Another day is stored as its local midnight.
    if (day.isSameDay(metricDate_)) co_return;
    // Set first, because showDate writes the field from metricDate_.
    metricDate_ = day;
    setState([this] { showDate(); });
  }

  Task<void> submit() {
    if (!form_.validate()) co_return;
    // The texts are matched to HealthMetricTexts by position: a field added or moved there must be
    // added or moved here, or values end up under the wrong key without a compile error.
    const auto body = healthMetricBody(widget().farmId, metricDate_,
                                       {soilPh_.text(), soilMoisture_.text(), temperature_.text(), humidity_.text(),
                                        pests_.text(), diseases_.text(), score_.text()});
    auto saving = sendFormSave(*this, ref().read(healthMetricsServiceProvider)->createMetric(widget().farmId, body));
    // On failure the page stays, so the user can try again without retyping.
    if (!co_await saving) co_return;
    // Shown before the pop, while this page's context is still in place.
    showFloatingMessage(context(), {.text = "Health metric saved successfully"});
    platform::Router::of(context()).pop();
  }

  FormController form_;
  TextEditingController date_, soilPh_, soilMoisture_, temperature_, humidity_, pests_, diseases_, score_;
  platform::DateTime metricDate_ = platform::DateTime::now();
};

}  // namespace

std::unique_ptr<StateBase> CreateFarmHealthMetricPage::createState() const {
  return std::make_unique<CreateFarmHealthMetricPageState>();
}

}  // namespace hub::farm_detail
