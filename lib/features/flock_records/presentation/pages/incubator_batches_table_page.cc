#include "features/flock_records/presentation/pages/incubator_batches_table_page.h"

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

Node incubatorBatchCard(BuildContext& context, const json& row) {
  const auto& s = theme::themeOf(context).colorScheme;
  const IncubatorBatch b = IncubatorBatch::fromJson(row);
  std::vector<Node> lines = {Text("Set: " + recordTableDay(b.setDate)),
                             Text("Eggs: " + std::to_string(b.numberOfEggs))};
  if (b.eggsHatched) lines.push_back(Text("Hatched: " + std::to_string(*b.eggsHatched)));
  const double rate = b.hatchRate.value_or(0);
  if (rate > 0) lines.push_back(recordRateText(context, rate, kGoodHatchRate, "Hatch Rate: "));
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = ListTile(
          {.leading = widgets::circleIcon("egg", s.primaryContainer, s.onPrimaryContainer),
           .title = Text(b.batchId.value_or("N/A")),
           .subtitle = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min}, std::move(lines)),
           .trailing = Icon("chevron_right")})});
}

class IncubatorBatchesTablePageState final : public RecordTableState<IncubatorBatchesTablePage> {
 public:
  void initState() override { reload(); }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    auto batch = [](const json& r) { return IncubatorBatch::fromJson(r); };
    auto props = tableProps("Loading batches...", "Failed to load batches");
    props.columns = {
        {.label = "Batch ID",
         .cell = [batch](const json& r) { return batch(r).batchId.value_or("N/A"); },
         .width = 130},
        {.label = "Set Date",
         .cell = [batch](const json& r) { return recordTableDay(batch(r).setDate); },
         .width = 130},
        {.label = "Eggs Set",
         .cell = [batch](const json& r) { return std::to_string(batch(r).numberOfEggs); },
         .numeric = true},
        {.label = "Eggs Hatched",
         .cell = [batch](const json& r) { return std::to_string(batch(r).eggsHatched.value_or(0)); },
         .width = 120,
         .numeric = true},
        {.label = "Hatch Rate %",
         .width = 120,
         .view = [batch, &context](
                     const json& r) { return recordRateText(context, batch(r).hatchRate.value_or(0), kGoodHatchRate); },
         .numeric = true},
        {.label = "Status", .cell = [batch](const json& r) { return batch(r).statusLabel(); }, .width = 120}};
    props.card = [&context](const json& r) { return incubatorBatchCard(context, r); };
    props.empty.icon = "egg";
    props.empty.title = "No incubator batches";
    return scaffold("Incubator Batches", "/incubator-batches/analytics", "Incubator analytics", {},
                    pagedRecordTable(context, records_, props));
  }

 private:
  Task<RecordPage> fetch() override {
    return ref().read(flockRecordsServiceProvider)->incubatorBatches(widget().farmId, query_.page);
  }
};

}  // namespace

std::unique_ptr<StateBase> IncubatorBatchesTablePage::createState() const {
  return std::make_unique<IncubatorBatchesTablePageState>();
}

}  // namespace hub::flock_records
