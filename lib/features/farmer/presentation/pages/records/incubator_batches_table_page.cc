/*
 * Shows a farm's incubator batches page by page, as table columns or cards, with their egg counts,
 * hatch rate and status. The page state keeps the rows as JSON, and the cells and cards convert
 * them to IncubatorBatch when drawn. The first build, a retry and a page change all rely on the
 * same load, which reads the current page number and stores either records or an error. Numbered
 * requests make sure that only the latest load changes what is shown.
 */
#include "features/farmer/presentation/pages/records/incubator_batches_table_page.h"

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

// Builds the card form of a row. It leaves out figures that are not known yet, while the table
// fills the same places with 0.
Node batchCard(BuildContext& context, const json& row) {
  const auto& s = theme::themeOf(context).colorScheme;
  const IncubatorBatch b = IncubatorBatch::fromJson(row);
  std::vector<Node> lines = {Text("Set: " + recordTableDay(b.setDate)), Text("Eggs: " + std::to_string(b.numberOfEggs))};
  // A batch with no hatch count gets no line, but a recorded count of 0 does show as "Hatched: 0".
  // The table column prints 0 in both cases.
  if (b.eggsHatched) lines.push_back(Text("Hatched: " + std::to_string(*b.eggsHatched)));
  // A missing rate becomes 0 and is then skipped by the test below, so a recorded rate of 0 is
  // left off the card as well.
  const double rate = b.hatchRate.value_or(0);
  if (rate > 0) lines.push_back(recordRateText(context, rate, kGoodHatchRate, "Hatch Rate: "));
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = ListTile({.leading = Box({.width = 40, .height = 40, .alignment = Alignment::center(),
                                         .color = s.primaryContainer, .shape = BoxShape::Circle},
                                        Icon("egg", {.color = s.onPrimaryContainer})),
                         .title = Text(b.batchId.value_or("N/A")),
                         .subtitle = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min},
                                            std::move(lines)),
                         .trailing = Icon("chevron_right")})});
}

class IncubatorBatchesTablePageState final : public platform::ConsumerState<IncubatorBatchesTablePage> {
 public:
  void initState() override { detach(loadBatches()); }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    // Each cell converts its own row through this helper. It captures nothing and is copied into
    // the column closures, so they do not depend on a local of build.
    auto batch = [](const json& r) { return IncubatorBatch::fromJson(r); };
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
         .columns = {{.label = "Batch ID", .cell = [batch](const json& r) { return batch(r).batchId.value_or("N/A"); },
                      .width = 130},
                     {.label = "Set Date", .cell = [batch](const json& r) { return recordTableDay(batch(r).setDate); },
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
                      .view = [batch, &context](const json& r) {
                        // The column has no empty form, so a batch without a hatch rate is drawn
                        // as a rate of 0 against kGoodHatchRate.
                        return recordRateText(context, batch(r).hatchRate.value_or(0), kGoodHatchRate);
                      },
                      .numeric = true},
                     {.label = "Status", .cell = [batch](const json& r) { return batch(r).statusLabel(); }, .width = 120}},
         .card = [&context](const json& r) { return batchCard(context, r); },
         .empty = {.icon = "egg", .title = "No incubator batches", .onAdd = [this] { open("/records/new"); }},
         .onPage = [this](int page) {
           // The new number has to be stored first, because loadBatches takes the page from page_
           // and not from an argument.
           page_ = page;
           detach(loadBatches());
         }});
    return Scaffold(
        {.appBar = AppBar({.titleText = "Incubator Batches",
                           .actions = {IconButton({.onPressed = [this] { open("/incubator-batches/analytics"); },
                                                   .icon = "insights",
                                                   .tooltip = "Incubator analytics"}),
                                       IconButton({.onPressed = [this] { open("/records/new"); },
                                                   .icon = "add",
                                                   .tooltip = "Add Record"})}}),
         .body = make<widgets::QuorvelPagePadding>(
             widgets::QuorvelPagePaddingProps{.child = std::move(table), .padding = EdgeInsets::all(0)})});
  }

 private:
  // Expects a path that starts with a slash, since it is joined straight to the farm id: for farm
  // 7, "/incubator-batches/analytics" gives "/farms/7/incubator-batches/analytics".
  void open(const std::string& rest) {
    auto pushing = platform::Router::of(context()).pushAny("/farms/" + std::to_string(widget().farmId) + rest);
    detach(std::move(pushing));
  }

  // Quick page changes can leave several loads running at once. If load 2 answers after load 3 has
  // started, its number no longer equals request_, and it ends without touching the state.
  Task<void> loadBatches() {
    const int request = ++request_;
    setState([this] {
      loading_ = true;
      error_.reset();
    });
    // Holds the page only on success. An empty optional after the try therefore means failure, and
    // the last step chooses between records and error by it.
    std::optional<RecordPage> loaded;
    std::string failure;
    try {
      auto fetching = ref().read(flockRecordsServiceProvider)->incubatorBatches(widget().farmId, page_);
      loaded = co_await fetching;
    } catch (...) {
      failure = describeException(std::current_exception());
    }
    // Returns with loading_ still true, which is right for the newer load; that one clears the
    // flag when it finishes.
    if (request != request_) co_return;
    setState([&] {
      loading_ = false;
      // Records are replaced only by a successful answer. The loading flag changes in the same
      // setState, so no build sees a finished load without its result.
      if (loaded)
        records_ = std::move(*loaded);
      else
        error_ = failure;
    });
  }

  // Counted from 1. It is sent to the service and also given to the table as the current page, so
  // both must use the same numbering.
  int page_ = 1;
  RecordPage records_;
  bool loading_ = true;
  // Set by a failed load and cleared at the start of the next one, so an old message does not
  // remain during a retry.
  std::optional<std::string> error_;
  // Raised by loadBatches alone; other code must not reset it, or an old load could match a new
  // number.
  int request_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> IncubatorBatchesTablePage::createState() const {
  return std::make_unique<IncubatorBatchesTablePageState>();
}

}  // namespace hub::farmer
