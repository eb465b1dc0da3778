#pragma once
// The quick client form of the bookings, reached through one replaceable
// function: a customer of the books is a booking client, added with that
// form, and the back end keeps the accounting contact of each client. Until
// the form is part of the app the provider holds no function, and the pages
// that offer "add a customer" leave that choice out.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/async/task.h"
#include "engine/ui/build_context.h"
#include "platform/state/provider.h"

namespace hub::accounting {

// What the form saved.
struct ClientFormResult {
  std::optional<std::int64_t> clientId;
  std::string name;
  std::optional<std::int64_t> accountingContactId;
  std::optional<std::string> email;
  std::optional<std::string> phone;
};

// Opens the form as a bottom sheet; none when it was dismissed.
using ShowClientFormSheet = std::function<engine::Task<std::optional<ClientFormResult>>(engine::BuildContext& context)>;

inline const auto clientFormSheetProvider = platform::Provider<ShowClientFormSheet>(
    [](platform::Ref) { return ShowClientFormSheet(); }, "clientFormSheetProvider");

}  // namespace hub::accounting
