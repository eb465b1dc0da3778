/*
 * Returns a callable that passes the caller's context to the booking client form and hands back
 * its task.
 */
#include "features/accounting/presentation/providers/client_form_sheet_provider.h"

#include "features/booking/presentation/sheets/client_form_sheet.h"

namespace hub::accounting {

ShowClientFormSheet openClientFormSheet() {
  return [](engine::BuildContext& context) { return booking::showClientFormSheet(context); };
}

}  // namespace hub::accounting
