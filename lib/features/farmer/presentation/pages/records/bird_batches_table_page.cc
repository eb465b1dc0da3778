/*
 * Shows a farm's bird batches as a paged table, with a card form of each record and a status
 * filter. The page number and the filter are state that every load reads, so paging and filtering
 * both set their field first and then start a load. Loads can overlap, and a running number
 * decides which one may write its result. Records are kept as JSON and turned into a BirdBatch
 * when a cell or card is drawn.
 */
#include "features/farmer/presentation/pages/records/bird_batches_table_page.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/uncaught.h"
#include "features/farmer/data/records/flock_records_service.h"
#include "features/farmer/presentation/widgets/paged_record_table.h"
#include "features/farmer/presentation/widgets/records/record_day_text.h"
#include "features/farmer/presentation/widgets/records/record_rate_text.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::farmer {

using namespace engine;
using nlohmann::json;

namespace {

constexpr Color kActiveGreen = 0xFF2E7D32;
constexpr Color kOtherGrey = 0xFF78716C;

// Used by both the table's status column and the card, so the two show a batch alike.
Node statusChip(BuildContext& context, const BirdBatch& batch) {
  const auto& t = theme::themeOf(context);
  // Only the exact text "active" is green; any other status is grey.
  const Color tint = theme::AppTheme::accentTint(context, batch.status == "active" ? kActiveGreen : kOtherGrey);
  return Box({.padding = EdgeInsets::symmetric(10, 4), .color = tint, .radius = BorderRadius::all(12)},
             Text(batch.statusLabel(), {.style = t.textTheme.labelMedium}));
}

// Parses the record once and fills all its lines from that one batch; a missing batch number shows
// as "N/A".
Node batchCard(BuildContext& context, const json& record) {
  const auto& t = theme::themeOf(context);
  const auto& s = t.colorScheme;
  const BirdBatch batch = BirdBatch::fromJson(record);
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = ListTile({.leading = Box({.width = 40, .height = 40, .alignment = Alignment::center(),
                                         .color = s.primaryContainer, .shape = BoxShape::Circle},
                                        Icon("pets", {.color = s.onPrimaryContainer})),
                         .title = Text(batch.batchNumber.value_or("N/A")),
                         .subtitle = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min},
                                            {Text("Start: " + recordTableDay(batch.startDate)),
                                             Text("Initial: " + std::to_string(batch.initialQuantity)),
                                             Text("Current: " + std::to_string(batch.currentQuantity)),
                                             recordRateText(context, batch.survivalRate(), kGoodSurvivalRate, "Survival: ")}),
                         .trailing = statusChip(context, batch),
                         .onTap = [] {}})});
}

class BirdBatchesTablePageState final : public platform::ConsumerState<BirdBatchesTablePage> {
 public:
  void initState() override { detach(loadBatches()); }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    // Each cell parses its record anew through this helper, which the columns capture by copy as
    // it holds no state.
    auto batch = [](const json& r) { return BirdBatch::fromJson(r); };
    // The table gets a pointer to records_.items, not a copy, so records_ has to stay in place
    // while the table uses it. The column and card callbacks hold context by reference in the same
    // way.
    Node table = pagedRecordTable(
        context,
        {.loading = loading_,
         .error = error_,
         .loadingMessage = "Loading batches...",
         .errorMessage = "Failed to load batches",
         .onRetry = [this] { detach(loadBatches()); },
         .records = &records_.items,
         .total = records_.total,
         .page = page_,
         .columns = {{.label = "Batch Number", .cell = [batch](const json& r) { return batch(r).batchNumber.value_or("N/A"); },
                      .width = 140},
                     {.label = "Start Date", .cell = [batch](const json& r) { return recordTableDay(batch(r).startDate); },
                      .width = 130},
                     {.label = "Bird Type", .cell = [batch](const json& r) { return batch(r).birdType.value_or("N/A"); }},
                     {.label = "Initial Qty",
                      .cell = [batch](const json& r) { return std::to_string(batch(r).initialQuantity); },
                      .numeric = true},
                     {.label = "Current Qty",
                      .cell = [batch](const json& r) { return std::to_string(batch(r).currentQuantity); },
                      .numeric = true},
                     {.label = "Survival %",
                      .view = [batch, &context](const json& r) {
                        return recordRateText(context, batch(r).survivalRate(), kGoodSurvivalRate);
                      },
                      .numeric = true},
                     {.label = "Status",
                      .width = 120,
                      .view = [batch, &context](const json& r) { return statusChip(context, batch(r)); }}},
         .card = [&context](const json& r) { return batchCard(context, r); },
         .empty = {.icon = "pets", .title = "No bird batches", .onAdd = [this] { open("/records/new"); }},
         .onPage = [this](int page) {
           // Set before the load starts, because loadBatches() takes the page from this field.
           page_ = page;
           detach(loadBatches());
         }});
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "Bird Batches",
              .actions = {IconButton({.onPressed = [this] { open("/bird-batches/analytics"); },
                                      .icon = "insights",
                                      .tooltip = "Bird batch analytics"}),
                          MenuButton({.items = {{.label = "All"}, {.label = "Active"}, {.label = "Completed"}},
                                      .onSelected = [this](int i) { filter(i); },
                                      .icon = "filter_list",
                                      .tooltip = "Filter by status"}),
                          IconButton({.onPressed = [this] { open("/records/new"); }, .icon = "add", .tooltip = "Add Record"})}}),
         .body = make<widgets::QuorvelPagePadding>(
             widgets::QuorvelPagePaddingProps{.child = std::move(table), .padding = EdgeInsets::all(0)})});
  }

 private:
  void filter(int entry) {
    // Same order as the menu's items, All, Active, Completed, since the menu reports only an
    // index: entry 1 is active. A new menu item needs its entry here and a wider range check
    // below.
    static constexpr BirdBatchStatusFilter kEntries[] = {BirdBatchStatusFilter::all, BirdBatchStatusFilter::active,
                                                         BirdBatchStatusFilter::completed};
    // Keeps an index outside the array from being read.
    if (entry < 0 || entry > 2) return;
    filter_ = kEntries[entry];
    // A filtered list can be shorter: page 5 of all batches may not exist among the active ones.
    page_ = 1;
    detach(loadBatches());
  }

  // rest starts with a slash and follows the farm's path: "/records/new" for farm 3 opens
  // "/farms/3/records/new". The push is detached, so nothing here waits for the opened page to
  // close.
  void open(const std::string& rest) {
    auto pushing = platform::Router::of(context()).pushAny("/farms/" + std::to_string(widget().farmId) + rest);
    detach(std::move(pushing));
  }

  Task<void> loadBatches() {
    // A filter chosen while a page loads starts another load: only the
    // answer of the latest one is shown.
    const int request = ++request_;
    // Clears the old error along with starting the loading view; the records of the previous load
    // stay in records_ until a new answer replaces them.
    setState([this] {
      loading_ = true;
      error_.reset();
    });
    // These two carry the outcome out of the try block, so that success and failure pass the same
    // check below before touching the state.
    std::optional<RecordPage> loaded;
    std::string failure;
    try {
      // Page and filter are read here, when the request is made; a later change to them goes with
      // its own load.
      auto fetching =
          ref().read(flockRecordsServiceProvider)->birdBatches(widget().farmId, page_, statusQueryValue(filter_));
      loaded = co_await fetching;
    } catch (...) {
      failure = describeException(std::current_exception());
    }
    // If load 4 is waiting when a filter starts load 5, request_ is 5 and the answer of 4 is
    // dropped, error or not. loading_ stays true, as load 5 is still to finish and will clear it.
    if (request != request_) co_return;
    // The loading flag and the result change in one step, so no build sees loading ended without
    // its records or its error.
    setState([&] {
      loading_ = false;
      if (loaded)
        records_ = std::move(*loaded);
      else
        error_ = failure;
    });
  }

  // Pages count from 1, here and in the filter's reset.
  int page_ = 1;
  RecordPage records_;
  // True from the start, so the empty list before the first answer is not presented as a farm
  // without batches.
  bool loading_ = true;
  std::optional<std::string> error_;
  BirdBatchStatusFilter filter_ = BirdBatchStatusFilter::all;
  // Number of the latest load; it only grows, so two loads of this page never share one.
  int request_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> BirdBatchesTablePage::createState() const {
  return std::make_unique<BirdBatchesTablePageState>();
}

}  // namespace hub::farmer
