/*
 * Edits the seller's payment text, delivery note and pickup windows as one record. load() copies
 * the stored record into text controllers and a list of windows, form() shows them, and save()
 * gathers them into a new record and sends it. Windows are added and removed in the local list, so
 * those changes reach the back end with the next save and not before. The form is built from that
 * shared state on each rebuild, which is why changes to the list go through setState.
 */
#include "features/seller_tools/presentation/pages/seller_fulfillment_settings_page.h"

#include "core/network/format_api_error.h"
#include "features/accounting/data/accounting_service.h"
#include "features/seller_tools/data/seller_fulfillment_settings.h"
#include "features/seller_tools/presentation/widgets/pickup_locations_editor.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"

namespace hub::seller_tools {

using namespace engine;

namespace {

class SellerFulfillmentSettingsPageState final : public platform::ConsumerState<SellerFulfillmentSettingsPage> {
  // The record is written whole, so nothing can be saved before a load has
  // succeeded: a failed load never replaces the stored record with an empty
  // form.
  platform::AsyncValue<bool> loaded_ = platform::AsyncValue<bool>::loading();
  // The first three belong to the stored record. The last three are the draft of a new pickup
  // window; save() does not read them, so text left there is not stored until addWindow() has
  // moved it into the list.
  TextEditingController payment_, fee_, instructions_, label_, start_, end_;
  // Kept in the order loaded, with new windows at the end; the same order is shown and sent. A
  // window's position here is what its remove button uses to find it.
  std::vector<PickupWindow> windows_;

  void initState() override { detach(load()); }

  // Fills the form from the stored record and replaces what was in the three record fields and the
  // window list. It leaves the draft fields of a new window alone.
  Task<void> load() {
    setState([this] { loaded_ = platform::AsyncValue<bool>::loading(); });
    try {
      auto loading = loadFulfillmentSettings(ref().read(accounting::accountingServiceProvider));
      auto settings = co_await loading;
      // The values and the loaded mark are set in one step, so save() cannot pass its check while
      // the fields are still unfilled. The windows are moved out of the local record, which is not
      // used afterwards.
      setState([&] {
        payment_.setText(settings.paymentMethodsText);
        fee_.setText(settings.deliveryFeeText);
        instructions_.setText(settings.instructions);
        windows_ = std::move(settings.pickupWindows);
        loaded_ = platform::AsyncValue<bool>::data(true);
      });
    } catch (const Cancelled&) {
      // Cancellation is not a load error: it is passed on and the state stays as it was.
      throw;
    } catch (...) {
      auto error = std::current_exception();
      setState([&] { loaded_ = platform::AsyncValue<bool>::error(error); });
    }
  }

  Task<void> save() {
    // Guards the rule stated at the loaded mark inside save() itself, so it holds however the call
    // is made. The return is silent, with no message.
    if (!loaded_.hasValue()) co_return;
    // A snapshot kept in the coroutine for the whole request. Edits made while it is being sent
    // are not part of it and need another save.
    const SellerFulfillmentSettings settings{.paymentMethodsText = payment_.text(),
                                             .deliveryFeeText = fee_.text(),
                                             .instructions = instructions_.text(),
                                             .pickupWindows = windows_};
    // The success text is set beforehand and replaced if the request throws, so one call at the
    // end reports either outcome.
    std::string message = "Settings saved";
    try {
      auto saving = saveFulfillmentSettings(ref().read(accounting::accountingServiceProvider), settings);
      co_await saving;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      message = formatApiError(std::current_exception());
    }
    showFloatingMessage(context(), {.text = message});
  }

  // Turns the draft into a window. When newPickupWindow() gives none, the method stops without a
  // message and the typed text stays for correction. On success the window is appended and the
  // draft emptied in the same setState, so the next build shows the new card and blank fields
  // together.
  void addWindow() {
    auto window = newPickupWindow(label_.text(), start_.text(), end_.text());
    if (!window) return;
    setState([&] {
      windows_.push_back(std::move(*window));
      label_.clear();
      start_.clear();
      end_.clear();
    });
  }

  Node header(std::string title, std::string icon) {
    return make<widgets::SectionHeader>(
        widgets::SectionHeaderProps{.title = std::move(title), .icon = std::move(icon)});
  }

  Node windowCard(std::size_t index) {
    // This reference is for building the card only. The remove handler captures the index by value
    // instead, because a reference into the vector would not survive its growth or an erase.
    const PickupWindow& window = windows_[index];
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = ListTile({.title = Text(window.label),
                           .subtitle = Text(window.start + " – " + window.end),
                           .trailing = IconButton({.onPressed =
                                                       [this, index] {
                                                         setState([&] {
                                                           // Later windows move down by one, so their cards
                                                           // need new indexes, which the rebuild after setState
                                                           // provides. Removing index 1 of A, B, C leaves A, C,
                                                           // and C's card is then made with index 1.
                                                           windows_.erase(windows_.begin() + std::ptrdiff_t(index));
                                                         });
                                                       },
                                                   .icon = "delete_outline",
                                                   .tooltip = "Remove pickup window"})}),
        .padding = EdgeInsets::all(0),
        .margin = EdgeInsets::ltrb(0, 0, 0, 8)});
  }

  // Puts the rows in display order. The pickup locations widget in the middle is created without
  // arguments, and save() collects nothing from it, so it stands apart from the record edited
  // here.
  Node form() {
    std::vector<Node> rows = {
        make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
            .title = "Off-platform payments",
            .child = Text("Quorvel does not process buyer payments. Tell customers how to pay you (cash, mobile "
                          "money, bank transfer)."),
            .icon = "payments"}),
        header("Payment methods", "account_balance_wallet"),
        TextField({.controller = &payment_,
                   .label = "Shown to buyers at checkout",
                   .multiline = true,
                   .maxLines = 2,
                   .keyboard = KeyboardType::Multiline}),
        make<FarmerPickupLocationsManager>(), header("Pickup time windows", "schedule")};
    // Counts by index rather than by element, since windowCard() needs the position for its remove
    // button.
    for (std::size_t i = 0; i < windows_.size(); ++i) rows.push_back(windowCard(i));
    rows.push_back(TextField({.controller = &label_, .label = "Label"}));
    rows.push_back(Row({.spacing = 8}, {Expanded(TextField({.controller = &start_, .label = "Start (ISO datetime)"})),
                                        Expanded(TextField({.controller = &end_, .label = "End (ISO datetime)"}))}));
    rows.push_back(
        Align(Alignment::centerLeft(),
              OutlinedButton({.onPressed = [this] { addWindow(); }, .label = "Add pickup window", .icon = "add"})));
    rows.push_back(header("Delivery & instructions", "local_shipping"));
    rows.push_back(TextField({.controller = &fee_, .label = "Delivery fee / pickup info"}));
    rows.push_back(TextField({.controller = &instructions_,
                              .label = "Instructions for buyers",
                              .multiline = true,
                              .maxLines = 4,
                              .keyboard = KeyboardType::Multiline}));
    rows.push_back(FilledButton({.action = [this] { return save(); }, .label = "Save settings", .icon = "save"}));
    return ScrollView(
        {.padding = EdgeInsets::all(16)},
        Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12}, std::move(rows)));
  }

  // The form is offered through the async view, so while loading or after a failure the user sees
  // progress or Retry in the body, with the app bar and its way back still in place.
  Node build(BuildContext& context, platform::WidgetRef&) override {
    return Scaffold(
        {.appBar = AppBar({.titleText = "Fulfillment & payments",
                           .leading = widgets::appBarBackButton(context, "/marketplace/seller")}),
         .body = widgets::asyncValueView(
             loaded_,
             {.loadingMessage = "Loading settings…", .onRetry = [this] { detach(load()); }, .retryLabel = "Retry"},
             [&](bool) { return form(); })});
  }
};

}  // namespace

std::unique_ptr<StateBase> SellerFulfillmentSettingsPage::createState() const {
  return std::make_unique<SellerFulfillmentSettingsPageState>();
}

}  // namespace hub::seller_tools
