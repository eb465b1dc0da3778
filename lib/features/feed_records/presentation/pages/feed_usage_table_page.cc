/*
 * Shows a farm's feed usage as a paged table with two summary cards for the page on screen. The
 * build watches the provider named by table(), derives the totals from the rows it got, and hands
 * columns, card and header to the shared record table. Loading, paging, the date range and
 * navigation come from the base state, so this code mostly decides how a row reads.
 */
#include "features/feed_records/presentation/pages/feed_usage_table_page.h"

#include "core/theme/app_theme_scope.h"
#include "core/utils/format_utils.h"
#include "features/farm_records/presentation/pages/record_table_state.h"
#include "features/feed_records/presentation/providers/feed_record_tables.h"
#include "platform/intl/number_format.h"

namespace hub::feed_records {

using farm_records::pagedRecordTable;
using farm_records::recordSummaryCard;
using farm_records::RecordTableState;

using namespace engine;

namespace {

// Shared by the table column and the card, so a row without a quantity reads "0" in both.
std::string quantityOf(const FeedUsageRow& r) { return r.quantityText.value_or("0"); }

class FeedUsageTablePageState final : public RecordTableState<FeedUsageTablePage, FeedUsageRow> {
 public:
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const Shown shown = watchTable(ref);
    // Worked out afresh in each build from the rows just watched, so the totals follow a change of
    // page or date range. Rows of 12.5 and 7.5 kg read "20.0 kg".
    const auto totals = feedUsageTotalsOf(shown.rows());
    // The sums cover the records on screen; the labels say so, since a farm
    // with more than one page of entries would otherwise read them as its totals.
    Node header =
        Row({.spacing = 12},
            {Expanded(recordSummaryCard(context, "Total Feed Used (this page)",
                                        platform::formatFixed(totals.kilograms, 1) + " kg", "scale")),
             Expanded(recordSummaryCard(context, "Total Cost (this page)", formatMwkAmount(totals.cost), "payments"))});
    auto props = tableProps("Loading records...", "Failed to load records");
    // Total Cost has an empty second entry, unlike the other columns: its text comes from cost()
    // on the row and not from a single field of the record.
    props.columns = {
        {"Date", "feed_date", [](const FeedUsageRow& r) { return r.dayText(); }, 130},
        {"Feed Type", "feed_type", [](const FeedUsageRow& r) { return r.feedType.value_or("N/A"); }, 110},
        {"Lot", "feed_lot_id",
         [](const FeedUsageRow& r) { return r.feedLotId ? "#" + *r.feedLotId : std::string("—"); }, 70},
        {"Brand", "feed_brand", [](const FeedUsageRow& r) { return r.feedBrand.value_or(""); }, 150},
        {"Quantity (kg)", "quantity_used", quantityOf, 120},
        {"Cost/Unit", "cost_per_unit", [](const FeedUsageRow& r) { return formatMwkAmount(r.costPerUnit); }, 130},
        {"Total Cost", "", [](const FeedUsageRow& r) { return formatMwkAmount(r.cost()); }, 140},
        {"Method", "feeding_method", [](const FeedUsageRow& r) { return r.feedingMethod.value_or(""); }, 140}};
    props.card = [](const FeedUsageRow& r) { return usageCard(r); };
    props.wideHeader = header;
    props.empty.icon = "restaurant";
    props.empty.title = "No feed usage records";
    return Scaffold(
        {.appBar = tableAppBar(
             "Feed Usage Records", "/feed-records/analytics", "Feed analytics", {dateRangeButton(true)},
             {IconButton(
                 {.onPressed = [this] { open("/feed-lots"); }, .icon = "inventory_2", .tooltip = "Feed lots"})}),
         .body = pagedRecordTable(context, shown, props)});
  }

 private:
  // The provider is keyed by farm, so the base state watches and changes the table of this farm
  // only.
  platform::NotifierProvider<List> table() const override { return feedUsageTableProvider(widget().farmId); }

  // Static because it needs the row alone; the callback that calls it holds no pointer to the
  // state.
  static Node usageCard(const FeedUsageRow& r) {
    std::vector<Node> lines = {Text("Type: " + r.feedType.value_or("N/A"))};
    if (r.feedLotId) lines.push_back(Text("Feed lot #" + *r.feedLotId));
    lines.push_back(Text("Quantity: " + quantityOf(r) + " kg"));
    // A row without a given cost gets no cost line on its card, whereas the table's cost columns
    // print an amount for each row.
    if (r.costGiven) lines.push_back(Text("Cost: " + formatMwkAmount(r.cost())));
    return ListTile(
        {.leading = Icon("restaurant"),
         .title = Text(r.dayText()),
         .subtitle = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min}, std::move(lines)),
         .trailing = Icon("chevron_right")});
  }
};

}  // namespace

std::unique_ptr<StateBase> FeedUsageTablePage::createState() const {
  return std::make_unique<FeedUsageTablePageState>();
}

}  // namespace hub::feed_records
