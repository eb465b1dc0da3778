#include "features/flock_records/presentation/pages/bird_batches_table_page.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "features/farm_records/presentation/pages/record_table_state.h"
#include "features/flock_records/data/flock_records_service.h"
#include "features/flock_records/presentation/widgets/record_day_text.h"
#include "features/flock_records/presentation/widgets/record_rate_text.h"
#include "shared/widgets/circle_icon.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::flock_records {

using farm_records::pagedRecordTable;
using farm_records::RecordPage;
using farm_records::RecordTableState;

using namespace engine;
using nlohmann::json;

namespace {

constexpr Color kActiveGreen = 0xFF2E7D32;
constexpr Color kOtherGrey = 0xFF78716C;

Node statusChip(BuildContext& context, const BirdBatch& batch) {
  const auto& t = theme::themeOf(context);
  const Color tint = theme::AppTheme::accentTint(context, batch.status == "active" ? kActiveGreen : kOtherGrey);
  return Box({.padding = EdgeInsets::symmetric(10, 4), .color = tint, .radius = BorderRadius::all(12)},
             Text(batch.statusLabel(), {.style = t.textTheme.labelMedium}));
}

Node batchCard(BuildContext& context, const json& record) {
  const auto& t = theme::themeOf(context);
  const auto& s = t.colorScheme;
  const BirdBatch batch = BirdBatch::fromJson(record);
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

class BirdBatchesTablePageState final : public RecordTableState<BirdBatchesTablePage> {
 public:
  void initState() override { reload(); }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    auto batch = [](const json& r) { return BirdBatch::fromJson(r); };
    auto props = tableProps("Loading batches...", "Failed to load batches");
    props.columns = {
        {.label = "Batch Number",
         .cell = [batch](const json& r) { return batch(r).batchNumber.value_or("N/A"); },
         .width = 140},
        {.label = "Start Date",
         .cell = [batch](const json& r) { return recordTableDay(batch(r).startDate); },
         .width = 130},
        {.label = "Bird Type", .cell = [batch](const json& r) { return batch(r).birdType.value_or("N/A"); }},
        {.label = "Initial Qty",
         .cell = [batch](const json& r) { return std::to_string(batch(r).initialQuantity); },
         .numeric = true},
        {.label = "Current Qty",
         .cell = [batch](const json& r) { return std::to_string(batch(r).currentQuantity); },
         .numeric = true},
        {.label = "Survival %",
         .view = [batch, &context](
                     const json& r) { return recordRateText(context, batch(r).survivalRate(), kGoodSurvivalRate); },
         .numeric = true},
        {.label = "Status", .width = 120, .view = [batch, &context](const json& r) {
           return statusChip(context, batch(r));
         }}};
    props.card = [&context](const json& r) { return batchCard(context, r); };
    props.empty.icon = "pets";
    props.empty.title = "No bird batches";
    return scaffold("Bird Batches", "/bird-batches/analytics", "Bird batch analytics",
                    {MenuButton({.items = {{.label = "All"}, {.label = "Active"}, {.label = "Completed"}},
                                 .onSelected = [this](int i) { filter(i); },
                                 .icon = "filter_list",
                                 .tooltip = "Filter by status"})},
                    pagedRecordTable(context, records_, props));
  }

 private:
  Task<RecordPage> fetch() override {
    return ref()
        .read(flockRecordsServiceProvider)
        ->birdBatches(widget().farmId, query_.page, statusQueryValue(filter_));
  }

  void filter(int entry) {
    static constexpr BirdBatchStatusFilter kEntries[] = {BirdBatchStatusFilter::all, BirdBatchStatusFilter::active,
                                                         BirdBatchStatusFilter::completed};
    if (entry < 0 || entry > 2) return;
    filter_ = kEntries[entry];
    query_.page = 1;
    reload();
  }

  BirdBatchStatusFilter filter_ = BirdBatchStatusFilter::all;
};

}  // namespace

std::unique_ptr<StateBase> BirdBatchesTablePage::createState() const {
  return std::make_unique<BirdBatchesTablePageState>();
}

}  // namespace hub::flock_records
