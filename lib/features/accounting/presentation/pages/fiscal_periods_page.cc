/*
 * Shows each fiscal year as a card that opens to its periods, or an offer to create the current
 * year when the answer is empty. The years come from a watched provider, and the page itself keeps
 * only which cards are open, by position in that answer. create() asks the service for the year
 * and then invalidates the provider, so the new year appears through the same path as the first
 * load.
 */
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/network/format_api_error.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "features/accounting/data/accounting_service.h"
#include "features/accounting/presentation/pages/books_admin_pages.h"
#include "features/accounting/presentation/providers/books_admin_providers.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_status_badge.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::accounting {

using namespace engine;

namespace {

constexpr Color kYearOrange = 0xFFFF7A00;

class FiscalPeriodsPageState final : public platform::ConsumerState<FiscalPeriodsPage> {
  // Years by position in the answer; a reload closes them all.
  std::set<std::size_t> expanded_;

  // Runs from the button of the empty view. The year list is never edited here; a success only
  // makes the provider read it again.
  Task<void> create(int year) {
    std::optional<std::string> failure;
    try {
      auto creating = ref().read(accountingServiceProvider)->ensureFiscalYear(year);
      co_await creating;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    // Positions mean something only for the answer they were taken from. If 0 stayed open and a
    // new answer put another year first, that year would show as opened.
    setState([this] { expanded_.clear(); });
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      // Without a created year there is nothing new to read, so a failure leaves the provider
      // alone.
      co_return;
    }
    ref().invalidate(fiscalYearsProvider);
  }

  void toggle(std::size_t index) {
    setState([&] {
      // erase() returns how many elements it removed, which makes it both the test and the closing
      // step. With {0, 2} open, toggling 2 removes it and leaves {0}; toggling 2 again removes
      // nothing, so it is inserted.
      if (!expanded_.erase(index)) expanded_.insert(index);
    });
  }

  Node empty() {
    // Read once per build and used for both the label and the action, so the button creates the
    // very year it names, even if the calendar year turns while it is on screen.
    const int year = platform::DateTime::now().year();
    return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
        .icon = "calendar_today",
        .title = "No fiscal year",
        .message = "Create a fiscal year to close periods",
        .action = FilledButton({.action = [this, year] { return create(year); },
                                .label = "Create " + std::to_string(year) + " fiscal year",
                                .icon = "add"})});
  }

  // index must be the year's position in the list being drawn, since it is the key into expanded_.
  // The tap handler captures it by value because it runs after the loop in build() has moved on.
  Node yearCard(BuildContext& context, const FiscalYear& year, std::size_t index) {
    const auto& t = theme::themeOf(context);
    const bool open = expanded_.count(index) > 0;
    std::vector<Node> rows = {
        ListTile({.leading = Box({.width = 40,
                                  .height = 40,
                                  .alignment = Alignment::center(),
                                  .color = theme::AppTheme::accentTint(t, kYearOrange),
                                  .radius = BorderRadius::all(8)},
                                 Icon("calendar_today", {.size = 20, .color = kYearOrange})),
                  .title = Text(year.name, {.style = t.textTheme.titleMedium}),
                  .subtitle = Text(year.range()),
                  .trailing = Icon(open ? "expand_less" : "expand_more", {.color = t.colorScheme.onSurfaceVariant}),
                  .onTap = [this, index] { toggle(index); }})};
    // The periods follow the heading in the same column, so an open card simply grows; a closed
    // one has the heading as its only row.
    if (open) {
      for (const auto& period : year.periods) {
        rows.push_back(ListTile({.title = Text(period.name),
                                 .trailing = make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{
                                     period.status, widgets::CommerceStatusBadge::colorFor(period.status)}),
                                 .dense = true}));
      }
    }
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(rows)),
        .padding = EdgeInsets::symmetric(0, 4),
        .margin = EdgeInsets::ltrb(0, 0, 0, 12)});
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    Node body = widgets::asyncValueView(
        ref.watch(fiscalYearsProvider),
        {.loadingMessage = "Loading fiscal years…", .onRetry = [this] { this->ref().invalidate(fiscalYearsProvider); }},
        [&](const std::vector<FiscalYear>& years) {
          if (years.empty()) return empty();
          std::vector<Node> cards;
          // A counted loop, because the position is needed along with the year.
          for (std::size_t i = 0; i < years.size(); ++i) cards.push_back(yearCard(context, years[i], i));
          return ListView(std::move(cards), EdgeInsets::all(16));
        });
    return Scaffold({.appBar = AppBar(
                         {.titleText = "Fiscal periods", .leading = widgets::appBarBackButton(context, "/accounting")}),
                     .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> FiscalPeriodsPage::createState() const { return std::make_unique<FiscalPeriodsPageState>(); }

}  // namespace hub::accounting
