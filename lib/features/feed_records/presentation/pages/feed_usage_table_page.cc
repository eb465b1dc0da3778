#include "features/feed_records/presentation/pages/feed_usage_table_page.h"

#include "core/theme/app_theme_scope.h"
#include "core/utils/format_utils.h"
#include "features/farm_records/presentation/pages/record_table_state.h"
#include "features/feed_records/data/feed_lot_metrics.h"
#include "features/feed_records/data/feed_records_service.h"
#include "features/feed_records/data/feed_usage_record_values.h"
#include "platform/intl/date_format.h"
#include "platform/intl/number_format.h"
#include "platform/json/json_values.h"

namespace hub::feed_records {

using farm_records::pagedRecordTable;
using farm_records::RecordPage;
using farm_records::recordSummaryCard;
using farm_records::RecordTableState;

using namespace engine;
using nlohmann::json;

namespace {

std::string recordDayOf(const json& record) {
  auto text = platform::stringAt(record, "feed_date");
  auto day = text ? platform::DateTime::parseIso(*text) : std::nullopt;
  return day ? platform::formatDate(*day, "MMM d, yyyy") : text.value_or("");
}

std::string textOr(const json& record, const char* key, const char* fallback) {
  const json* v = platform::member(record, key);
  return v && !v->is_null() ? platform::textAsReceived(*v) : fallback;
}

std::string quantityOf(const json& record) { return textOr(record, "quantity_used", "0"); }

class FeedUsageTablePageState final : public RecordTableState<FeedUsageTablePage> {
 public:
  void initState() override { reload(); }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto totals = feedUsageTotals(shownRecords());
    // The sums cover the records on screen; the labels say so, since a farm
    // with more than one page of entries would otherwise read them as its totals.
    Node header =
        Row({.spacing = 12},
            {Expanded(recordSummaryCard(context, "Total Feed Used (this page)",
                                        platform::formatFixed(totals.kilograms, 1) + " kg", "scale")),
             Expanded(recordSummaryCard(context, "Total Cost (this page)", formatMwkAmount(totals.cost), "payments"))});
    auto props = tableProps("Loading records...", "Failed to load records");
    props.columns = {{"Date", "feed_date", recordDayOf, 130},
                     {"Feed Type", "feed_type", [](const json& r) { return textOr(r, "feed_type", "N/A"); }, 110},
                     {"Lot", "feed_lot_id",
                      [](const json& r) {
                        const json* lot = platform::member(r, "feed_lot_id");
                        return lot && !lot->is_null() ? "#" + platform::textAsReceived(*lot) : std::string("—");
                      },
                      70},
                     {"Brand", "feed_brand", [](const json& r) { return textOr(r, "feed_brand", ""); }, 150},
                     {"Quantity (kg)", "quantity_used", quantityOf, 120},
                     {"Cost/Unit", "cost_per_unit",
                      [](const json& r) {
                        const json* cost = platform::member(r, "cost_per_unit");
                        return formatMwkAmount(cost ? DecimalAmount::fromJson(*cost) : std::nullopt);
                      },
                      130},
                     {"Total Cost", "", [](const json& r) { return formatMwkAmount(feedUsageCost(r)); }, 140},
                     {"Method", "feeding_method", [](const json& r) { return textOr(r, "feeding_method", ""); }, 140}};
    props.card = [](const json& r) { return usageCard(r); };
    props.wideHeader = header;
    props.empty.icon = "restaurant";
    props.empty.title = "No feed usage records";
    return Scaffold(
        {.appBar = tableAppBar(
             "Feed Usage Records", "/feed-records/analytics", "Feed analytics", {dateRangeButton(true)},
             {IconButton(
                 {.onPressed = [this] { open("/feed-lots"); }, .icon = "inventory_2", .tooltip = "Feed lots"})}),
         .body = pagedRecordTable(context, records_, props)});
  }

 private:
  static Node usageCard(const json& r) {
    std::vector<Node> lines = {Text("Type: " + textOr(r, "feed_type", "N/A"))};
    if (const json* lot = platform::member(r, "feed_lot_id"); lot && !lot->is_null())
      lines.push_back(Text("Feed lot #" + platform::textAsReceived(*lot)));
    lines.push_back(Text("Quantity: " + quantityOf(r) + " kg"));
    if (const json* cost = platform::member(r, "cost_per_unit"); cost && !cost->is_null())
      lines.push_back(Text("Cost: " + formatMwkAmount(feedUsageCost(r))));
    return ListTile(
        {.leading = Icon("restaurant"),
         .title = Text(recordDayOf(r)),
         .subtitle = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min}, std::move(lines)),
         .trailing = Icon("chevron_right")});
  }

  Task<RecordPage> fetch() override {
    return ref().read(feedRecordsServiceProvider)->feedUsagePage(widget().farmId, query_);
  }
};

}  // namespace

std::unique_ptr<StateBase> FeedUsageTablePage::createState() const {
  return std::make_unique<FeedUsageTablePageState>();
}

}  // namespace hub::feed_records
