/*
 * Shows a farm's breeding records as a table with a card for each record, and two summary figures
 * above the table. On each build the state watches the list of its farm's provider, fills the
 * shared table props with columns, card, header and empty text, and hands them with the watched
 * rows to pagedRecordTable() inside the shared scaffold. The ratio and fertility are read from the
 * record as optional values and not worked out here, so each place that shows them decides what an
 * absent one looks like.
 */
#include "features/flock_records/presentation/pages/breeding_records_table_page.h"

#include "core/theme/app_theme_scope.h"
#include "features/farm_records/presentation/pages/record_table_state.h"
#include "features/flock_records/presentation/providers/flock_record_tables.h"
#include "features/flock_records/presentation/widgets/record_day_text.h"
#include "features/flock_records/presentation/widgets/record_rate_text.h"
#include "platform/intl/number_format.h"
#include "shared/widgets/circle_icon.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::flock_records {

using farm_records::pagedRecordTable;
using farm_records::recordSummaryCard;
using farm_records::RecordTableState;

using namespace engine;

namespace {

// Shared by the card and the table column so that both show the ratio alike: 0.1 becomes "0.10",
// and a record without a ratio shows "N/A" instead of a misleading 0.
std::string ratioText(const BreedingRecord& r) {
  return r.maleToFemaleRatio ? platform::formatFixed(*r.maleToFemaleRatio, 2) : "N/A";
}

Node recordCard(BuildContext& context, const BreedingRecord& r) {
  const auto& s = theme::themeOf(context).colorScheme;
  std::vector<Node> lines = {Text("M: " + std::to_string(r.maleCount) + " / F: " + std::to_string(r.femaleCount)),
                             Text("Ratio: " + ratioText(r))};
  // An absent rate is folded into 0, and 0 adds no line, so the card stays silent about fertility
  // both when it is unknown and when it is zero.
  const double rate = r.fertilityRate.value_or(0);
  if (rate > 0) lines.push_back(recordRateText(context, rate, kGoodFertilityRate, "Fertility: "));
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = ListTile(
          {.leading = widgets::circleIcon("favorite", s.primaryContainer, s.onPrimaryContainer),
           .title = Text(recordTableDay(r.recordDate)),
           .subtitle = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min}, std::move(lines)),
           .trailing = Icon("chevron_right")})});
}

class BreedingRecordsTablePageState final : public RecordTableState<BreedingRecordsTablePage, BreedingRecord> {
 public:
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const Shown shown = watchTable(ref);
    // Makes a cell function from a pointer to a member, so one lambda serves the four whole-number
    // columns. The member pointer is captured by value because the cell function is called after
    // count() has returned.
    auto count = [](std::int64_t BreedingRecord::*member) {
      return [member](const BreedingRecord& r) { return std::to_string(r.*member); };
    };
    auto props = tableProps("Loading records...", "Failed to load records");
    props.columns = {
        {.label = "Date", .cell = [](const BreedingRecord& r) { return recordTableDay(r.recordDate); }, .width = 130},
        {.label = "Male", .cell = count(&BreedingRecord::maleCount), .numeric = true},
        {.label = "Female", .cell = count(&BreedingRecord::femaleCount), .numeric = true},
        {.label = "M:F Ratio", .cell = [](const BreedingRecord& r) { return ratioText(r); }, .numeric = true},
        {.label = "Eggs Collected", .cell = count(&BreedingRecord::eggsCollected), .width = 130, .numeric = true},
        {.label = "Fertile Eggs", .cell = count(&BreedingRecord::eggsFertile), .width = 120, .numeric = true},
        {.label = "Fertility %",
         .width = 120,
         .view =
             [&context](const BreedingRecord& r) {
               // Unlike the card, the column always has a cell to fill, so an absent rate appears
               // here as a zero rate. The context is captured by reference and must still be alive
               // when the cell is built.
               return recordRateText(context, r.fertilityRate.value_or(0), kGoodFertilityRate);
             },
         .numeric = true}};
    props.card = [&context](const BreedingRecord& r) { return recordCard(context, r); };
    // The figures cover just the rows now shown, so they change from page to page and are not
    // totals for the farm.
    props.wideHeader = summary(context, shown.rows());
    props.empty.icon = "favorite_border";
    props.empty.title = "No breeding records";
    return scaffold("Breeding Records", "/breeding-records/analytics", "Breeding analytics", {},
                    pagedRecordTable(context, shown, props));
  }

 private:
  // The farm id is the provider's argument, which keeps the lists of different farms apart.
  platform::NotifierProvider<List> table() const override { return breedingTableProvider(widget().farmId); }

  static Node summary(BuildContext& context, const std::vector<BreedingRecord>& page) {
    const auto figures = summarizeBreedingPage(page);
    return Row({.spacing = 12},
               {Expanded(recordSummaryCard(context, "Avg Fertility Rate", figures.averageFertility, "favorite")),
                Expanded(recordSummaryCard(context, "Total M / F", figures.totalMaleFemale, "groups"))});
  }
};

}  // namespace

std::unique_ptr<StateBase> BreedingRecordsTablePage::createState() const {
  return std::make_unique<BreedingRecordsTablePageState>();
}

}  // namespace hub::flock_records
