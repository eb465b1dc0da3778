#include "features/booking/presentation/widgets/confirm_delete_dialog.h"

#include "features/crm_leads/presentation/widgets/crm_confirm_dialog.h"

namespace hub::booking {

using nlohmann::json;

engine::Task<bool> confirmDeleteDialog(engine::BuildContext& context, std::string title, std::string message,
                                       std::function<engine::Task<void>()> remove) {
  auto asking = crm_leads::showCrmConfirmDialog(context, {.title = std::move(title),
                                                          .message = std::move(message),
                                                          .confirmLabel = "Delete",
                                                          .destructive = true,
                                                          .action = [remove]() -> engine::Task<json> {
                                                            auto removing = remove();
                                                            co_await removing;
                                                            co_return json(true);
                                                          }});
  const auto done = co_await asking;
  co_return done.has_value();
}

}  // namespace hub::booking
