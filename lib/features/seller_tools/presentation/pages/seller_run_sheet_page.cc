/*
 * Shows the pickups and deliveries of one day and lets the seller change the day, copy the stops
 * as text or save them as a PDF. The chosen day is the page's own state; the stops come from a
 * provider keyed by that day, so choosing another day makes build() watch another provider. Retry
 * and picking the same day again instead invalidate the current one. Copying uses the stops
 * already loaded, while the PDF is requested from the marketplace service.
 */
#include "features/seller_tools/presentation/pages/seller_run_sheet_page.h"

#include <algorithm>

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/export_saved_notice.h"
#include "core/utils/file_save_utils.h"
#include "engine/ui/clipboard.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "features/marketplace/data/marketplace_seller_service.h"
#include "features/seller_tools/data/run_sheet_stop.h"
#include "features/seller_tools/presentation/providers/run_sheet_provider.h"
#include "platform/intl/date_format.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/section_header.h"

namespace hub::seller_tools {

using namespace engine;

namespace {

using Stops = std::vector<RunSheetStop>;

// The picker offers this much either side of the current moment.
constexpr std::int64_t kPickableSeconds = 2'592'000;

// Drops the time of day, so that the picker's limits and its starting value are compared as plain
// dates.
CalendarDate calendarDay(const platform::DateTime& t) { return {t.year(), t.month(), t.day()}; }

class SellerRunSheetPageState final : public platform::ConsumerState<SellerRunSheetPage> {
  // Starts as the current moment, time included, and after a pick is built from year, month and
  // day alone. Code that needs the day as a key goes through runSheetDay().
  platform::DateTime day_ = platform::DateTime::now();

  // The day's sheet: the page watches the day shown, so the answer of a day
  // picked before never reaches it.
  auto sheetProvider() const { return runSheetProvider(runSheetDay(day_)); }

  std::string dateLabel() const { return platform::formatDate(day_, "yMMMEd"); }

  std::shared_ptr<marketplace::MarketplaceSellerService> service() {
    return ref().read(marketplace::marketplaceSellerServiceProvider);
  }

  // Discards the current day's sheet so that it is fetched anew; the watch in build() then brings
  // the new state to the page.
  void load() { ref().container().invalidate(sheetProvider()); }

  // Asks for a date and either switches to it or, for the day already shown, reloads. Closing the
  // picker without a choice leaves the page as it is.
  Task<void> pickDay() {
    const auto now = platform::DateTime::now();
    const CalendarDate first = calendarDay(now.addSeconds(-kPickableSeconds));
    const CalendarDate last = calendarDay(now.addSeconds(kPickableSeconds));
    // The limits follow the present moment while the day shown does not, so the day can fall
    // outside them. A day picked at the 30-day limit lies one day before the first date if the
    // page is still open a day later; clamping then starts the picker at the first date.
    auto picking = showDatePicker(
        context(), {.initial = std::clamp(calendarDay(day_), first, last), .first = first, .last = last});
    auto picked = co_await picking;
    if (!picked) co_return;
    const auto day = platform::DateTime::local(picked->year, picked->month, picked->day);
    // The day shown, picked again, is asked again.
    if (runSheetDay(day) == runSheetDay(day_)) {
      load();
      co_return;
    }
    // No load() is needed here: the rebuild watches the provider of the new day, and that provides
    // its own sheet.
    setState([&] { day_ = day; });
  }

  // The stops of the day shown once they have loaded.
  void copyStops() {
    // Read once rather than watched, since this runs from a tap and not from a build.
    const auto sheet = ref().read(sheetProvider());
    // The copy button is present in each state of the page, so the sheet may be loading, failed or
    // empty; all three get the same message. The order matters: the value is dereferenced only
    // after hasValue() has held.
    if (sheet.isLoading() || !sheet.hasValue() || sheet.value()->empty()) {
      showFloatingMessage(context(), {.text = "Nothing to copy for this date"});
      return;
    }
    clipboard::setText(runSheetCopyText(dateLabel(), *sheet.value()));
    showFloatingMessage(context(), {.text = "Run sheet copied"});
  }

  Task<void> downloadPdf() {
    // The name is fixed before the first await, and the request below also takes its day before
    // waiting. Changing the day during the download therefore cannot give one day's file the name
    // of another.
    const std::string fileName = runSheetPdfFileName(day_);
    // A set failure marks that one of the two steps, download or save, threw. The message is then
    // shown after the try block and the saved notice is skipped.
    std::optional<std::string> path, failure;
    try {
      auto downloading = service()->downloadRunSheetPdf(runSheetDay(day_));
      auto bytes = co_await downloading;
      auto saving = saveBytesToFile(std::move(bytes), fileName);
      path = co_await saving;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      showFloatingMessage(context(), {.text = "PDF export failed: " + *failure});
      co_return;
    }
    notifyExportSaved(context(), fileName, *path);
  }

  Node stopCard(const RunSheetStop& stop) {
    TextStyle bold = theme::themeOf(context()).textTheme.bodyMedium;
    bold.fontWeight = 700;
    Callback open;
    // A stop without an order id keeps an empty callback. Otherwise the id is copied into the
    // handler, so a tap does not depend on the stop, which a reload may have replaced.
    if (stop.orderId)
      open = [this, id = *stop.orderId] {
        detach(platform::Router::of(context()).pushAny(marketplace::paths::orderRoute(id)));
      };
    return make<widgets::CommerceRecordCard>(
        widgets::CommerceRecordCardProps{.title = stop.orderNumber,
                                         .icon = stop.delivery ? "delivery_dining" : "storefront",
                                         .color = stop.delivery ? 0xFF7B1FA2 : 0xFF2E7D32,
                                         .subtitle = stop.kindText() + " · " + stop.address + "\n" + stop.slotStart,
                                         .onTap = open,
                                         .trailing = Text(stop.totalText(), {.style = bold})});
  }

  Node sheet(const Stops& stops) {
    // An empty day is a normal answer, not an error, so it offers the date picker as the next step
    // rather than a retry.
    if (stops.empty())
      return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "local_shipping",
          .title = "Nothing scheduled",
          .message = "No pickups or deliveries for " + dateLabel(),
          .action = OutlinedButton(
              {.onPressed = [this] { detach(pickDay()); }, .label = "Pick another date", .icon = "calendar_today"})});
    std::vector<Node> rows = {
        make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
            .title = dateLabel(), .child = Text(ordersToFulfillText(stops.size())), .icon = "route"}),
        SizedBox(std::nullopt, 16),
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Stops", .icon = "place"})};
    for (const auto& stop : stops) rows.push_back(stopCard(stop));
    return ListView(std::move(rows), EdgeInsets::all(16));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // The provider is worked out again on each build from the day then set, which is how a new day
    // takes effect.
    const auto shown = ref.watch(sheetProvider());
    return Scaffold({.appBar = AppBar({.titleText = "Today's run sheet",
                                       .leading = widgets::appBarBackButton(context, "/marketplace/seller"),
                                       .actions = {IconButton({.onPressed = [this] { copyStops(); },
                                                               .icon = "content_copy",
                                                               .tooltip = "Copy stops"}),
                                                   IconButton({.action = [this] { return downloadPdf(); },
                                                               .icon = "picture_as_pdf",
                                                               .tooltip = "Download PDF"}),
                                                   IconButton({.onPressed = [this] { detach(pickDay()); },
                                                               .icon = "calendar_today",
                                                               .tooltip = "Change date"})}}),
                     .body = widgets::asyncValueView(
                         shown,
                         {.loadingMessage = "Loading run sheet…",
                          .onRetry = [this] { load(); },
                          .errorText = [](std::exception_ptr) { return std::string("Failed to load run sheet"); }},
                         [&](const Stops& stops) { return sheet(stops); })});
  }
};

}  // namespace

std::unique_ptr<StateBase> SellerRunSheetPage::createState() const {
  return std::make_unique<SellerRunSheetPageState>();
}

}  // namespace hub::seller_tools
