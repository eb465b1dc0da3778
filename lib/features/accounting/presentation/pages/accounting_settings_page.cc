/*
 * Shows the automation settings and saves them one key at a time. Opening the page starts load(),
 * whose outcome lands in stored_, and build() draws from that. A switch goes straight to change(),
 * while the dropdown goes through pick() first. After a successful write change() runs load()
 * again, so the values shown come from the service and not from the control that was touched. The
 * controls share one action key, which keeps two writes from overlapping.
 */
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/network/format_api_error.h"
#include "features/accounting/data/accounting_service.h"
#include "features/accounting/domain/automation_settings.h"
#include "features/accounting/presentation/pages/books_admin_pages.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/commerce_nav_tile.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::accounting {

using namespace engine;

namespace {

// One change runs at a time: every control of the page starts its change
// under this key, and all of them wait while one runs.
constexpr const char* kChangeKey = "accounting/settings-change";

// The settings as stored: a switch moves only once the reload after its
// change has brought the new value back.
class AccountingSettingsPageState final : public platform::ConsumerState<AccountingSettingsPage> {
  using Stored = platform::AsyncValue<AutomationSettings>;
  Stored stored_ = Stored::loading();
  // The revenue recognition the user picked, shown while its change runs;
  // dropped when it ends, so a failure shows the stored value again.
  std::optional<std::string> picked_;

  // Detached because initState() cannot wait for the read; until load() ends, stored_ keeps the
  // loading value it starts with.
  void initState() override { detach(load()); }

  void retry() {
    // Going back to loading comes first because load() chooses its failure branch by
    // stored_.hasValue(): a retry that fails again then ends as the page's error and not as a
    // passing message.
    setState([this] { stored_ = Stored::loading(); });
    detach(load());
  }

  // A failed first load is the page's error; a failed reload after a change
  // keeps what is shown and says why.
  Task<void> load() {
    // These two locals carry the outcome out of the try block, so that the state is changed in one
    // place below. Either read holds the settings or failure holds the exception.
    std::optional<AutomationSettings> read;
    std::exception_ptr failure;
    try {
      auto reading = ref().read(accountingServiceProvider)->getAutomationSettings();
      read = co_await reading;
    } catch (...) {
      failure = std::current_exception();
    }
    if (read) {
      setState([&] { stored_ = Stored::data(std::move(*read)); });
    } else if (stored_.hasValue()) {
      showFloatingMessage(context(), {.text = formatApiError(failure)});
    } else {
      setState([&] { stored_ = Stored::error(failure); });
    }
  }

  // Writes one setting, then reads all of them back. The value is a bool for the switches and a
  // string for the revenue recognition, and the key must be the one that goes with it.
  Task<void> change(std::string key, std::variant<bool, std::string> value) {
    std::optional<std::string> failure;
    try {
      auto writing = ref().read(accountingServiceProvider)->updateSetting(std::move(key), std::move(value));
      co_await writing;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    // Only a write that went through is followed by a reload; after a failed one stored_ is still
    // what the service last returned. load() catches and reports its own errors, so a failed
    // reload is not mistaken here for a failed write.
    if (!failure) {
      auto reloading = load();
      co_await reloading;
    }
    // This waits for the reload: dropped any earlier, the pick would give way to the old stored
    // value until the new one arrived. After a switch's change picked_ is already empty and the
    // call only redraws.
    setState([this] { picked_.reset(); });
    if (failure) showFloatingMessage(context(), {.text = *failure});
  }

  // Not a coroutine itself: it notes the pick at once and returns change()'s own task, so the
  // dropdown's action lasts as long as the write and the reload. The pick is copied into picked_
  // before value is moved into change().
  Task<void> pick(std::string value) {
    setState([&] { picked_ = value; });
    return change(kRevenueRecognitionKey, std::move(value));
  }

  // The row and its switch flip the one setting.
  Node switchCard(const std::string& title, const char* line, const char* key, bool on) {
    // The closure outlives this call, so it owns a copy of the key.
    const std::string k = key;
    // The new value is worked out from the setting as drawn, not from the bool the switch passes:
    // drawn with on true, both the row and the switch send false.
    auto flip = [this, k, on] { return change(k, !on); };
    return make<widgets::QuorvelCard>(
        widgets::QuorvelCardProps{.child = ListTile({.title = Text(title),
                                                     .subtitle = line ? Text(line) : Node(),
                                                     .trailing = Switch({.value = on,
                                                                         .action = [flip](bool) { return flip(); },
                                                                         .actionKey = kChangeKey,
                                                                         .semantics = {.label = title}}),
                                                     .action = flip,
                                                     .actionKey = kChangeKey}),
                                  .padding = EdgeInsets::all(4),
                                  .margin = EdgeInsets::ltrb(0, 0, 0, 12)});
  }

  Node recognitionCard(const AutomationSettings& s) {
    // The pick wins over the stored value while it is set. With kRecognizeOnPayment stored and
    // kRecognizeOnDelivery just picked, the dropdown shows delivery until change() ends, then
    // whatever stored_ holds.
    const std::string shown = picked_.value_or(s.revenueRecognition);
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child =
            Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
                   {DropdownOf<std::string>({.items = {{kRecognizeOnPayment, "When payment is received"},
                                                       {kRecognizeOnDelivery, "When order is delivered / collected"}},
                                             .value = shown,
                                             .action = [this](std::string v) { return pick(std::move(v)); },
                                             .actionKey = kChangeKey,
                                             .label = "Recognize sales revenue"}),
                    Text("On delivery: advance payments post to customer deposits until pickup",
                         {.style = {.fontSize = 13}})}),
        .padding = EdgeInsets::all(16),
        .margin = EdgeInsets::ltrb(0, 0, 0, 12)});
  }

  // The route is captured by value because the tap comes after this call has returned. line must
  // not be null here, unlike in switchCard(), since a std::string is built from it.
  Node navTile(const char* title, const char* line, const char* icon, std::string route) {
    return make<widgets::CommerceNavTile>(widgets::CommerceNavTileProps{
        .title = title,
        .icon = icon,
        .onTap = [this, route] { detach(platform::Router::of(context()).pushAny(route)); },
        .subtitle = std::string(line)});
  }

  Node content(const AutomationSettings& s) {
    return ListView(
        {make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
             .title = "Automation",
             .child = Text("Control how marketplace settlements post to your books.", {.style = {.fontSize = 13}}),
             .icon = "settings"}),
         SizedBox(std::nullopt, 12),
         switchCard("Auto-post on settlement", nullptr, kAutoPostOnSettlementKey, s.autoPostOnSettlement),
         switchCard("Accrual on delivered (AR)", "Debit AR / credit sales when order is delivered",
                    kAccrualOnDeliveredKey, s.accrualOnDelivered),
         recognitionCard(s),
         switchCard("Collection status on customer invoice", "Show pending pickup / delivery on PDFs and share links",
                    kShowCollectionOnInvoiceKey, s.showCollectionOnCustomerInvoice),
         navTile("Invoice payment details", "Bank & mobile money shown on invoices", "payments",
                 "/accounting/payment-details"),
         navTile("Invoice branding", "Templates and colors for PDF invoices", "palette",
                 "/accounting/invoice-branding")},
        EdgeInsets::all(16));
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    return Scaffold({.appBar = AppBar({.titleText = "Accounting settings",
                                       .leading = widgets::appBarBackButton(context, "/accounting")}),
                     .body = widgets::asyncValueView(
                         stored_, {.loadingMessage = "Loading settings…", .onRetry = [this] { retry(); }},
                         [&](const AutomationSettings& s) { return content(s); })});
  }
};

}  // namespace

std::unique_ptr<StateBase> AccountingSettingsPage::createState() const {
  return std::make_unique<AccountingSettingsPageState>();
}

}  // namespace hub::accounting
