/*
 * Shows the accounting audit log as a scrolling list of cards. The page state keeps no data of its
 * own: build watches auditLogProvider and hands its value to asyncValueView, together with the
 * loading text, the retry action and the builder for the loaded entries.
 */
#include <string>
#include <vector>

#include "features/accounting/presentation/pages/books_admin_pages.h"
#include "features/accounting/presentation/providers/books_admin_providers.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/empty_state_widget.h"

namespace hub::accounting {

using namespace engine;

namespace {

class AccountingAuditLogPageState final : public platform::ConsumerState<AccountingAuditLogPage> {
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // Retry invalidates the same provider that build watches. It goes through this->ref() because
    // the build parameter ref hides the member of that name, and the lambda captures only this.
    Node body = widgets::asyncValueView(
        ref.watch(auditLogProvider),
        {.loadingMessage = "Loading audit log…", .onRetry = [this] { this->ref().invalidate(auditLogProvider); }},
        [](const std::vector<AuditEntry>& entries) {
          if (entries.empty())
            return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
                .icon = "history", .title = "No audit entries", .message = "Accounting actions will be logged here"});
          std::vector<Node> cards;
          // Cards follow the order of the entries; no sorting happens here.
          for (const auto& e : entries)
            cards.push_back(make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
                .title = e.title(), .icon = "history", .color = 0xFFFF7A00, .subtitle = e.subtitle()}));
          return ListView(std::move(cards), EdgeInsets::all(16));
        });
    return Scaffold(
        {.appBar = AppBar({.titleText = "Audit log", .leading = widgets::appBarBackButton(context, "/accounting")}),
         .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> AccountingAuditLogPage::createState() const {
  return std::make_unique<AccountingAuditLogPageState>();
}

}  // namespace hub::accounting
