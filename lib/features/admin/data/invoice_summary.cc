#include "features/admin/data/invoice_summary.h"

#include "platform/json/json_fields.h"

namespace hub::admin {

using nlohmann::json;

InvoiceSummary InvoiceSummary::fromJson(const json& json) {
  platform::requireObject(json, "invoice");
  InvoiceSummary invoice;
  if (auto id = json.find("id"); id != json.end() && id->is_number_integer()) invoice.id = id->get<std::int64_t>();
  invoice.number = platform::optionalAsReceived(json, "invoice_number").value_or("Invoice");
  // Without a name the id identifies the farmer, as in "Farmer #7"; with neither, the text is just
  // "Farmer #".
  invoice.farmer = platform::optionalAsReceived(json, "farmer_name")
                       .value_or("Farmer #" + platform::optionalAsReceived(json, "farmer_id").value_or(""));
  invoice.status = platform::optionalAsReceived(json, "status").value_or("");
  invoice.total = platform::optionalAsReceived(json, "total").value_or("");
  invoice.currency = platform::optionalAsReceived(json, "currency").value_or("MWK");
  auto share = json.find("has_public_share");
  // The type is tested before get<bool>(), which throws on anything but a boolean; "true" or 1
  // therefore counts as not shared.
  invoice.hasPublicShare = share != json.end() && share->is_boolean() && share->get<bool>();
  return invoice;
}

std::string InvoiceSummary::subtitle() const {
  return farmer + " \u00b7 " + status + " \u00b7 " + total + " " + currency;
}

}  // namespace hub::admin
