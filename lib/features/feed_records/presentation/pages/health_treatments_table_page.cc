#include "features/feed_records/presentation/pages/health_treatments_table_page.h"

#include "core/theme/app_theme_scope.h"
#include "features/farm_records/presentation/pages/record_table_state.h"
#include "features/feed_records/data/feed_records_service.h"
#include "features/feed_records/data/health_treatment_values.h"
#include "platform/intl/date_format.h"
#include "platform/json/json_values.h"
#include "shared/widgets/circle_icon.h"

namespace hub::feed_records {

using farm_records::pagedRecordTable;
using farm_records::RecordPage;
using farm_records::RecordTableState;

using namespace engine;
using nlohmann::json;

namespace {

constexpr Color kClearGreen{0xFF2E7D32};
constexpr Color kStoneGrey{0xFF78716C};

std::string dayText(const json& record, const char* key, const char* missing) {
  auto text = platform::stringAt(record, key);
  if (!text || platform::member(record, key)->is_null()) return missing;
  auto day = platform::DateTime::parseIso(*text);
  return day ? platform::formatDate(*day, "MMM d, yyyy") : *text;
}

std::string textOrNa(const json& record, const char* key) {
  const json* v = platform::member(record, key);
  return v && !v->is_null() ? platform::textAsReceived(*v) : "N/A";
}

Node statusChip(const theme::ThemeDescription& t, bool active) {
  return Align(Alignment::centerLeft(),
               Box({.padding = EdgeInsets::symmetric(10, 4),
                    .color = active ? t.colorScheme.tertiary : kClearGreen,
                    .radius = BorderRadius::all(12)},
                   Text(active ? "Active Withdrawal" : "Clear",
                        {.style = t.textTheme.labelMedium.merged(
                             {.color = active ? t.colorScheme.onTertiary : Color{0xFFFFFFFF}})})));
}

class HealthTreatmentsTablePageState final : public RecordTableState<HealthTreatmentsTablePage> {
 public:
  void initState() override { reload(); }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto& t = theme::themeOf(context);
    const auto now = platform::DateTime::now();
    auto props = tableProps("Loading treatments...", "Failed to load treatments");
    props.columns = {
        {"Date", "treatment_date", [](const json& r) { return dayText(r, "treatment_date", ""); }, 130},
        {"Medication", "medication_name", [](const json& r) { return textOrNa(r, "medication_name"); }, 200},
        {"Type", "treatment_type", [](const json& r) { return textOrNa(r, "treatment_type"); }, 140},
        {"Withdrawal End", "withdrawal_end_date",
         [](const json& r) { return dayText(r, "withdrawal_end_date", "N/A"); }, 170},
        {"Status", "",
         [now](const json& r) { return withdrawalActive(r, now) ? std::string("Active Withdrawal") : "Clear"; }, 170,
         [&t, now](const json& r) { return statusChip(t, withdrawalActive(r, now)); }}};
    props.card = [&t, now](const json& r) { return treatmentCard(t, r, withdrawalActive(r, now)); };
    props.empty.icon = "medical_services";
    props.empty.title = "No treatment records";
    Node table = pagedRecordTable(context, records_, props);
    const bool banner = activeOnly_ && showsRecords();
    return Scaffold(
        {.appBar = tableAppBar("Health Treatments", "/health-treatments/analytics", "Treatment analytics",
                               {IconButton({.onPressed = [this] { flipFilter(); },
                                            .icon = activeOnly_ ? "warning" : "filter_list",
                                            .tooltip = activeOnly_ ? "Show All" : "Show Active Withdrawals"})}),
         .body =
             banner
                 ? Column({.crossAxis = CrossAxisAlignment::Stretch},
                          {Box({.padding = EdgeInsets::all(12), .color = t.colorScheme.tertiaryContainer},
                               Row({.spacing = 8},
                                   {Icon("warning", {.color = t.colorScheme.onTertiaryContainer}),
                                    Expanded(Text("Showing treatments with active withdrawal periods. Eggs/meat from "
                                                  "these batches cannot be sold.",
                                                  {.style = t.textTheme.bodyMedium.merged(
                                                       {.color = t.colorScheme.onTertiaryContainer})}))})),
                           Expanded(table)})
                 : table});
  }

 private:
  static Node treatmentCard(const theme::ThemeDescription& t, const json& r, bool active) {
    std::vector<Node> lines = {Text("Date: " + dayText(r, "treatment_date", "")),
                               Text("Type: " + textOrNa(r, "treatment_type"))};
    if (const json* end = platform::member(r, "withdrawal_end_date"); end && !end->is_null())
      lines.push_back(Text("Withdrawal until: " + dayText(r, "withdrawal_end_date", ""),
                           {.style = active ? TextStyle{.fontWeight = 700, .color = t.colorScheme.tertiary}
                                            : TextStyle{.fontWeight = 400, .color = kStoneGrey}}));
    return Box(
        {.color = active ? std::optional<Color>(t.colorScheme.tertiaryContainer.withOpacity(0.65)) : std::nullopt,
         .radius = BorderRadius::all(12)},
        ListTile(
            {.leading = widgets::circleIcon("medical_services",
                                            active ? t.colorScheme.tertiary : t.colorScheme.primaryContainer,
                                            active ? t.colorScheme.onTertiary : t.colorScheme.onPrimaryContainer),
             .title = Text(textOrNa(r, "medication_name")),
             .subtitle = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min}, std::move(lines)),
             .trailing = active ? Icon("warning", {.color = t.colorScheme.tertiary}) : Icon("chevron_right")}));
  }

  void flipFilter() {
    activeOnly_ = !activeOnly_;
    query_.page = 1;
    reload();
  }

  Task<RecordPage> fetch() override {
    return ref().read(feedRecordsServiceProvider)->treatmentsPage(widget().farmId, query_, activeOnly_);
  }

  bool activeOnly_ = false;
};

}  // namespace

std::unique_ptr<StateBase> HealthTreatmentsTablePage::createState() const {
  return std::make_unique<HealthTreatmentsTablePageState>();
}

}  // namespace hub::feed_records
