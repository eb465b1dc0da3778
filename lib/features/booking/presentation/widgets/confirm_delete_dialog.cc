/*
 * Puts a delete question to the user through the crm_leads confirmation dialog, marked as
 * destructive.
 */
#include "features/booking/presentation/widgets/confirm_delete_dialog.h"

#include "features/crm_leads/presentation/widgets/crm_confirm_dialog.h"

namespace hub::booking {

engine::Task<bool> confirmDeleteDialog(engine::BuildContext& context, std::string title, std::string message,
                                       std::function<engine::Task<void>()> remove) {
  // The removal is handed over, not run here, so nothing is deleted before the dialog calls it.
  // Its outcome comes back through the awaited task.
  auto asking = crm_leads::showCrmConfirmDialog(context, {.title = std::move(title),
                                                          .message = std::move(message),
                                                          .confirmLabel = "Delete",
                                                          .destructive = true,
                                                          .action = std::move(remove)});
  co_return co_await asking;
}

}  // namespace hub::booking
