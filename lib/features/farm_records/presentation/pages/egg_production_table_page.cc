/*
 * Shows a farm's egg production as a paged table with a summary of the rows on screen. The state
 * class gets paging, retry, filter and app bar from RecordTableState and supplies what is specific
 * to eggs: the list, columns, card, sort and totals. Every build watches the list and makes the
 * table's props anew from its rows. Tapping a column header reorders the rows already held, while
 * paging and filtering go through the base class to the list.
 */
#include "features/farm_records/presentation/pages/egg_production_table_page.h"

#include <cmath>
#include <cstdlib>

#include "core/theme/app_theme_scope.h"
#include "features/farm_records/data/record_sort.h"
#include "features/farm_records/locations/record_locations.h"
#include "features/farm_records/presentation/pages/record_table_state.h"
#include "features/farm_records/presentation/providers/egg_production_table_provider.h"
#include "shared/widgets/circle_icon.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::farm_records {

using namespace engine;

namespace {

class EggProductionTablePageState final : public RecordTableState<EggProductionTablePage, EggProductionRow> {
  RecordSort sort_;

  // The base class opens, watches and pages the list returned here, so it has to stay the same one
  // for the life of the page.
  platform::NotifierProvider<List> table() const override { return eggProductionTableProvider(widget().farmId); }

  // Adds up only the rows it is given, which are the ones the table shows. The average divides by
  // the number of rows, so an empty list is answered with 0 before any division.
  static Node summary(BuildContext& context, const std::vector<EggProductionRow>& rows) {
    std::int64_t collected = 0, sold = 0;
    for (const auto& r : rows) {
      collected += r.count("eggs_collected");
      sold += r.count("eggs_sold");
    }
    // One decimal, halves rounded away from zero (8.25 shows as 8.3).
    const long long tenths =
        rows.empty() ? 0 : std::llround(static_cast<double>(collected) * 10 / static_cast<double>(rows.size()));
    // 83 tenths split into 8 and 3 and read 8.3; llabs keeps a minus sign from turning up after
    // the point.
    const std::string average = std::to_string(tenths / 10) + "." + std::to_string(std::llabs(tenths % 10));
    return Row({.spacing = 12},
               {Expanded(recordSummaryCard(context, "Total Collected", std::to_string(collected), "egg")),
                Expanded(recordSummaryCard(context, "Total Sold", std::to_string(sold), "shopping_cart")),
                Expanded(recordSummaryCard(context, "Avg per Day", average, "trending_up"))});
  }

  Node card(BuildContext& context, const EggProductionRow& record) {
    const auto& scheme = theme::themeOf(context).colorScheme;
    std::vector<Node> lines = {Text("Collected: " + record.countText("eggs_collected"))};
    if (record.count("eggs_sold") > 0) lines.push_back(Text("Sold: " + record.countText("eggs_sold")));
    if (record.count("eggs_broken") > 0)
      lines.push_back(Text("Broken: " + record.countText("eggs_broken"), {.style = {.color = Color(0xFFC62828)}}));
    // The tap comes later, so it captures the id by value and not the record, which the list may
    // have replaced by then. A row without an id gets an empty callback and opens nothing.
    const auto id = record.id;
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = ListTile(
            {.leading = widgets::circleIcon("egg", scheme.primaryContainer, scheme.onPrimaryContainer, 20),
             .title = Text(record.dayText()),
             .subtitle = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min}, std::move(lines)),
             .trailing = Icon("chevron_right"),
             .onTap = id ? Callback([this, id] { open(eggProductionRecordLocation(widget().farmId, *id)); })
                         : Callback()})});
  }

 public:
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const Shown shown = watchTable(ref);
    std::vector<RecordColumn<EggProductionRow>> columns = {
        {.label = "Date",
         .key = "log_date",
         .cell = [](const EggProductionRow& r) { return r.dayText(); },
         .width = 130}};
    // Each cell function keeps its own copy of key, because it is called after this loop has
    // ended.
    for (const auto& [label, key] : kEggCountColumns)
      columns.push_back(
          {.label = label, .key = key, .cell = [key](const EggProductionRow& r) { return r.countText(key); }});
    auto props = tableProps("Loading records...", "Failed to load records");
    props.columns = std::move(columns);
    props.onSort = [this](const std::string& key) {
      // Toggled before sorting, because sortRows below takes the direction that this call leaves
      // behind.
      sort_.toggle(key);
      editRecords([&](std::vector<EggProductionRow>& records) {
        // The reference return type is spelled out because a deduced one would copy the value at
        // every comparison.
        sortRows(records, key, sort_.ascending,
                 [](const EggProductionRow& r, const std::string& k) -> const RecordValue& { return r.value(k); });
      });
    };
    props.card = [this, &context](const EggProductionRow& r) { return card(context, r); };
    props.wideHeader = shown.empty() ? Node{} : summary(context, shown.rows());
    // Set member by member: tableProps has already put the add action into props.empty, and
    // assigning a whole new value would drop it.
    props.empty.icon = "egg";
    props.empty.title = "No egg production records";
    return scaffold("Egg Production Records", "/egg-production/analytics", "Egg production analytics",
                    {dateRangeButton(false)}, pagedRecordTable(context, shown, props));
  }
};

}  // namespace

std::unique_ptr<StateBase> EggProductionTablePage::createState() const {
  return std::make_unique<EggProductionTablePageState>();
}

}  // namespace hub::farm_records
