/*
 * Takes two account ids and an amount as typed text and posts them as one balanced entry. The
 * input lives in three text controllers and is read only when the button runs post(), which first
 * turns it into a posting or a message. Only a posting reaches the service; success returns to the
 * accounting page, while a message or a failure leaves the fields as they are. A second button
 * opens the bulk import for journals.
 */
#include "features/accounting/presentation/pages/opening_balance_page.h"

#include <optional>
#include <string>

#include "core/network/format_api_error.h"
#include "engine/ui/text_editing_controller.h"
#include "features/accounting/data/accounting_service.h"
#include "features/accounting/data/book_postings.h"
#include "features/accounting/domain/journal_import.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/section_header.h"

namespace hub::accounting {

using namespace engine;

namespace {

class OpeningBalancePageState final : public platform::ConsumerState<OpeningBalancePage> {
  // The entry is dated the day the page was opened, also when posted later.
  const platform::DateTime entryDate_ = platform::DateTime::now();
  // Nothing on the page depends on these texts while they change, so typing needs no setState.
  TextEditingController debitAccount_;
  TextEditingController creditAccount_;
  TextEditingController amount_;

  Task<void> post() {
    // The ids and the amount are handed over as raw text, and the check happens inside of(). It
    // gives either the posting or the message to show, in which case the service is not called.
    auto lines = OpeningBalancePosting::of({debitAccount_.text(), creditAccount_.text(), amount_.text()});
    if (auto* message = std::get_if<std::string>(&lines)) {
      showFloatingMessage(context(), {.text = *message});
      co_return;
    }
    // Set only in the catch block; its presence afterwards decides between staying on the page and
    // leaving it.
    std::optional<std::string> failure;
    try {
      // The posting remains in `lines` for the whole call, because the coroutine keeps its locals
      // while it waits.
      auto posting = std::get<OpeningBalancePosting>(lines).post(ref().read(accountingServiceProvider), entryDate_);
      co_await posting;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    showFloatingMessage(context(), {.text = "Opening balance posted"});
    platform::Router::of(context()).popOrGo("/accounting");
  }

  // The keyboard type only suggests what to type and checks nothing. A wrong id or amount comes to
  // light in post() and is shown as a floating message, not under the field.
  Node field(TextEditingController& controller, const char* label, KeyboardType keyboard) {
    return TextField({.controller = &controller, .label = label, .keyboard = keyboard});
  }

  // No provider is watched, so the form appears at once without a loading state. The post button
  // receives the task itself as its action, while the way to the bulk import is detached, as
  // nothing here waits for that page to close.
  Node build(BuildContext& context, platform::WidgetRef&) override {
    std::vector<Node> children = {
        make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
            .title = "Opening balance",
            .child = Text("Post a balanced entry: debit one account and credit another for the same amount.",
                          {.style = {.fontSize = 13}}),
            .icon = "balance"}),
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Entry details", .icon = "note"}),
        Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
               {field(debitAccount_, "Debit account ID", KeyboardType::Number),
                field(creditAccount_, "Credit account ID", KeyboardType::Number),
                field(amount_, "Amount (MWK)", KeyboardType::Decimal)}),
        SizedBox(std::nullopt, 16),
        FilledButton(
            {.action = [this] { return post(); }, .label = "Post opening balance", .icon = "check", .fullWidth = true}),
        SizedBox(std::nullopt, 8),
        OutlinedButton(
            {.onPressed = [this] { detach(platform::Router::of(this->context()).pushAny("/accounting/journal/bulk")); },
             .label = "Bulk journal import",
             .icon = "upload"}),
    };
    return Scaffold({.appBar = AppBar({.titleText = "Opening balances",
                                       .leading = widgets::appBarBackButton(context, "/accounting")}),
                     .body = ListView(std::move(children), EdgeInsets::all(16))});
  }
};

}  // namespace

std::unique_ptr<StateBase> OpeningBalancePage::createState() const {
  return std::make_unique<OpeningBalancePageState>();
}

}  // namespace hub::accounting
