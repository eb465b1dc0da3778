/*
 * Edits a new or a stored bill, depending on whether the page has an id. load() fetches the vendor
 * and account choices, then the stored bill, which take() copies into the fields; loaded_ decides
 * whether the form, a loading message or an error is drawn. The user's input lives in the text
 * controllers and members of the state until save() checks it, builds a draft, sends it and leaves
 * the page. Lines are held by pointer, because the widgets and callbacks drawn for them keep their
 * addresses.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "core/network/format_api_error.h"
#include "core/utils/text.h"
#include "features/accounting/data/accounting_service.h"
#include "features/accounting/data/books_reads.h"
#include "features/bills_expenses/data/bill_book.h"
#include "features/bills_expenses/locations/bill_locations.h"
#include "features/bills_expenses/presentation/pages/bill_pages.h"
#include "features/bills_expenses/presentation/providers/bills_providers.h"
#include "platform/intl/date_format.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/commerce_status_badge.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"

namespace hub::bills_expenses {

using namespace engine;

// An empty or blank field counts as zero, not as an error; only text that DecimalAmount can't
// parse gives none. So "  " is 0 and "abc" is none.
std::optional<DecimalAmount> BillLineDraft::parsedAmount() const {
  const std::string text = trim(amount.text());
  if (text.empty()) return DecimalAmount();
  return DecimalAmount::parse(text);
}

// An amount that does not parse would turn into 0 here without notice, which is why save() refuses
// such lines before it builds the draft.
BillLineEntry BillLineDraft::entry() const {
  return {.description = trim(description.text()),
          .amount = parsedAmount().value_or(DecimalAmount()),
          .accountId = accountId};
}

namespace {

constexpr int kDueDays = 30;

CalendarDate billCalendarDate(const platform::DateTime& t) { return {t.year(), t.month(), t.day()}; }

class BillEditorPageState final : public platform::ConsumerState<BillEditorPage> {
  // The stored bill of the editor; a failed load of it leaves nothing to save.
  platform::AsyncValue<bool> loaded_ = platform::AsyncValue<bool>::loading();
  platform::DateTime issueDate_ = platform::DateTime::now();
  std::optional<platform::DateTime> dueDate_;
  std::optional<std::int64_t> vendorId_;
  TextEditingController billNumber_;
  TextEditingController notes_;
  std::vector<accounting::AccountingContact> vendors_;
  std::vector<accounting::LedgerAccount> expenseAccounts_;
  std::vector<std::unique_ptr<BillLineDraft>> lines_;
  // Removed lines' fields outlive the frame that still shows them.
  std::vector<std::unique_ptr<BillLineDraft>> retired_;
  // Set only by take(), so it stays empty for a new bill and no badge is drawn.
  std::optional<std::string> status_;

  bool editing() const { return widget().id.has_value(); }

  void initState() override {
    // A starting value only: an issue day of 1 March gives 31 March. Choosing another issue date
    // later does not move the due date.
    dueDate_ = issueDate_.addDays(kDueDays);
    // lines_ holds at least one line from here on; take() and removeLine() keep it that way.
    lines_.push_back(std::make_unique<BillLineDraft>());
    detach(load());
  }

  // Also serves as the retry of the error view, so it begins by going back to the loading state. A
  // load ends by setting loaded_ inside setState, and that redraw also brings in the vendors and
  // accounts, which are assigned without a setState of their own.
  Task<void> load() {
    setState([this] { loaded_ = platform::AsyncValue<bool>::loading(); });
    auto service = ref().read(accounting::accountingServiceProvider);
    // Both lists share one try block: if the vendors fail, the accounts are not asked for. The
    // message is shown and loading goes on.
    try {
      auto contacts = accounting::readContacts(service, std::string("vendor"));
      vendors_ = co_await contacts;
      auto accounts = accounting::readExpenseAccounts(service);
      expenseAccounts_ = co_await accounts;
    } catch (...) {
      // Vendors and accounts are a convenience: the bill can be written without them.
      if (mounted()) showFloatingMessage(context(), {.text = formatApiError(std::current_exception())});
    }
    if (!mounted()) co_return;
    if (!editing()) {
      setState([this] { loaded_ = platform::AsyncValue<bool>::data(true); });
      co_return;
    }
    // Unlike the lists above, a failure here ends in loaded_ as an error. The form is then not
    // drawn, so a blank form can't be saved over the stored bill.
    try {
      auto fetching = readBill(service, *widget().id);
      Bill bill = co_await fetching;
      if (!mounted()) co_return;
      setState([&] { take(bill); });
    } catch (...) {
      if (mounted()) setState([&] { loaded_ = platform::AsyncValue<bool>::error(std::current_exception()); });
    }
  }

  // Must run inside setState, as load() does: it replaces the fields and ends the loading state
  // together, so that no frame shows the form half filled.
  void take(const Bill& bill) {
    status_ = bill.status;
    if (bill.issueDate) issueDate_ = *bill.issueDate;
    if (bill.dueDate) dueDate_ = *bill.dueDate;
    vendorId_ = bill.vendorContactId;
    billNumber_.setText(bill.billNumber.value_or(""));
    notes_.setText(bill.notes.value_or(""));
    // The drafts are moved, not destroyed, because widgets already drawn may still point to their
    // text controllers.
    for (auto& line : lines_) retired_.push_back(std::move(line));
    lines_.clear();
    for (const auto& stored : bill.lines) {
      auto line = std::make_unique<BillLineDraft>();
      line->description.setText(stored.description.value_or(""));
      // The amount goes in as it was sent and is parsed again only for the total and the save, so
      // "12.8" appears as "12.8" in the field.
      line->amount.setText(stored.amountText);
      line->accountId = stored.accountId;
      lines_.push_back(std::move(line));
    }
    // A stored bill without lines still gets a blank one to fill in.
    if (lines_.empty()) lines_.push_back(std::make_unique<BillLineDraft>());
    loaded_ = platform::AsyncValue<bool>::data(true);
  }

  // Lines that don't parse count as zero, so the total keeps working while the user types: 100,
  // "abc" and 50 give 150.
  DecimalAmount total() const {
    DecimalAmount sum;
    for (const auto& line : lines_) sum += line->parsedAmount().value_or(DecimalAmount());
    return sum;
  }

  // Expects the checks of save() to have passed. The stored flag follows the page's id and decides
  // whether emptied texts are sent as null or left out.
  BillDraft draft() const {
    BillDraft out{.stored = editing(),
                  .issueDate = issueDate_,
                  .dueDate = dueDate_,
                  .vendorId = vendorId_,
                  .billNumber = trim(billNumber_.text()),
                  .notes = trim(notes_.text())};
    for (const auto& line : lines_) out.lines.push_back(line->entry());
    return out;
  }

  // Checks all descriptions first, then all amounts, and stops at the first problem with a message
  // and nothing sent. If the service fails, the page stays open with the input intact; leaving
  // happens only after a successful save.
  Task<void> save() {
    for (const auto& line : lines_)
      if (trim(line->description.text()).empty()) {
        showFloatingMessage(context(), {.text = "Each line needs a description"});
        co_return;
      }
    for (size_t i = 0; i < lines_.size(); ++i)
      if (!lines_[i]->parsedAmount()) {
        const bool tooLarge = DecimalAmount::tooLarge(lines_[i]->amount.text());
        showFloatingMessage(context(), {.text = "Line " + std::to_string(i + 1) + ": " +
                                                (tooLarge ? kAmountTooLargeMessage : "amount is not a number")});
        co_return;
      }
    std::optional<std::string> failure;
    std::optional<std::int64_t> savedId = widget().id;
    try {
      auto saving = saveBill(ref().read(accounting::accountingServiceProvider), widget().id, draft());
      savedId = co_await saving;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    // The page may have been closed during the save; context() and ref() are used only after this
    // check.
    if (!mounted()) co_return;
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    ref().invalidate(billsProvider);
    // An update keeps its id, but a create may answer without one. With an id, the cached bill is
    // dropped before going to its page, so that the page reads the saved values; without one, the
    // list is the only place to go.
    if (savedId) {
      ref().invalidate(billProvider(*savedId));
      platform::Router::of(context()).go(billLocation(*savedId));
    } else {
      platform::Router::of(context()).go("/accounting/bills");
    }
  }

  // Serves both date tiles. The due date picker opens on the issue date when no due date is set.
  // Closing it without a choice changes nothing.
  Task<void> pickDate(bool due) {
    const platform::DateTime initial = due ? dueDate_.value_or(issueDate_) : issueDate_;
    auto picking =
        showDatePicker(context(), {.initial = billCalendarDate(initial), .first = {2020, 1, 1}, .last = {2035, 1, 1}});
    auto picked = co_await picking;
    if (!picked || !mounted()) co_return;
    setState([&] {
      const auto day = platform::DateTime::local(picked->year, picked->month, picked->day);
      if (due)
        dueDate_ = day;
      else
        issueDate_ = day;
    });
  }

  // Takes the draft's address, not its index, because indexes shift when a line above is removed.
  // A second tap on a line already gone finds no match and changes nothing.
  void removeLine(BillLineDraft* target) {
    if (lines_.size() < 2) return;
    // Frees the lines removed earlier. It has to come before the move below: clearing afterwards
    // would destroy the line just removed while the current frame still points to its controllers.
    retired_.clear();
    setState([&] {
      auto it = std::find_if(lines_.begin(), lines_.end(), [&](const auto& line) { return line.get() == target; });
      if (it == lines_.end()) return;
      retired_.push_back(std::move(*it));
      lines_.erase(it);
    });
  }

  Node lineCard(size_t index) {
    // The callbacks below capture the address of this draft. It stays valid when lines_ grows,
    // since only the vector's pointers move, not the drafts they own.
    BillLineDraft& line = *lines_[index];
    std::vector<Node> heading = {Expanded(Text("Line " + std::to_string(index + 1), {.style = {.fontWeight = 700}}))};
    // With a single line there is no remove button, matching the check in removeLine().
    if (lines_.size() >= 2)
      heading.push_back(IconButton({.onPressed = [this, target = &line] { removeLine(target); },
                                    .icon = "delete_outline",
                                    .tooltip = "Remove line"}));
    // The empty setState on each amount change redraws the form, which works out the total and the
    // too-large error again from the controllers.
    std::vector<Node> fields = {
        Row({.crossAxis = CrossAxisAlignment::Center}, std::move(heading)),
        TextField({.controller = &line.description, .label = "Description"}),
        TextField({.controller = &line.amount,
                   .label = "Amount (MWK)",
                   .errorText = DecimalAmount::tooLarge(line.amount.text())
                                    ? std::optional<std::string>(kAmountTooLargeMessage)
                                    : std::nullopt,
                   .keyboard = KeyboardType::Decimal,
                   .onChanged = [this](const std::string&) { setState([] {}); }}),
    };
    // Without accounts the choice is hidden, but an account id taken from a stored line is kept
    // and sent back.
    if (!expenseAccounts_.empty()) {
      std::vector<std::pair<std::optional<std::int64_t>, std::string>> choices = {{std::nullopt, "Default"}};
      // Accounts without an id are skipped, since the choice could not be stored. "Default" stands
      // for none, which leaves account_id out of the line sent.
      for (const auto& account : expenseAccounts_)
        if (account.id) choices.emplace_back(*account.id, account.choiceLabel());
      fields.push_back(DropdownOf<std::optional<std::int64_t>>(
          {.items = std::move(choices),
           .value = line.accountId,
           .onChanged = [this,
                         target = &line](std::optional<std::int64_t> id) { setState([&] { target->accountId = id; }); },
           .label = "Expense account"}));
    }
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
                        std::move(fields)),
        .padding = EdgeInsets::all(12),
        .margin = EdgeInsets::ltrb(0, 0, 0, 8)});
  }

  Node form() {
    // Choosing the first entry sets vendorId_ to none, and the draft then carries no
    // vendor_contact_id.
    std::vector<std::pair<std::optional<std::int64_t>, std::string>> vendors = {{std::nullopt, "No vendor selected"}};
    for (const auto& vendor : vendors_)
      if (vendor.id) vendors.emplace_back(*vendor.id, vendor.name.value_or("Vendor"));
    std::vector<Node> children = {
        make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
            .title = "Accounts payable",
            .child = Text("Track what you owe suppliers. Total: " + total().fixed(2) + " MWK"),
            .icon = "request_quote",
            .accentColor = kBillRed}),
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Vendor & dates", .icon = "store"}),
        DropdownOf<std::optional<std::int64_t>>(
            {.items = std::move(vendors),
             .value = vendorId_,
             .onChanged = [this](std::optional<std::int64_t> id) { setState([&] { vendorId_ = id; }); },
             .label = "Vendor"}),
        TextField({.controller = &billNumber_, .label = "Bill number (optional)"}),
        ListTile({.leading = Icon("calendar_today"),
                  .title = Text("Issue date"),
                  .subtitle = Text(platform::formatDate(issueDate_, "yMMMd")),
                  .onTap = [this] { detach(pickDate(false)); }}),
        ListTile({.leading = Icon("event"),
                  .title = Text("Due date"),
                  .subtitle = Text(dueDate_ ? platform::formatDate(*dueDate_, "yMMMd") : "—"),
                  .onTap = [this] { detach(pickDate(true)); }}),
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{
            .title = "Line items",
            .actionLabel = "Add line",
            .onAction = [this] { setState([this] { lines_.push_back(std::make_unique<BillLineDraft>()); }); }}),
    };
    for (size_t i = 0; i < lines_.size(); ++i) children.push_back(lineCard(i));
    children.push_back(TextField({.controller = &notes_, .label = "Notes", .maxLines = 2}));
    children.push_back(SizedBox(std::nullopt, 12));
    children.push_back(FilledButton({.action = [this] { return save(); },
                                     .label = editing() ? "Save changes" : "Save bill",
                                     .icon = "save",
                                     .fullWidth = true}));
    return ListView(std::move(children), EdgeInsets::all(16));
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const bool ready = loaded_.hasValue();
    std::vector<Node> actions;
    // Waits for loaded_, so a retry doesn't show the status from an earlier load.
    if (ready && status_) {
      const Color color = widgets::CommerceStatusBadge::colorFor(*status_);
      actions.push_back(Padding(EdgeInsets::ltrb(0, 0, 16, 0),
                                Center(make<widgets::CommerceStatusBadge>(
                                    widgets::CommerceStatusBadgeProps{.label = *status_, .color = color}))));
    }
    const std::string title = editing() ? "Edit bill" : (ready ? "New vendor bill" : "New bill");
    Node body =
        widgets::asyncValueView(loaded_, {.loadingMessage = "Loading bill…", .onRetry = [this] { detach(load()); }},
                                [&](bool) { return form(); });
    return Scaffold({.appBar = AppBar({.titleText = title,
                                       .leading = widgets::appBarBackButton(context, "/accounting/bills"),
                                       .actions = std::move(actions)}),
                     .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> BillEditorPage::createState() const { return std::make_unique<BillEditorPageState>(); }

}  // namespace hub::bills_expenses
