/*
 * Shows a small sheet that creates a lead from a name and a phone. A successful save closes the
 * sheet with the new lead's ref, which completes the task given to the caller; a failure keeps it
 * open. Leaving for the full form closes it without a result.
 */
#include "features/crm/presentation/sheets/lead_form_sheet.h"

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "features/crm/data/crm_service.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"

namespace hub::crm {
namespace {

using namespace engine;

class QuickAddSheet final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

class QuickAddSheetState final : public platform::ConsumerState<QuickAddSheet> {
  Task<void> add() {
    const std::string name = trim(name_.text());
    // A blank name sends nothing and leaves the sheet open.
    if (name.empty()) co_return;
    auto service = ref().read(crmServiceProvider);
    std::optional<CrmLeadRef> created;
    std::optional<std::string> failure;
    try {
      auto creating = service->quickAddLead(name, trim(phone_.text()));
      created = co_await creating;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    // The sheet stays open with both fields as typed, so the farmer can try again.
    if (failure) {
      showFloatingMessage(context(), {.text = "Error: " + *failure});
      co_return;
    }
    // Without a failure the service has returned a ref, so created holds a value here.
    Navigator::of(context()).pop(*created);
  }

  // What was typed is not passed on to the full form.
  void moreFields() {
    // The router is looked up before the pop, because the context belongs to the sheet that the
    // pop closes.
    auto& router = platform::Router::of(context());
    Navigator::of(context()).pop();
    detach(router.pushAny("/crm/leads/new"));
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto& t = theme::themeOf(context);
    return Padding(EdgeInsets::ltrb(24, 8, 24, 24),
                   Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                          {Text("Quick add lead", {.style = t.textTheme.titleLarge}),
                           TextField({.controller = &name_, .label = "Name *", .action = KeyboardAction::Next}),
                           TextField({.controller = &phone_, .label = "Phone", .keyboard = KeyboardType::Phone}),
                           FilledButton({.action = [this] { return add(); }, .label = "Add lead", .fullWidth = true}),
                           TextButton({.onPressed = [this] { moreFields(); }, .label = "More fields…"})}));
  }

  TextEditingController name_, phone_;
};

std::unique_ptr<StateBase> QuickAddSheet::createState() const { return std::make_unique<QuickAddSheetState>(); }

}  // namespace

Task<std::optional<CrmLeadRef>> showLeadFormSheet(BuildContext& context) {
  return showModalBottomSheet<CrmLeadRef>(context, [](BuildContext&) { return make<QuickAddSheet>(); },
                                          {.scrollControlled = true});
}

}  // namespace hub::crm
