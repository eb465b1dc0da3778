#include "features/seller_tools/presentation/widgets/log_to_list_dialog.h"

#include "engine/async/uncaught.h"
#include "features/marketplace/data/marketplace_service.h"
#include "platform/json/json_values.h"
#include "platform/json/number_text.h"
#include "platform/routing/router.h"
#include "platform/state/ui/provider_scope.h"

namespace hub::seller_tools {

using namespace engine;
using nlohmann::json;

namespace {

struct ListingDraft {
  std::string name, quantity, price;
};

class ListingDialog final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

class ListingDialogState final : public State<ListingDialog> {
  TextEditingController name_, quantity_, price_;

 public:
  Node build(BuildContext& context) override {
    return Dialog(
        {.title = Text("List on marketplace?"),
         .content = Column(
             {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
             {TextField({.controller = &name_, .label = "Listing name"}),
              TextField({.controller = &quantity_, .label = "Quantity", .keyboard = KeyboardType::Decimal}),
              TextField({.controller = &price_, .label = "Price per unit (MWK)", .keyboard = KeyboardType::Decimal})}),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Skip"}),
                     FilledButton(
                         {.onPressed =
                              [this, &context] {
                                Navigator::of(context).pop(ListingDraft{name_.text(), quantity_.text(), price_.text()});
                              },
                          .label = "Create listing"})}});
  }
};

std::unique_ptr<StateBase> ListingDialog::createState() const { return std::make_unique<ListingDialogState>(); }

json typedNumber(const std::string& text) {
  auto x = platform::parseNumber(text);
  return x ? json(*x) : json(nullptr);
}

}  // namespace

Task<bool> showLogToListDialog(StateBase& caller, std::int64_t logId) {
  try {
    auto service = platform::ProviderScope::containerOf(caller.context()).read(marketplace::marketplaceServiceProvider);
    auto asking = showDialog<ListingDraft>(caller.context(), [](BuildContext&) { return make<ListingDialog>(); });
    auto draft = co_await asking;
    if (!draft) co_return false;
    json body = {{"log_id", logId}};
    if (!draft->name.empty()) body["name"] = draft->name;
    if (!draft->quantity.empty()) body["quantity"] = typedNumber(draft->quantity);
    if (!draft->price.empty()) body["price_per_unit"] = typedNumber(draft->price);
    std::optional<std::string> failure;
    json answer;
    try {
      auto posting = service->createDraftFromLog(std::move(body));
      answer = co_await posting;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = describeException(std::current_exception());
    }
    if (failure) {
      showFloatingMessage(caller.context(), {.text = *failure});
      co_return false;
    }
    const json* name = platform::member(answer, "name");
    showFloatingMessage(caller.context(),
                        {.text = "Listing submitted: " + (name ? platform::textAsReceived(*name) : std::string())});
    platform::Router::of(caller.context()).replace("/marketplace");
    co_return true;
  } catch (const Cancelled&) {
    throw;
  } catch (...) {
    // The caller waits for the dialog and goes on whatever happened in it.
  }
  co_return false;
}

}  // namespace hub::seller_tools
