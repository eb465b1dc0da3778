#pragma once
// InvoiceSummary: one farmer invoice as the accounting oversight lists it.
// Figures are kept as the answer wrote them; only the JSON true in
// "has_public_share" means a live public link.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::admin {

struct InvoiceSummary {
  std::optional<std::int64_t> id;  // none: cannot be revoked
  std::string number;              // "Invoice" when absent
  std::string farmer;              // the name, or "Farmer #" and the id
  std::string status;
  std::string total;     // as received
  std::string currency;  // "MWK" when absent
  bool hasPublicShare = false;

  static InvoiceSummary fromJson(const nlohmann::json& json);
  // "Farmer #7 · sent · 12500 MWK"
  std::string subtitle() const;
};

struct InvoiceSummariesAnswer {
  std::vector<InvoiceSummary> rows;
  std::int64_t total = 0;
};

}  // namespace hub::admin
