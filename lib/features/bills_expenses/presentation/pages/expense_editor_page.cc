/*
 * Draws the form that records one business expense and sends it to the accounting service. The
 * expense accounts are read first, behind a spinner; once that read ends, well or badly, the form
 * appears and gathers its values in the state's fields. A picked receipt is uploaded at once and
 * only its URL is kept, which the save passes on with the rest. The upload runs under a shared
 * action key, which lets the receipt tile, the save button and the save itself see whether it is
 * still going.
 */
#include "features/bills_expenses/presentation/pages/expense_editor_page.h"

#include <memory>

#include "core/network/format_api_error.h"
#include "core/utils/image_picker_util.h"
#include "core/utils/text.h"
#include "engine/ui/action_key_builder.h"
#include "engine/ui/component_tree.h"
#include "features/accounting/data/accounting_service.h"
#include "features/accounting/data/books_reads.h"
#include "features/ai/presentation/widgets/ai_entry_buttons.h"
#include "platform/intl/date_format.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/loading_widget.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::bills_expenses {

using namespace engine;
using ExpenseAccounts = std::vector<accounting::LedgerAccount>;

namespace {

constexpr Color kExpenseRed = 0xFFC62828;
constexpr Color kReceiptGreen = 0xFF2E7D32;
// The receipt's pick and upload: the tile shows its spinner, and the save
// waits for it, since the receipt goes with the expense.
constexpr const char* kReceiptKey = "expense/receipt";

CalendarDate expenseCalendarDate(const platform::DateTime& t) { return {t.year(), t.month(), t.day()}; }

// What the user has entered lives here and not in the widgets, so it survives the moments when a
// reload swaps the form for the spinner.
class ExpenseEditorPageState final : public platform::ConsumerState<ExpenseEditorPage> {
  // The expense accounts the category menu offers; a failed load leaves the
  // form usable with the default account and offers a retry.
  platform::AsyncValue<ExpenseAccounts> expenseAccounts_ = platform::AsyncValue<ExpenseAccounts>::loading();
  // Starts as the moment the state was made, time of day included; a picked day replaces it with a
  // local date built from year, month and day alone.
  platform::DateTime expenseDate_ = platform::DateTime::now();
  TextEditingController amount_;
  TextEditingController vendor_;
  TextEditingController description_;
  // None means the default expense account, and is passed to the service as none.
  std::optional<std::int64_t> accountId_;
  // Set only after an upload has succeeded. A cancelled or failed attempt leaves an earlier
  // receipt in place, and a later successful one replaces it.
  std::optional<std::string> receiptUrl_;

  void initState() override { detach(load()); }

  // Runs when the page opens and again from the Retry button. Going back to the loading state
  // first makes build() show the spinner during a retry too.
  Task<void> load() {
    setState([this] { expenseAccounts_ = platform::AsyncValue<ExpenseAccounts>::loading(); });
    try {
      auto accounts = accounting::readExpenseAccounts(ref().read(accounting::accountingServiceProvider));
      ExpenseAccounts found = co_await accounts;
      setState([&] { expenseAccounts_ = platform::AsyncValue<ExpenseAccounts>::data(std::move(found)); });
    } catch (...) {
      const auto failure = std::current_exception();
      // The failure is kept as a state rather than shown as a message, because detailsCard() turns
      // it into the row with the Retry button.
      setState([&] { expenseAccounts_ = platform::AsyncValue<ExpenseAccounts>::error(failure); });
    }
  }

  Task<void> pickDate() {
    // The picker's last day is tomorrow: opened on 14 March, it offers days up to 15 March.
    const auto last = platform::DateTime::now().addDays(1);
    auto picking = showDatePicker(
        context(),
        {.initial = expenseCalendarDate(expenseDate_), .first = {2020, 1, 1}, .last = expenseCalendarDate(last)});
    auto picked = co_await picking;
    // A dismissed picker gives no date and leaves the old one. The page may also have gone while
    // the picker was open, and then its state must not be touched.
    if (!picked || !mounted()) co_return;
    setState([&] { expenseDate_ = platform::DateTime::local(picked->year, picked->month, picked->day); });
  }

  // The outcome is gathered in locals, so that the mounted check comes before any use of the state
  // or the context. At most one of the two is set, since the URL is assigned by the last step that
  // can throw.
  Task<void> attachReceipt() {
    std::optional<std::string> failure, url;
    try {
      auto picking = ImagePickerUtil::pickAndCropImage(ImageSourceKind::gallery);
      auto picked = co_await picking;
      // Without a picked image nothing is uploaded and both locals stay empty, so the tile keeps
      // what it showed.
      if (picked) {
        auto service = ref().read(accounting::accountingServiceProvider);
        auto uploading = service->uploadReceipt(picked->path);
        url = co_await uploading;
      }
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (!mounted()) co_return;
    if (url) setState([&] { receiptUrl_ = std::move(url); });
    if (failure) showFloatingMessage(context(), {.text = *failure});
  }

  // Checks the input, sends it, and leaves the page only on success. After a refusal or a failure
  // the form stays as typed, ready for another try.
  Task<void> save() {
    // The receipt the user attached goes with the expense.
    if (context().tree().actionKeyRunning(kReceiptKey)) co_return;
    auto amount = DecimalAmount::parse(trim(amount_.text()));
    // A zero or negative amount is refused along with text that does not parse, so "0" and "-5"
    // never reach the service.
    if (!amount || amount->sign() <= 0) {
      // This only chooses the wording: a number beyond the supported size gets its own message
      // instead of being called invalid.
      const bool tooLarge = DecimalAmount::tooLarge(amount_.text());
      showFloatingMessage(context(), {.text = tooLarge ? kAmountTooLargeMessage : "Enter a valid amount"});
      co_return;
    }
    const std::string vendor = trim(vendor_.text());
    const std::string description = trim(description_.text());
    std::optional<std::string> failure;
    try {
      auto service = ref().read(accounting::accountingServiceProvider);
      // Blank texts go as none rather than as empty strings: a vendor of three spaces is trimmed
      // to "" and then sent as no vendor.
      auto creating = service->createExpense(
          expenseDate_, *amount, accountId_, vendor.empty() ? std::nullopt : std::optional<std::string>(vendor),
          description.empty() ? std::nullopt : std::optional<std::string>(description), receiptUrl_);
      co_await creating;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (!mounted()) co_return;
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    showFloatingMessage(context(), {.text = "Expense recorded"});
    platform::Router::of(context()).popOrGo("/accounting");
  }

  // The last row depends on how the account read ended: a retry row after a failure, the category
  // menu when there are accounts, and no row for an empty list. In the last case the account stays
  // none, which means the default.
  Node detailsCard() {
    std::vector<Node> fields = {
        ListTile({.leading = Icon("calendar_today"),
                  .title = Text("Expense date"),
                  .subtitle = Text(platform::formatDate(expenseDate_, "yMMMd")),
                  .onTap = [this] { detach(pickDate()); }}),
        TextField({.controller = &amount_, .label = "Amount (MWK)", .keyboard = KeyboardType::Decimal}),
        TextField({.controller = &vendor_, .label = "Vendor / payee"}),
        TextField({.controller = &description_, .label = "Description", .maxLines = 2}),
    };
    if (expenseAccounts_.hasError()) {
      fields.push_back(ListTile({.leading = Icon("error_outline"),
                                 .title = Text("Could not load expense categories"),
                                 .trailing = TextButton({.action = [this] { return load(); }, .label = "Retry"})}));
    } else if (expenseAccounts_.hasValue() && !expenseAccounts_.value()->empty()) {
      // The entry without an id comes first, so that a user who has chosen an account can go back
      // to the default.
      std::vector<std::pair<std::optional<std::int64_t>, std::string>> choices = {
          {std::nullopt, "Default expense account"}};
      // An account without an id is left out, as its none would be the same value as the default
      // entry. Three accounts, one of them without an id, give a menu of three entries: the
      // default and two accounts.
      for (const auto& account : *expenseAccounts_.value())
        if (account.id) choices.emplace_back(*account.id, account.choiceLabel());
      fields.push_back(DropdownOf<std::optional<std::int64_t>>(
          {.items = std::move(choices),
           .value = accountId_,
           .onChanged = [this](std::optional<std::int64_t> id) { setState([&] { accountId_ = id; }); },
           .label = "Expense category"}));
    }
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
                        std::move(fields)),
        .padding = EdgeInsets::all(12)});
  }

  Node receiptCard() {
    // Listens to the key that the tile's own action carries below, so the spinner takes the icon's
    // place exactly while attachReceipt() runs.
    Node trailing = make<ActionKeyBuilder>(kReceiptKey, [](BuildContext&, bool uploading) {
      return uploading ? CircularProgress(std::nullopt, 20) : Icon("upload");
    });
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = ListTile(
            {.leading = Icon(receiptUrl_ ? "receipt_long" : "receipt", {.color = kReceiptGreen}),
             .title = Text(receiptUrl_ ? "Receipt attached" : "Attach receipt (optional)"),
             .subtitle = receiptUrl_ ? Text(*receiptUrl_, {.maxLines = 1, .overflow = TextOverflow::Ellipsis}) : Node(),
             .trailing = std::move(trailing),
             .action = [this] { return attachReceipt(); },
             .actionKey = kReceiptKey})});
  }

  Node form() {
    std::vector<Node> children = {
        make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
            .title = "Business expense",
            .child = Text("Posts to your chart of accounts for accurate P&L and tax reporting."),
            .icon = "money_off",
            .accentColor = kExpenseRed}),
        SizedBox(std::nullopt, 12),
        detailsCard(),
        SizedBox(std::nullopt, 12),
        make<ai::ReceiptScanButton>(),
        SizedBox(std::nullopt, 12),
        receiptCard(),
        SizedBox(std::nullopt, 12),
        make<ActionKeyBuilder>(kReceiptKey,
                               [this](BuildContext&, bool uploading) {
                                 // An empty action during the upload keeps the button from
                                 // starting a save. save() checks the same key itself, so the rule
                                 // does not rest on the button alone.
                                 return FilledButton(
                                     {.action = uploading ? Action() : Action([this] { return save(); }),
                                      .label = "Save expense",
                                      .icon = "save",
                                      .fullWidth = true});
                               }),
    };
    return ListView(std::move(children), EdgeInsets::all(16));
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    // Only loading hides the form; a failed read still shows it, with the retry row among its
    // fields.
    Node body = expenseAccounts_.isLoading()
                    ? make<widgets::LoadingWidget>(widgets::LoadingWidgetProps{.message = "Loading accounts…"})
                    : form();
    return Scaffold({.appBar = AppBar(
                         {.titleText = "Record expense", .leading = widgets::appBarBackButton(context, "/accounting")}),
                     .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> ExpenseEditorPage::createState() const { return std::make_unique<ExpenseEditorPageState>(); }

}  // namespace hub::bills_expenses
