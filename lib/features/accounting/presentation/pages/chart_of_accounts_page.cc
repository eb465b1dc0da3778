/*
 * Lists the ledger accounts as cards and offers no way to change them. The page keeps no data of
 * its own: build() watches the provider, and asyncValueView() picks between the loading message,
 * the error with its retry, and list().
 */
#include "features/accounting/presentation/pages/chart_of_accounts_page.h"

#include "features/accounting/presentation/providers/books_providers.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/empty_state_widget.h"

namespace hub::accounting {

using namespace engine;

namespace {

class ChartOfAccountsPageState final : public platform::ConsumerState<ChartOfAccountsPage> {
  Node list(const std::vector<LedgerAccount>& accounts) {
    // An empty answer is a successful load, so it gets its own message here and not the error
    // view.
    if (accounts.empty())
      return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "account_tree", .title = "No accounts yet", .message = "Chart of accounts will appear after setup"});
    std::vector<Node> cards;
    for (const auto& account : accounts)
      cards.push_back(make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
          .title = account.title(), .icon = "account_balance", .color = 0xFFFF7A00, .subtitle = account.accountType}));
    return ListView(std::move(cards), EdgeInsets::all(16));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // The retry goes through this->ref() because the parameter ref hides the method of that name,
    // and because the callback runs after build() has returned. Invalidating the watched provider
    // is what makes it load again.
    Node body = widgets::asyncValueView(
        ref.watch(ledgerAccountsProvider),
        {.loadingMessage = "Loading accounts…", .onRetry = [this] { this->ref().invalidate(ledgerAccountsProvider); }},
        [&](const std::vector<LedgerAccount>& accounts) { return list(accounts); });
    return Scaffold({.appBar = AppBar({.titleText = "Chart of accounts",
                                       .leading = widgets::appBarBackButton(context, "/accounting")}),
                     .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> ChartOfAccountsPage::createState() const {
  return std::make_unique<ChartOfAccountsPageState>();
}

}  // namespace hub::accounting
