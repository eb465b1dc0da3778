/*
 * Shows a farm's bird batches as a paged table, with a card form of the same rows, and lets the
 * user narrow them by status. On each build the state is taken from the table's provider by
 * watchTable, the columns, card and empty texts are put into the props, and pagedRecordTable draws
 * the result. A menu choice goes through filter to setFilter, which the shared table state
 * supplies. The status chip and the coloured survival rate are used by both the table and the
 * card.
 */
#include "features/flock_records/presentation/pages/bird_batches_table_page.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "features/farm_records/presentation/pages/record_table_state.h"
#include "features/flock_records/presentation/providers/flock_record_tables.h"
#include "features/flock_records/presentation/widgets/record_day_text.h"
#include "features/flock_records/presentation/widgets/record_rate_text.h"
#include "shared/widgets/circle_icon.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::flock_records {

using farm_records::pagedRecordTable;
using farm_records::RecordTableState;

using namespace engine;

namespace {

constexpr Color kActiveGreen = 0xFF2E7D32;
constexpr Color kOtherGrey = 0xFF78716C;

Node statusChip(BuildContext& context, const BirdBatch& batch) {
  const auto& t = theme::themeOf(context);
  // Only the exact status "active" gets the green tint; any other value, "completed" included,
  // gets the grey one. The text comes from statusLabel, so colour and wording are decided
  // separately.
  const Color tint = theme::AppTheme::accentTint(context, batch.status == "active" ? kActiveGreen : kOtherGrey);
  return Box({.padding = EdgeInsets::symmetric(10, 4), .color = tint, .radius = BorderRadius::all(12)},
             Text(batch.statusLabel(), {.style = t.textTheme.labelMedium}));
}

// The card carries the table's values except the bird type. The rate has the prefix "Survival: "
// because a card has no column heading to name it.
Node batchCard(BuildContext& context, const BirdBatch& batch) {
  const auto& t = theme::themeOf(context);
  const auto& s = t.colorScheme;
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = ListTile(
          {.leading = widgets::circleIcon("pets", s.primaryContainer, s.onPrimaryContainer),
           .title = Text(batch.batchNumber.value_or("N/A")),
           .subtitle = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min},
                              {Text("Start: " + recordTableDay(batch.startDate)),
                               Text("Initial: " + std::to_string(batch.initialQuantity)),
                               Text("Current: " + std::to_string(batch.currentQuantity)),
                               recordRateText(context, batch.survivalRate(), kGoodSurvivalRate, "Survival: ")}),
           .trailing = statusChip(context, batch),
           .onTap = [] {}})});
}

// The template arguments tie the shared table state to this page, its row type and its filter
// type; build and table are what this class fills in.
class BirdBatchesTablePageState final
    : public RecordTableState<BirdBatchesTablePage, BirdBatch, BirdBatchStatusFilter> {
 public:
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const Shown shown = watchTable(ref);
    auto props = tableProps("Loading batches...", "Failed to load batches");
    // A column gives plain text through cell or a widget through view, which the rate and the
    // status need for their colours. The view functions capture context by reference, so they may
    // run only while that context exists. A batch without a number or type shows "N/A".
    props.columns = {
        {.label = "Batch Number",
         .cell = [](const BirdBatch& r) { return r.batchNumber.value_or("N/A"); },
         .width = 140},
        {.label = "Start Date", .cell = [](const BirdBatch& r) { return recordTableDay(r.startDate); }, .width = 130},
        {.label = "Bird Type", .cell = [](const BirdBatch& r) { return r.birdType.value_or("N/A"); }},
        {.label = "Initial Qty",
         .cell = [](const BirdBatch& r) { return std::to_string(r.initialQuantity); },
         .numeric = true},
        {.label = "Current Qty",
         .cell = [](const BirdBatch& r) { return std::to_string(r.currentQuantity); },
         .numeric = true},
        {.label = "Survival %",
         .view =
             [&context](const BirdBatch& r) { return recordRateText(context, r.survivalRate(), kGoodSurvivalRate); },
         .numeric = true},
        {.label = "Status", .width = 120, .view = [&context](const BirdBatch& r) { return statusChip(context, r); }}};
    props.card = [&context](const BirdBatch& r) { return batchCard(context, r); };
    props.empty.icon = "pets";
    props.empty.title = "No bird batches";
    // The order of the menu items is a contract with filter, which receives just the position of
    // the chosen item.
    return scaffold("Bird Batches", "/bird-batches/analytics", "Bird batch analytics",
                    {MenuButton({.items = {{.label = "All"}, {.label = "Active"}, {.label = "Completed"}},
                                 .onSelected = [this](int i) { filter(i); },
                                 .icon = "filter_list",
                                 .tooltip = "Filter by status"})},
                    pagedRecordTable(context, shown, props));
  }

 private:
  // Names the provider for this page's farm, so the rows shown belong to the farm id given by the
  // route.
  platform::NotifierProvider<List> table() const override { return birdBatchesTableProvider(widget().farmId); }

  void filter(int entry) {
    // Positions match the menu in build: 0 is All, 1 Active, 2 Completed. A new status needs an
    // item there, an entry here and a higher bound below.
    static constexpr BirdBatchStatusFilter kEntries[] = {BirdBatchStatusFilter::all, BirdBatchStatusFilter::active,
                                                         BirdBatchStatusFilter::completed};
    // Keeps the index inside kEntries; a position such as 3 or -1 leaves the current filter as it
    // is.
    if (entry < 0 || entry > 2) return;
    setFilter(kEntries[entry]);
  }
};

}  // namespace

std::unique_ptr<StateBase> BirdBatchesTablePage::createState() const {
  return std::make_unique<BirdBatchesTablePageState>();
}

}  // namespace hub::flock_records
