#pragma once
// The app's locations of one bill.

#include <cstdint>
#include <string>

namespace hub::bills_expenses {

inline std::string billLocation(std::int64_t billId) { return "/accounting/bills/" + std::to_string(billId); }
inline std::string billEditLocation(std::int64_t billId) { return billLocation(billId) + "/edit"; }

}  // namespace hub::bills_expenses
