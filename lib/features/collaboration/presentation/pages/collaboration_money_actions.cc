/*
 * Builds the three money tabs from the shown detail and runs the task behind each of their
 * buttons. The tab builders read the detail's lists into records and pass handlers that call back
 * into this object, so it must outlive the tabs. Most actions take one path: check that there is
 * something to act on, open a dialog whose callback calls the detail notifier, await the answer
 * and hand its message to say(). Calculating skips the dialog, and the manual percentages dialog
 * receives the notifier itself.
 */
#include "features/collaboration/presentation/pages/collaboration_money_actions.h"

#include "features/collaboration/presentation/widgets/collaboration_money_tabs.h"
#include "features/collaboration/presentation/widgets/collaboration_record_dialog.h"
#include "features/collaboration/presentation/widgets/contribution_dialog.h"
#include "features/collaboration/presentation/widgets/manual_distribution_dialog.h"
#include "features/collaboration/presentation/widgets/payout_dialog.h"
#include "features/collaboration/presentation/widgets/sale_dialog.h"

namespace hub::collaboration {

using namespace engine;

// Points into the notifier's current state and is null while that has no value. A later state may
// replace what it points to, so the actions use it only before their first co_await.
const Collaboration* CollaborationMoneyActions::collaboration() {
  const auto& state = detail_().state();
  return state.hasValue() ? &state.value()->collaboration : nullptr;
}

// The fallback lets the sale, expense and edit dialogs open even while no detail is loaded, as
// they do not check for one.
std::string CollaborationMoneyActions::currency() {
  const Collaboration* c = collaboration();
  return c ? c->currency : "MWK";
}

// After an answer: the page may have gone meanwhile, and then says nothing.
void CollaborationMoneyActions::say(const std::optional<std::string>& message) {
  // The context is asked for here, after the caller's wait, so the mounted check describes the
  // page as it is now. A missing or empty message shows nothing.
  BuildContext& context = context_();
  if (context.mounted() && message && !message->empty()) showFloatingMessage(context, {.text = *message});
}

// The records are read anew on each call. The currency is that of the detail being shown, while
// the handlers ask the notifier again when pressed.
Node CollaborationMoneyActions::contribTab(const CollaborationDetail& shown) {
  return make<ContribTab>(
      ContribTabProps{.currency = shown.collaboration.currency,
                      .contributions = readContributions(shown.lists.contributions),
                      .add = [this] { return addContribution(); },
                      .edit = [this](ContributionRecord r) { return editContribution(std::move(r)); },
                      .remove = [this](ContributionRecord r) { return deleteContribution(std::move(r)); }});
}

// Sales and expenses share this tab, but only sales get edit and remove handlers; expenses can
// just be added.
Node CollaborationMoneyActions::salesTab(const CollaborationDetail& shown) {
  return make<SalesTab>(SalesTabProps{.currency = shown.collaboration.currency,
                                      .sales = readSales(shown.lists.sales),
                                      .expenses = readExpenses(shown.lists.expenses),
                                      .addSale = [this] { return addSale(); },
                                      .addExpense = [this] { return addExpense(); },
                                      .edit = [this](SaleRecord r) { return editSale(std::move(r)); },
                                      .remove = [this](SaleRecord r) { return deleteSale(std::move(r)); }});
}

// The owner flag is passed on as given, and both handlers are set whatever its value; nothing here
// holds them back for other members.
Node CollaborationMoneyActions::profitTab(const CollaborationDetail& shown, bool owner) {
  return make<ProfitTab>(ProfitTabProps{.currency = shown.collaboration.currency,
                                        .preview = readProfitPreview(shown.lists.profitPreview),
                                        .payouts = readPayouts(shown.lists.payouts),
                                        .owner = owner,
                                        .calculate = [this] { return calculate(); },
                                        .recordPayout = [this] { return recordPayout(); }});
}

Task<void> CollaborationMoneyActions::addContribution() {
  const Collaboration* c = collaboration();
  // Without a loaded collaboration, or without a contributor to start from, the press ends
  // silently; recordPayout() explains the second case to the user instead.
  if (!c) co_return;
  auto choices = contributorChoices(*c);
  // Picked from the choices and the user's id while the list is still whole; it is moved into the
  // dialog below.
  const auto start = defaultChoice(choices, detail_().userId());
  if (!start) co_return;
  // The save callback keeps this pointer rather than going through detail_ again, so the notifier
  // has to stay alive while the dialog is open.
  auto* detail = &detail_();
  auto asking = showContributionDialog(
      context_(), {.currency = c->currency,
                   .contributors = std::move(choices),
                   .contributor = *start,
                   .save = [detail](ContributionEntry e) { return detail->addContribution(std::move(e)); }});
  say(co_await asking);
}

// Hands the dialog the record instead of a list of contributors, so an edit offers no choices from
// here.
Task<void> CollaborationMoneyActions::editContribution(ContributionRecord record) {
  if (!record.id) co_return;
  auto* detail = &detail_();
  // Copied out first because the record is moved into the dialog options, while the save callback
  // still needs the id.
  const std::int64_t id = *record.id;
  auto asking = showContributionDialog(
      context_(), {.currency = currency(), .record = std::move(record), .save = [detail, id](ContributionEntry e) {
                     return detail->editContribution(id, std::move(e));
                   }});
  say(co_await asking);
}

// The deletion itself is the callback given to the confirmation; this method only waits for the
// resulting message.
Task<void> CollaborationMoneyActions::deleteContribution(ContributionRecord record) {
  if (!record.id) co_return;
  auto* detail = &detail_();
  const std::int64_t id = *record.id;
  auto asking =
      confirmRecordDelete(context_(), "Delete contribution?", [detail, id] { return detail->deleteContribution(id); });
  say(co_await asking);
}

// Needs no collaboration check, as a sale names no member and currency() has a fallback.
Task<void> CollaborationMoneyActions::addSale() {
  auto* detail = &detail_();
  auto asking = showSaleDialog(
      context_(), {.currency = currency(), .save = [detail](SaleEntry e) { return detail->recordSale(std::move(e)); }});
  say(co_await asking);
}

Task<void> CollaborationMoneyActions::editSale(SaleRecord record) {
  if (!record.id) co_return;
  auto* detail = &detail_();
  // Taken before the record is moved away, as in editContribution().
  const std::int64_t id = *record.id;
  auto asking = showSaleDialog(context_(),
                               {.currency = currency(), .record = std::move(record), .save = [detail, id](SaleEntry e) {
                                  return detail->editSale(id, std::move(e));
                                }});
  say(co_await asking);
}

// Only the id travels into the callback; the rest of the record is not needed for deleting.
Task<void> CollaborationMoneyActions::deleteSale(SaleRecord record) {
  if (!record.id) co_return;
  auto* detail = &detail_();
  const std::int64_t id = *record.id;
  auto asking = confirmRecordDelete(context_(), "Delete sale?", [detail, id] { return detail->deleteSale(id); });
  say(co_await asking);
}

// Works like addSale(), with the expense dialog and recordExpense() in place of the sale ones.
Task<void> CollaborationMoneyActions::addExpense() {
  auto* detail = &detail_();
  auto asking = showExpenseDialog(context_(), {.currency = currency(), .save = [detail](ExpenseEntry e) {
                                                 return detail->recordExpense(std::move(e));
                                               }});
  say(co_await asking);
}

// Asks nothing first. Only the outcome's message is used, so success and failure reach the user
// the same way, and an outcome without a message stays silent.
Task<void> CollaborationMoneyActions::calculate() {
  auto calculating = detail_().calculateProfit();
  const RecordOutcome outcome = co_await calculating;
  say(outcome.message);
}

Task<void> CollaborationMoneyActions::recordPayout() {
  const Collaboration* c = collaboration();
  if (!c) co_return;
  auto choices = payoutChoices(*c);
  const auto start = defaultChoice(choices, detail_().userId());
  // An empty start means there is nobody to pay, so the user is told why no dialog appears.
  if (!start) {
    say("No accepted members to record payout for");
    co_return;
  }
  auto* detail = &detail_();
  auto asking = showPayoutDialog(
      context_(),
      {.currency = c->currency, .members = std::move(choices), .member = *start, .save = [detail](PayoutEntry e) {
         return detail->recordPayout(std::move(e));
       }});
  say(co_await asking);
}

// There is no save callback here: the dialog gets the notifier and the collaboration, and only its
// closing message comes back.
Task<void> CollaborationMoneyActions::setManualPercentages() {
  const Collaboration* c = collaboration();
  if (!c) co_return;
  auto asking = showManualDistributionDialog(context_(), detail_(), *c);
  say(co_await asking);
}

}  // namespace hub::collaboration
