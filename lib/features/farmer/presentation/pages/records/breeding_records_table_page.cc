/*
 * Shows a farm's breeding records one page at a time, as table columns or as cards, with summary
 * figures for the loaded page. Rows stay as JSON in the page state and are turned into
 * BreedingRecord where a cell, card or summary needs one. Changing the page stores the new number
 * and starts a load, whose result goes into the shared state and triggers a redraw. A request
 * counter keeps a slow answer from overwriting the result of a later load.
 */
#include "features/farmer/presentation/pages/records/breeding_records_table_page.h"

#include "core/theme/app_theme_scope.h"
#include "engine/async/uncaught.h"
#include "features/farmer/data/records/flock_records_service.h"
#include "features/farmer/presentation/widgets/paged_record_table.h"
#include "features/farmer/presentation/widgets/records/record_day_text.h"
#include "features/farmer/presentation/widgets/records/record_rate_text.h"
#include "platform/intl/number_format.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::farmer {

using namespace engine;
using nlohmann::json;

namespace {

// The table column and the card both use this, so they show the same text: two decimals, or N/A
// when the record has no ratio.
std::string ratioText(const BreedingRecord& r) {
  return r.maleToFemaleRatio ? platform::formatFixed(*r.maleToFemaleRatio, 2) : "N/A";
}

Node recordCard(BuildContext& context, const json& row) {
  const auto& s = theme::themeOf(context).colorScheme;
  const BreedingRecord r = BreedingRecord::fromJson(row);
  std::vector<Node> lines = {Text("M: " + std::to_string(r.maleCount) + " / F: " + std::to_string(r.femaleCount)),
                             Text("Ratio: " + ratioText(r))};
  // A missing rate counts as 0, and 0 adds no line, so the card leaves fertility out where the
  // table column still passes 0 to recordRateText.
  const double rate = r.fertilityRate.value_or(0);
  if (rate > 0) lines.push_back(recordRateText(context, rate, kGoodFertilityRate, "Fertility: "));
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = ListTile({.leading = Box({.width = 40, .height = 40, .alignment = Alignment::center(),
                                         .color = s.primaryContainer, .shape = BoxShape::Circle},
                                        Icon("favorite", {.color = s.onPrimaryContainer})),
                         .title = Text(recordTableDay(r.recordDate)),
                         .subtitle = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min},
                                            std::move(lines)),
                         .trailing = Icon("chevron_right")})});
}

class BreedingRecordsTablePageState final : public platform::ConsumerState<BreedingRecordsTablePage> {
 public:
  void initState() override { detach(loadRecords()); }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    auto record = [](const json& r) { return BreedingRecord::fromJson(r); };
    // Makes a cell function from a pointer to a member, so the plain count columns share one
    // conversion: with maleCount 12, count(&BreedingRecord::maleCount) gives "12". The captures
    // are copies because the returned function is called after count has returned.
    auto count = [record](std::int64_t BreedingRecord::*member) {
      return [record, member](const json& r) { return std::to_string(record(r).*member); };
    };
    Node table = pagedRecordTable(
        context,
        {.loading = loading_,
         .error = error_,
         .onRetry = [this] { detach(loadRecords()); },
         .records = &records_.items,
         .total = records_.total,
         .page = page_,
         .columns = {{.label = "Date", .cell = [record](const json& r) { return recordTableDay(record(r).recordDate); },
                      .width = 130},
                     {.label = "Male", .cell = count(&BreedingRecord::maleCount), .numeric = true},
                     {.label = "Female", .cell = count(&BreedingRecord::femaleCount), .numeric = true},
                     {.label = "M:F Ratio", .cell = [record](const json& r) { return ratioText(record(r)); }, .numeric = true},
                     {.label = "Eggs Collected", .cell = count(&BreedingRecord::eggsCollected), .width = 130, .numeric = true},
                     {.label = "Fertile Eggs", .cell = count(&BreedingRecord::eggsFertile), .width = 120, .numeric = true},
                     {.label = "Fertility %",
                      .width = 120,
                      .view = [record, &context](const json& r) {
                        // No label is passed here, unlike on the card, because the column heading
                        // already names the figure.
                        return recordRateText(context, record(r).fertilityRate.value_or(0), kGoodFertilityRate);
                      },
                      .numeric = true}},
         .card = [&context](const json& r) { return recordCard(context, r); },
         .wideHeader = summary(context),
         .empty = {.icon = "favorite_border", .title = "No breeding records", .onAdd = [this] { open("/records/new"); }},
         .onPage = [this](int page) {
           // page_ has to change before the load starts, since loadRecords reads it when it builds
           // the request.
           page_ = page;
           detach(loadRecords());
         }});
    return Scaffold(
        {.appBar = AppBar({.titleText = "Breeding Records",
                           .actions = {IconButton({.onPressed = [this] { open("/breeding-records/analytics"); },
                                                   .icon = "insights",
                                                   .tooltip = "Breeding analytics"}),
                                       IconButton({.onPressed = [this] { open("/records/new"); },
                                                   .icon = "add",
                                                   .tooltip = "Add Record"})}}),
         .body = make<widgets::QuorvelPagePadding>(
             widgets::QuorvelPagePaddingProps{.child = std::move(table), .padding = EdgeInsets::all(0)})});
  }

 private:
  // Works on the loaded page and not on the whole farm, so the average and the totals change as
  // the user turns pages. Before the first answer it summarizes an empty list.
  Node summary(BuildContext& context) {
    std::vector<BreedingRecord> page;
    for (const auto& r : records_.items) page.push_back(BreedingRecord::fromJson(r));
    const auto figures = summarizeBreedingPage(page);
    return Row({.spacing = 12},
               {Expanded(recordSummaryCard(context, "Avg Fertility Rate", figures.averageFertility, "favorite")),
                Expanded(recordSummaryCard(context, "Total M / F", figures.totalMaleFemale, "groups"))});
  }

  // The argument is appended directly to the farm path and must begin with a slash: for farm 7,
  // "/records/new" becomes "/farms/7/records/new".
  void open(const std::string& rest) {
    auto pushing = platform::Router::of(context()).pushAny("/farms/" + std::to_string(widget().farmId) + rest);
    detach(std::move(pushing));
  }

  // Each call takes the next number and compares it after the wait. If load 5 is still out when
  // load 6 starts, request_ is 6 when 5 returns, and its result is dropped.
  Task<void> loadRecords() {
    const int request = ++request_;
    setState([this] {
      loading_ = true;
      error_.reset();
    });
    // The outcome is kept in locals until the number has been checked, so an overtaken load
    // changes nothing whether it succeeded or failed.
    std::optional<RecordPage> loaded;
    std::string failure;
    try {
      auto fetching = ref().read(flockRecordsServiceProvider)->breedingRecords(widget().farmId, page_);
      loaded = co_await fetching;
    } catch (...) {
      failure = describeException(std::current_exception());
    }
    // This must come before loading_ is cleared; otherwise an old answer would end the loading
    // display while the newer load is still running.
    if (request != request_) co_return;
    setState([&] {
      loading_ = false;
      // A failure leaves the earlier records_ in place and sets only the error. page_ is also
      // kept, so a retry asks for the page that failed.
      if (loaded)
        records_ = std::move(*loaded);
      else
        error_ = failure;
    });
  }

  int page_ = 1;
  RecordPage records_;
  // Starts as true so that a table without an answer counts as loading and not as empty.
  bool loading_ = true;
  std::optional<std::string> error_;
  // Number of the latest load. It is raised at the start of a load and never reset, so two loads
  // of one page state do not share a number.
  int request_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> BreedingRecordsTablePage::createState() const {
  return std::make_unique<BreedingRecordsTablePageState>();
}

}  // namespace hub::farmer
