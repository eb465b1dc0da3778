/*
 * Shows a farm's incubator batches as a table with a card for each batch. The state watches the
 * list of its farm's provider on each build, adds its columns, card and empty text to the shared
 * table props, and passes them with the watched rows to pagedRecordTable(). Hatch results are
 * optional in a batch, since they are not known when the eggs are set; the card leaves out what is
 * absent, while the table fills the cell with a zero.
 */
#include "features/flock_records/presentation/pages/incubator_batches_table_page.h"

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

Node incubatorBatchCard(BuildContext& context, const IncubatorBatch& b) {
  const auto& s = theme::themeOf(context).colorScheme;
  std::vector<Node> lines = {Text("Set: " + recordTableDay(b.setDate)),
                             Text("Eggs: " + std::to_string(b.numberOfEggs))};
  // Tests for presence, not for a positive number: a batch that hatched nothing shows "Hatched:
  // 0", and one without a result shows no such line.
  if (b.eggsHatched) lines.push_back(Text("Hatched: " + std::to_string(*b.eggsHatched)));
  // The rate is treated differently from the count above: absent and 0 both leave the line out. A
  // batch with 0 hatched and a rate of 0 therefore shows its count but no rate.
  const double rate = b.hatchRate.value_or(0);
  if (rate > 0) lines.push_back(recordRateText(context, rate, kGoodHatchRate, "Hatch Rate: "));
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = ListTile(
          {.leading = widgets::circleIcon("egg", s.primaryContainer, s.onPrimaryContainer),
           .title = Text(b.batchId.value_or("N/A")),
           .subtitle = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min}, std::move(lines)),
           .trailing = Icon("chevron_right")})});
}

class IncubatorBatchesTablePageState final : public RecordTableState<IncubatorBatchesTablePage, IncubatorBatch> {
 public:
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const Shown shown = watchTable(ref);
    auto props = tableProps("Loading batches...", "Failed to load batches");
    props.columns = {
        {.label = "Batch ID", .cell = [](const IncubatorBatch& r) { return r.batchId.value_or("N/A"); }, .width = 130},
        {.label = "Set Date", .cell = [](const IncubatorBatch& r) { return recordTableDay(r.setDate); }, .width = 130},
        {.label = "Eggs Set",
         .cell = [](const IncubatorBatch& r) { return std::to_string(r.numberOfEggs); },
         .numeric = true},
        {.label = "Eggs Hatched",
         .cell = [](const IncubatorBatch& r) { return std::to_string(r.eggsHatched.value_or(0)); },
         .width = 120,
         .numeric = true},
        {.label = "Hatch Rate %",
         .width = 120,
         .view =
             [&context](const IncubatorBatch& r) {
               // An absent rate is drawn as 0 and coloured like a real one. The threshold is the
               // same as on the card, so a batch has the same colour in both views.
               return recordRateText(context, r.hatchRate.value_or(0), kGoodHatchRate);
             },
         .numeric = true},
        {.label = "Status", .cell = [](const IncubatorBatch& r) { return r.statusLabel(); }, .width = 120}};
    props.card = [&context](const IncubatorBatch& r) { return incubatorBatchCard(context, r); };
    props.empty.icon = "egg";
    props.empty.title = "No incubator batches";
    return scaffold("Incubator Batches", "/incubator-batches/analytics", "Incubator analytics", {},
                    pagedRecordTable(context, shown, props));
  }

 private:
  // Ties the table to this page's farm; the base state reaches the list through this override.
  platform::NotifierProvider<List> table() const override { return incubatorTableProvider(widget().farmId); }
};

}  // namespace

std::unique_ptr<StateBase> IncubatorBatchesTablePage::createState() const {
  return std::make_unique<IncubatorBatchesTablePageState>();
}

}  // namespace hub::flock_records
