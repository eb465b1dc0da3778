/*
 * Lists reconciliation sessions and journal entries, and links a chosen entry to a chosen session.
 * Tapping a card stores its id in the page's state, and the match button gets an action once both
 * ids are set. A new session takes three steps: the page loads the bank accounts, opens a dialog
 * with them, and reloads the sessions if the dialog closes with true. The dialog calls the service
 * itself, so a failed request can be corrected there without typing everything again.
 */
#include "features/accounting/presentation/pages/reconciliation_page.h"

#include <optional>
#include <string>
#include <vector>

#include "core/network/format_api_error.h"
#include "core/utils/decimal_amount.h"
#include "core/utils/text.h"
#include "engine/ui/action_key_builder.h"
#include "engine/ui/text_editing_controller.h"
#include "features/accounting/data/accounting_service.h"
#include "features/accounting/data/books_reads.h"
#include "features/accounting/presentation/providers/reconciliation_providers.h"
#include "platform/state/ui/consumer.h"
#include "platform/state/ui/provider_scope.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_status_badge.h"
#include "shared/widgets/section_header.h"

namespace hub::accounting {

using namespace engine;

namespace {

constexpr Color kOrange = 0xFFFF7A00;
constexpr Color kPurple = 0xFF5E35B1;
constexpr Color kSelectedColor = 0xFF2E7D32;
constexpr Color kUnselectedColor = 0xFF1E88E5;
// Shown when the accounts load without error but the list is empty, as the dialog cannot start
// without an account to select.
constexpr const char* kNoBankAccount = "Add a bank account (type asset) to the chart of accounts first";
// The dialog's Create: the balance field is read-only while it runs.
constexpr const char* kCreateKey = "reconciliation/create";
// Mentions the empty case because create() takes an empty field as zero and not as a mistake.
constexpr const char* kBalanceError = "Enter a number, or leave empty for 0";

CalendarDate reconciliationDayOf(const platform::DateTime& t) { return {t.year(), t.month(), t.day()}; }

// The new-session dialog. It creates the session itself and stays open
// until the back end has it; it closes with true.
class NewReconciliationDialog final : public StatefulComponent {
 public:
  // The list must not be empty: the dialog's state selects its first account at the start.
  explicit NewReconciliationDialog(std::vector<BankAccountChoice> accounts) : accounts(std::move(accounts)) {}
  std::vector<BankAccountChoice> accounts;
  std::unique_ptr<StateBase> createState() const override;
};

class NewReconciliationDialogState final : public State<NewReconciliationDialog> {
  std::optional<std::int64_t> account_;
  TextEditingController balance_;
  platform::DateTime endDate_ = platform::DateTime::now();
  // Set when create() cannot read the balance, and cleared by the next attempt that can. Typing
  // alone does not remove it.
  std::optional<std::string> balanceError_;

  // front() needs at least one account. newSession() keeps to that by returning before it opens
  // the dialog when the list is empty.
  void initState() override { account_ = widget().accounts.front().id; }

  Task<void> pickDate() {
    const auto now = platform::DateTime::now();
    // The range ends today, so unlike a journal entry a statement cannot be given a later date.
    auto picking = showDatePicker(
        context(), {.initial = reconciliationDayOf(endDate_), .first = {2020, 1, 1}, .last = reconciliationDayOf(now)});
    auto picked = co_await picking;
    // Closing the picker without a choice keeps the end date, which is today until one is picked.
    if (!picked) co_return;
    setState([&] { endDate_ = platform::DateTime::local(picked->year, picked->month, picked->day); });
  }

  Task<void> create() {
    if (!account_) co_return;
    const std::string typed = trim(balance_.text());
    // Three outcomes: an empty or blank field gives zero, readable text gives its amount, and
    // anything else gives no value and leads to the error below. So "   " is trimmed to an empty
    // string and creates a session with a balance of 0.
    const auto balance = typed.empty() ? std::optional<DecimalAmount>(DecimalAmount()) : DecimalAmount::parse(typed);
    if (!balance) {
      setState([this] { balanceError_ = kBalanceError; });
      co_return;
    }
    // Removes an earlier error before the request starts, so that a corrected balance is not shown
    // as wrong while the service is working.
    setState([this] { balanceError_.reset(); });
    std::optional<std::string> failure;
    try {
      // This state is a plain State without a ref(), so it finds the service through the provider
      // container of its context. Reading it inside the try block means that an error here is
      // reported like a failed request.
      auto service = platform::ProviderScope::containerOf(context()).read(accountingServiceProvider);
      auto creating = service->createReconciliation(*account_, endDate_, *balance);
      co_await creating;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    // The dialog stays open with its values after a failure, and Create can be used again.
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    // openNewSession() waits for this true and then reloads the sessions; Cancel closes with
    // false.
    Navigator::of(context()).pop(true);
  }

 public:
  Node build(BuildContext& context) override {
    std::vector<std::pair<std::int64_t, std::string>> choices;
    for (const auto& a : widget().accounts) choices.emplace_back(a.id, a.label);
    return Dialog(
        {.title = Text("New reconciliation"),
         .content = Column(
             {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
             {DropdownOf<std::int64_t>({.items = std::move(choices),
                                        .value = account_,
                                        .onChanged = [this](std::int64_t id) { setState([&] { account_ = id; }); },
                                        .label = "Bank account"}),
              make<ActionKeyBuilder>(kCreateKey,
                                     [this](BuildContext&, bool creating) {
                                       // `creating` follows the action that carries kCreateKey,
                                       // which is the Create button below. The key must be the
                                       // same in both places, or the field would stay enabled
                                       // during the request.
                                       return TextField({.controller = &balance_,
                                                         .label = "Statement ending balance (MWK)",
                                                         .errorText = balanceError_,
                                                         .keyboard = KeyboardType::Decimal,
                                                         .enabled = !creating});
                                     }),
              ListTile({.title = Text("Statement end date"),
                        .subtitle = Text(localDayText(endDate_)),
                        .trailing = Icon("calendar_today"),
                        .onTap = [this] { detach(pickDate()); },
                        .padding = EdgeInsets()})}),
         .actions = {
             TextButton({.onPressed = [&context] { Navigator::of(context).pop(false); }, .label = "Cancel"}),
             FilledButton({.action = [this] { return create(); }, .label = "Create", .actionKey = kCreateKey})}});
  }
};

std::unique_ptr<StateBase> NewReconciliationDialog::createState() const {
  return std::make_unique<NewReconciliationDialogState>();
}

// Keeps the two selections as ids and not as list positions, so they still point to the same
// records when a list is loaded again in another order.
class ReconciliationPageState final : public platform::ConsumerState<ReconciliationPage> {
  // Empty until a session card is tapped. It changes independently of entry_, and match() needs
  // both.
  std::optional<std::int64_t> session_;
  std::optional<std::int64_t> entry_;
  // The button is busy while the bank accounts load, not while the dialog is open.
  Task<void> newSession() {
    std::vector<BankAccountChoice> assets;
    std::optional<std::string> failure;
    try {
      auto loading = readBankAccounts(ref().read(accountingServiceProvider));
      assets = co_await loading;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    // The failure is looked at first when the text is chosen. A failed load leaves `assets` empty
    // too, and would otherwise be reported as a missing bank account.
    if (failure || assets.empty()) {
      showFloatingMessage(context(), {.text = failure ? *failure : kNoBankAccount});
      co_return;
    }
    // Started separately and not awaited, because this task is the button's action and would
    // otherwise last as long as the dialog.
    detach(openNewSession(std::move(assets)));
  }

  Task<void> openNewSession(std::vector<BankAccountChoice> assets) {
    // The builder owns a copy of the accounts and passes on a further copy each time it runs.
    // Moving them out would leave an empty list for a second run, and the dialog needs at least
    // one account.
    auto asking =
        showDialog<bool>(context(), [assets](BuildContext&) { return make<NewReconciliationDialog>(assets); });
    auto created = co_await asking;
    // No value means that the dialog was dismissed, and false means Cancel; neither has created
    // anything to show. Only true makes the provider load the sessions again.
    if (created && *created) ref().invalidate(reconciliationsProvider);
  }

  Task<void> match() {
    // The button has no action without both ids; the test here protects the two dereferences below
    // whoever calls.
    if (!session_ || !entry_) co_return;
    std::optional<std::string> failure;
    try {
      auto service = ref().read(accountingServiceProvider);
      auto matching = service->matchReconciliation(*session_, *entry_);
      co_await matching;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    // Success and failure both end here with one message. The selection stays, so a further entry
    // can go to the same session by tapping just that entry.
    showFloatingMessage(context(), {.text = failure ? *failure : "Matched"});
  }

  Node sessionCard(const ReconciliationSession& s) {
    const auto id = s.id;
    // The first test matters: two empty optionals compare equal, so without it a session lacking
    // an id would look selected as long as nothing is. Such a session also gets an empty callback
    // and cannot be tapped.
    const bool selected = id && id == session_;
    const Color color = selected ? kOrange : kPurple;
    return make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
        .title = s.title,
        .icon = "receipt",
        .color = color,
        .subtitle = s.subtitle,
        .onTap = id ? Callback([this, id] { setState([&] { session_ = id; }); }) : Callback(),
        .badge = selected ? make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{"Selected", color})
                          : Node()});
  }

  Node entryCard(const ReconciliationEntry& e) {
    const auto id = e.id;
    // The same rule as for sessions: an entry without an id is neither selected nor tappable.
    const bool selected = id && id == entry_;
    const Color color = selected ? kSelectedColor : kUnselectedColor;
    return make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
        .title = e.title,
        .icon = "note",
        .color = color,
        .subtitle = e.subtitle,
        .onTap = id ? Callback([this, id] { setState([&] { entry_ = id; }); }) : Callback(),
        .badge = selected ? make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{"Selected", color})
                          : Node()});
  }

  // Each list has its own provider and its own view, so one can load, fail or be retried while the
  // other stays usable. Taps call setState, and the rebuild then updates the badges and decides
  // whether the match button has an action.
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& sessions = ref.watch(reconciliationsProvider);
    const auto& entries = ref.watch(reconciliationEntriesProvider);
    std::vector<Node> children = {
        make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
            .title = "Match bank to books",
            .child = Text("Create a session for your statement period, then link each bank line to a journal entry.",
                          {.style = {.fontSize = 13}}),
            .icon = "checklist"}),
        make<widgets::SectionHeader>(
            widgets::SectionHeaderProps{.title = "Reconciliations", .icon = "account_balance"}),
        widgets::asyncValueView(
            sessions,
            {.loadingMessage = "Loading…", .onRetry = [this] { this->ref().invalidate(reconciliationsProvider); }},
            [&](const std::vector<ReconciliationSession>& list) {
              // Without this text an empty list would leave a bare gap under the heading.
              if (list.empty()) return Text("No reconciliation sessions yet");
              std::vector<Node> cards;
              for (const auto& s : list) cards.push_back(sessionCard(s));
              return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(cards));
            }),
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Journal entries", .icon = "book"}),
        widgets::asyncValueView(entries,
                                {.loadingMessage = "Loading…",
                                 .onRetry = [this] { this->ref().invalidate(reconciliationEntriesProvider); }},
                                [&](const std::vector<ReconciliationEntry>& list) {
                                  std::vector<Node> cards;
                                  // Shows the first ten entries in the order the provider gives
                                  // them: 25 entries make cards for indexes 0 to 9, and 4 entries
                                  // make four. An entry after the tenth has no card and so cannot
                                  // be selected.
                                  for (size_t i = 0; i < list.size() && i < 10; ++i)
                                    cards.push_back(entryCard(list[i]));
                                  return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min},
                                                std::move(cards));
                                }),
        SizedBox(std::nullopt, 12),
        FilledButton({.action = session_ && entry_ ? Action([this] { return match(); }) : Action(),
                      .label = "Match selected",
                      .icon = "link",
                      .fullWidth = true}),
    };
    return Scaffold({.appBar = AppBar({.titleText = "Bank reconciliation",
                                       .leading = widgets::appBarBackButton(context, "/accounting")}),
                     // Room at the end for the floating button, so that it never covers "Match selected".
                     .body = ListView(std::move(children), EdgeInsets::ltrb(16, 16, 16, 88)),
                     .floatingButton = FloatingButton(
                         {.action = [this] { return newSession(); }, .icon = "add", .tooltip = "New reconciliation"})});
  }
};

}  // namespace

std::unique_ptr<StateBase> ReconciliationPage::createState() const {
  return std::make_unique<ReconciliationPageState>();
}

}  // namespace hub::accounting
