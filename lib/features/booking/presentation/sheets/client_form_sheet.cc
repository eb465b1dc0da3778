/*
 * Collects a new client's details in a modal sheet and creates the client through the service.
 * Saving runs in a fixed order: validate the form, read the fields, await the service, then close
 * the sheet or show the error. The field controllers live in the state, so what was typed survives
 * rebuilds and a failed save.
 */
#include "features/booking/presentation/sheets/client_form_sheet.h"

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "features/booking/data/farmer_client_service.h"
#include "features/booking/presentation/widgets/client_form_fields.h"
#include "platform/state/ui/consumer.h"

namespace hub::booking {
namespace {

using namespace engine;

class ClientFormSheet final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

class ClientFormSheetState final : public platform::ConsumerState<ClientFormSheet> {
  Task<void> save() {
    // With a blank name the name field's validator fails, and nothing is sent.
    if (!form_.validate()) co_return;
    const std::vector<std::string> tags = splitTagNames(fields_.tags.text());
    auto service = ref().read(farmerClientServiceProvider);
    // At most one of these two gets filled. Both empty means the service call succeeded but gave
    // no client to hand back.
    std::optional<ClientFormResult> result;
    std::optional<std::string> failure;
    try {
      auto creating = service->createClient(trim(fields_.name.text()), fields_.contact(), tags);
      result = ClientFormResult::ofCreated(co_await creating);
    } catch (const Cancelled&) {
      // Cancellation is passed on, not shown to the user as a failed save; this handler has to
      // come before the catch-all.
      throw;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      // The sheet stays open after a failure, with the fields intact for another try.
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    if (result) {
      Navigator::of(context()).pop(*result);
      co_return;
    }
    // Shown before the pop, while the sheet that supplies the context is still open.
    showFloatingMessage(context(), {.text = "Client saved"});
    Navigator::of(context()).pop();
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto& t = theme::themeOf(context);
    std::vector<Node> children{
        Text("Add client", {.style = t.textTheme.titleLarge.merged({.fontWeight = 700})}),
        Text("Saved to your client list and available when creating invoices.",
             {.style = t.textTheme.bodySmall.merged({.color = t.colorScheme.onSurfaceVariant})})};
    for (auto& field : fields_.nodes(true)) children.push_back(std::move(field));
    children.push_back(FilledButton({.action = [this] { return save(); }, .label = "Save client", .fullWidth = true}));
    return ScrollView(
        {.padding = EdgeInsets::ltrb(24, 8, 24, 24)},
        Form({.controller = &form_,
              .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                              std::move(children))}));
  }

  FormController form_;
  ClientFormFields fields_;
};

std::unique_ptr<StateBase> ClientFormSheet::createState() const { return std::make_unique<ClientFormSheetState>(); }

}  // namespace

Task<std::optional<ClientFormResult>> showClientFormSheet(BuildContext& context) {
  return showModalBottomSheet<ClientFormResult>(context, [](BuildContext&) { return make<ClientFormSheet>(); },
                                                {.showDragHandle = true, .scrollControlled = true});
}

}  // namespace hub::booking
