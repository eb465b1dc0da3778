#pragma once
// The app's locations of one invoice.

#include <cstdint>
#include <string>

namespace hub::invoicing {

inline std::string invoiceLocation(std::int64_t invoiceId) {
  return "/accounting/invoices/" + std::to_string(invoiceId);
}
inline std::string invoiceEditLocation(std::int64_t invoiceId) { return invoiceLocation(invoiceId) + "/edit"; }

}  // namespace hub::invoicing
