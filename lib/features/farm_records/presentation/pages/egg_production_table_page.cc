#include "features/farm_records/presentation/pages/egg_production_table_page.h"

#include <cmath>
#include <cstdlib>

#include "core/theme/app_theme_scope.h"
#include "features/farm_records/data/egg_production_service.h"
#include "features/farm_records/data/record_sort.h"
#include "features/farm_records/locations/record_locations.h"
#include "features/farm_records/presentation/pages/record_table_state.h"
#include "platform/intl/date_format.h"
#include "platform/json/json_values.h"
#include "shared/widgets/circle_icon.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::farm_records {

using namespace engine;
using nlohmann::json;

namespace {

std::string dayCell(const json& record) {
  const json* value = platform::member(record, "log_date");
  if (!value || !value->is_string()) return "—";
  const auto day = platform::DateTime::parseIso(value->get<std::string>());
  return day ? platform::formatDate(*day, "MMM d, yyyy") : "—";
}

std::string countCell(const json& record, const char* key) {
  const json* value = platform::member(record, key);
  return value && !value->is_null() ? platform::textAsReceived(*value) : "0";
}

std::int64_t countOf(const json& record, const char* key) {
  return static_cast<std::int64_t>(platform::doubleAt(record, key).value_or(0));
}

class EggProductionTablePageState final : public RecordTableState<EggProductionTablePage> {
  RecordSort sort_;

  void initState() override { reload(); }

  Task<RecordPage> fetch() override {
    return ref().read(eggProductionServiceProvider)->page(widget().farmId, query_.params());
  }

  Node summary(BuildContext& context) {
    std::int64_t collected = 0, sold = 0;
    for (const json& r : shownRecords()) {
      collected += countOf(r, "eggs_collected");
      sold += countOf(r, "eggs_sold");
    }
    // One decimal, halves rounded away from zero (8.25 shows as 8.3).
    const long long tenths =
        shownRecords().empty()
            ? 0
            : std::llround(static_cast<double>(collected) * 10 / static_cast<double>(shownRecords().size()));
    const std::string average = std::to_string(tenths / 10) + "." + std::to_string(std::llabs(tenths % 10));
    return Row({.spacing = 12},
               {Expanded(recordSummaryCard(context, "Total Collected", std::to_string(collected), "egg")),
                Expanded(recordSummaryCard(context, "Total Sold", std::to_string(sold), "shopping_cart")),
                Expanded(recordSummaryCard(context, "Avg per Day", average, "trending_up"))});
  }

  Node card(BuildContext& context, const json& record) {
    const auto& scheme = theme::themeOf(context).colorScheme;
    std::vector<Node> lines = {Text("Collected: " + countCell(record, "eggs_collected"))};
    if (countOf(record, "eggs_sold") > 0) lines.push_back(Text("Sold: " + countCell(record, "eggs_sold")));
    if (countOf(record, "eggs_broken") > 0)
      lines.push_back(Text("Broken: " + countCell(record, "eggs_broken"), {.style = {.color = Color(0xFFC62828)}}));
    const auto id = platform::intAt(record, "id");
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = ListTile(
            {.leading = widgets::circleIcon("egg", scheme.primaryContainer, scheme.onPrimaryContainer, 20),
             .title = Text(dayCell(record)),
             .subtitle = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min}, std::move(lines)),
             .trailing = Icon("chevron_right"),
             .onTap = id ? Callback([this, id] { open(eggProductionRecordLocation(widget().farmId, *id)); })
                         : Callback()})});
  }

 public:
  Node build(BuildContext& context, platform::WidgetRef&) override {
    std::vector<RecordColumn> columns = {{.label = "Date", .key = "log_date", .cell = dayCell, .width = 130}};
    const std::pair<const char*, const char*> counts[] = {{"Collected", "eggs_collected"}, {"Sold", "eggs_sold"},
                                                          {"Stored", "eggs_stored"},       {"Broken", "eggs_broken"},
                                                          {"Size S", "egg_size_s"},        {"Size M", "egg_size_m"},
                                                          {"Size L", "egg_size_l"},        {"Size XL", "egg_size_xl"}};
    for (const auto& [label, key] : counts)
      columns.push_back({.label = label, .key = key, .cell = [key](const json& r) { return countCell(r, key); }});
    auto props = tableProps("Loading records...", "Failed to load records");
    props.columns = std::move(columns);
    props.onSort = [this](const std::string& key) {
      setState([&] {
        sort_.toggle(key);
        editRecords([&](std::vector<json>& records) { sortRecords(records, key, sort_.ascending); });
      });
    };
    props.card = [this, &context](const json& r) { return card(context, r); };
    props.wideHeader = shownRecords().empty() ? Node{} : summary(context);
    props.empty.icon = "egg";
    props.empty.title = "No egg production records";
    return scaffold("Egg Production Records", "/egg-production/analytics", "Egg production analytics",
                    {dateRangeButton(false)}, pagedRecordTable(context, records_, props));
  }
};

}  // namespace

std::unique_ptr<StateBase> EggProductionTablePage::createState() const {
  return std::make_unique<EggProductionTablePageState>();
}

}  // namespace hub::farm_records
