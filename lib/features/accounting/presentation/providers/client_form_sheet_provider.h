#pragma once
// The quick client form of the bookings, reached through one replaceable
// function: a customer of the books is a booking client, added with that
// form, and the back end keeps the accounting contact of each client. Tests
// put a function of their own in its place.

#include <functional>
#include <optional>

#include "engine/async/task.h"
#include "engine/ui/build_context.h"
#include "features/booking/data/client_form_result.h"
#include "platform/state/provider.h"

namespace hub::accounting {

// Opens the form as a bottom sheet; none when it was dismissed.
using ShowClientFormSheet =
    std::function<engine::Task<std::optional<booking::ClientFormResult>>(engine::BuildContext& context)>;

ShowClientFormSheet openClientFormSheet();

inline const auto clientFormSheetProvider = platform::Provider<ShowClientFormSheet>(
    [](platform::Ref) { return openClientFormSheet(); }, "clientFormSheetProvider");

}  // namespace hub::accounting
