/*
 * Builds a form for one journal entry and sends it to the accounting service. The state holds the
 * date, the memo, the post flag and a list of line drafts, while totals and error texts are worked
 * out again from the text fields in each build. Changing an amount therefore only has to trigger a
 * rebuild, and the totals card and the save button follow. Saving turns the drafts into a posting
 * first and calls the service only if that succeeds. Success leads back to the journal list, and a
 * failure leaves the form open with its input.
 */
#include "features/accounting/presentation/pages/journal_entry_editor_page.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/network/format_api_error.h"
#include "core/theme/app_theme.h"
#include "core/utils/text.h"
#include "features/accounting/data/accounting_service.h"
#include "features/accounting/data/book_postings.h"
#include "features/accounting/presentation/providers/books_providers.h"
#include "platform/intl/date_format.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/commerce_metric_row.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"

namespace hub::accounting {

using namespace engine;

namespace {

constexpr Color kBalancedGreen = 0xFF43A047;
constexpr Color kUnbalancedOrange = 0xFFFF7A00;

// Keeps the day and drops the time, since the date picker works on calendar days.
CalendarDate calendarDateOf(const platform::DateTime& t) { return {t.year(), t.month(), t.day()}; }

class JournalEntryEditorPageState final : public platform::ConsumerState<JournalEntryEditorPage> {
  platform::DateTime entryDate_ = platform::DateTime::now();
  TextEditingController memo_;
  // Each draft sits behind its own pointer, so its address stays the same while the vector grows
  // or shrinks. Text fields and callbacks hold raw pointers to the drafts and rely on this.
  std::vector<std::unique_ptr<JournalLineDraft>> lines_;
  // A removed line's fields outlive the frame that still shows them.
  std::vector<std::unique_ptr<JournalLineDraft>> retired_;
  // Passed to the service with the entry, and also decides the label of the save button.
  bool post_ = true;

  // Starts with two empty lines, the same minimum that removeLine keeps, because a double entry
  // needs at least one debit and one credit.
  void initState() override {
    lines_.push_back(std::make_unique<JournalLineDraft>());
    lines_.push_back(std::make_unique<JournalLineDraft>());
  }

  // Copies the current text of each line in display order. The totals and the save both start from
  // this copy, so they read the fields in the same way.
  std::vector<JournalLineValues> values() const {
    std::vector<JournalLineValues> out;
    for (const auto& line : lines_) out.push_back(line->values());
    return out;
  }

  Task<void> pickDate() {
    const auto now = platform::DateTime::now();
    // The range runs from the start of 2020 to 365 days after the moment of the tap: opened on 10
    // March 2024, the picker ends at 10 March 2025.
    auto picking = showDatePicker(
        context(),
        {.initial = calendarDateOf(entryDate_), .first = {2020, 1, 1}, .last = calendarDateOf(now.addDays(365))});
    auto picked = co_await picking;
    // A picker closed without a choice gives no value, and the entry keeps its date.
    if (!picked) co_return;
    // A picked day is stored as local midnight, whereas an untouched date still carries the time
    // at which the page was opened.
    setState([&] { entryDate_ = platform::DateTime::local(picked->year, picked->month, picked->day); });
  }

  Task<void> save() {
    // The result is either a posting or a message for the user. With a message nothing has been
    // sent, and the form stays as it was.
    auto lines = JournalEntryPosting::of(values());
    if (auto* message = std::get_if<std::string>(&lines)) {
      showFloatingMessage(context(), {.text = *message});
      co_return;
    }
    const std::string memo = trim(memo_.text());
    // Carries the error text out of the catch block, so that the code below can show it and return
    // before it reaches the success message.
    std::optional<std::string> failure;
    try {
      // A memo of blanks counts as none: "  " is trimmed to an empty string and goes out as
      // nullopt. The posting stays inside `lines`, a local of the coroutine, and so lives until
      // the awaited call has ended.
      auto creating = std::get<JournalEntryPosting>(lines).create(
          ref().read(accountingServiceProvider), entryDate_,
          memo.empty() ? std::nullopt : std::optional<std::string>(memo), post_);
      co_await creating;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    showFloatingMessage(context(), {.text = "Journal entry saved"});
    // Reached only after the service has accepted the entry, since leaving the page discards the
    // drafts.
    platform::Router::of(context()).popOrGo("/accounting/journal");
  }

  // The callback changes no state of its own, as the controller already holds the new text. Its
  // empty setState asks for a rebuild, which refreshes the error text here, the totals and the
  // save button; without it they would still show the figures from before the keystroke.
  Node amountField(TextEditingController& controller, const char* label) {
    return TextField({.controller = &controller,
                      .label = label,
                      .errorText = journalAmountError(controller.text()),
                      .keyboard = KeyboardType::Decimal,
                      .onChanged = [this](const std::string&) { setState([] {}); }});
  }

  Node lineCard(size_t index, const std::vector<LedgerAccount>& accounts) {
    JournalLineDraft& line = *lines_[index];
    std::vector<std::pair<std::int64_t, std::string>> choices;
    // A draft stores nothing but the account's id, so an account without one cannot be offered.
    for (const auto& account : accounts)
      if (account.id) choices.emplace_back(*account.id, account.choiceLabel());
    std::vector<Node> heading = {Expanded(Text("Line " + std::to_string(index + 1), {.style = {.fontWeight = 700}}))};
    // The delete button appears from the third line on, in step with the minimum in removeLine.
    if (lines_.size() > 2)
      heading.push_back(IconButton({.onPressed = [this, target = &line] { removeLine(target); },
                                    .icon = "delete_outline",
                                    .tooltip = "Remove line"}));
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column(
            {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
            {Row({.crossAxis = CrossAxisAlignment::Center}, std::move(heading)),
             DropdownOf<std::int64_t>(
                 {.items = std::move(choices),
                  .value = line.account,
                  .onChanged = [this, target = &line](std::int64_t id) { setState([&] { target->account = id; }); },
                  .label = "Account *"}),
             Row({.spacing = 12},
                 {Expanded(amountField(line.debit, "Debit")), Expanded(amountField(line.credit, "Credit"))}),
             TextField({.controller = &line.description, .label = "Line description"})}),
        .padding = EdgeInsets::all(12),
        .margin = EdgeInsets::ltrb(0, 0, 0, 8)});
  }

  // Looks the draft up by address. The count and the target are both checked here as well as in
  // the card, so a call with two lines left, or for a line no longer in the list, removes nothing.
  void removeLine(JournalLineDraft* target) {
    if (lines_.size() <= 2) return;
    // Lets go of the draft retired by the previous removal, so that at most one is held back at a
    // time.
    retired_.clear();
    setState([&] {
      auto it = std::find_if(lines_.begin(), lines_.end(), [&](const auto& line) { return line.get() == target; });
      if (it == lines_.end()) return;
      // The move has to come before the erase. It hands the draft to retired_, and the erase then
      // removes an empty pointer; the other way round, the erase would destroy controllers to
      // which text fields still point.
      retired_.push_back(std::move(*it));
      lines_.erase(it);
    });
  }

  // The colour comes from balanced(), the same test that enables the save button, and not from the
  // rounded difference printed in the card.
  Node totalsCard(BuildContext& context, const JournalTotals& totals) {
    const Color tint = totals.balanced() ? kBalancedGreen : kUnbalancedOrange;
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min},
                        {make<widgets::CommerceMetricRow>(
                             widgets::CommerceMetricRowProps{.label = "Total debit", .value = totals.debit.fixed(2)}),
                         make<widgets::CommerceMetricRow>(
                             widgets::CommerceMetricRowProps{.label = "Total credit", .value = totals.credit.fixed(2)}),
                         make<widgets::CommerceMetricRow>(widgets::CommerceMetricRowProps{
                             .label = "Difference", .value = totals.difference().fixed(2), .emphasize = true})}),
        .padding = EdgeInsets::all(12),
        .color = theme::AppTheme::accentTint(context, tint, 0.18)});
  }

  Node editor(BuildContext& context, const std::vector<LedgerAccount>& accounts) {
    // Computed once for the whole build, so the card and the button cannot disagree about the same
    // text.
    const JournalTotals totals = journalTotals(values());
    std::vector<Node> children = {
        make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
            .title = "Double-entry",
            .child = Text("Total debits must equal total credits before posting.", {.style = {.fontSize = 13}}),
            .icon = "balance"}),
        ListTile({.leading = Icon("calendar_today"),
                  .title = Text("Entry date"),
                  .subtitle = Text(platform::formatDate(entryDate_, "MMM d, yyyy")),
                  .onTap = [this] { detach(pickDate()); }}),
        TextField({.controller = &memo_, .label = "Memo"}),
        ListTile({.title = Text("Post immediately"),
                  .subtitle = Text("Draft entries can be posted later from the ledger"),
                  .trailing = Switch({.value = post_,
                                      .onChanged = [this](bool on) { setState([&] { post_ = on; }); },
                                      .semantics = {.label = "Post immediately"}}),
                  .onTap = [this] { setState([this] { post_ = !post_; }); }}),
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{
            .title = "Lines",
            .actionLabel = "Add line",
            .onAction = [this] { setState([this] { lines_.push_back(std::make_unique<JournalLineDraft>()); }); }}),
    };
    for (size_t i = 0; i < lines_.size(); ++i) children.push_back(lineCard(i, accounts));
    children.push_back(totalsCard(context, totals));
    children.push_back(SizedBox(std::nullopt, 12));
    // Unbalanced lines give the button an empty Action, so there is nothing to run. This holds for
    // drafts too: post_ changes the label and the value sent, not the condition.
    children.push_back(FilledButton({.action = totals.balanced() ? Action([this] { return save(); }) : Action(),
                                     .label = post_ ? "Post entry" : "Save draft",
                                     .icon = "check",
                                     .fullWidth = true}));
    return ListView(std::move(children), EdgeInsets::all(16));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // The drafts belong to this state and not to the provider, so loading the accounts again after
    // a retry does not clear what has been typed.
    const auto& accounts = ref.watch(ledgerAccountsProvider);
    Node body = widgets::asyncValueView(
        accounts,
        {.loadingMessage = "Loading accounts…", .onRetry = [this] { this->ref().invalidate(ledgerAccountsProvider); }},
        [&](const std::vector<LedgerAccount>& list) { return editor(context, list); });
    return Scaffold({.appBar = AppBar({.titleText = accounts.hasValue() ? "New journal entry" : "Journal entry",
                                       .leading = widgets::appBarBackButton(context, "/accounting/journal")}),
                     .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> JournalEntryEditorPage::createState() const {
  return std::make_unique<JournalEntryEditorPageState>();
}

}  // namespace hub::accounting
