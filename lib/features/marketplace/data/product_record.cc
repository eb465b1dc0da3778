/*
 * Decodes a listing record into a Product and writes the JSON bodies that go the other way. Most
 * members have a fallback for a missing key, and the record itself is copied into `raw` at the
 * end. One status helper serves both the decoder and the check on undecoded records, so the two
 * agree on what a missing status means. The create and edit bodies share their first six keys and
 * differ in how they write an unset farm or an empty list of pickup points.
 */
#include "features/marketplace/data/product_record.h"

#include "core/utils/amount_fields.h"
#include "features/marketplace/data/member_as_sent.h"
#include "platform/json/json_fields.h"

namespace hub::marketplace {

namespace {

using nlohmann::json;
using ordered = nlohmann::ordered_json;

}  // namespace

Product Product::fromJson(const json& record) {
  platform::requireObject(record, "product");
  Product p;
  // An absent or null id leaves the member unset. Anything else goes through requiredInt, so a
  // malformed id throws instead of passing for a listing without one.
  if (const json* id = platform::member(record, "id"); id && !id->is_null()) p.id = platform::requiredInt(record, "id");
  p.name = platform::textOr(record, "name", "");
  p.description = platform::optionalText(record, "description");
  p.pricePerUnit = amountOr(record, "price_per_unit");
  p.priceText = memberAsSent(record, "price_per_unit");
  p.unit = platform::textOr(record, "unit", "");
  p.quantityAvailable = platform::realOr(record, "quantity_available", 0);
  p.quantityText = memberAsSent(record, "quantity_available");
  p.minOrderQuantity = platform::realOr(record, "min_order_quantity", 1);
  p.status = statusOf(record);
  p.farmerId = platform::optionalInt(record, "farmer_id");
  p.farmId = platform::optionalInt(record, "farm_id");
  p.categoryId = platform::optionalInt(record, "category_id");
  p.organicCertified = platform::boolAt(record, "organic_certified").value_or(false);
  p.isFeatured = platform::boolAt(record, "is_featured").value_or(false);
  p.raw = record;
  return p;
}

std::string Product::statusOf(const json& record) {
  return platform::optionalText(record, "status").value_or(std::string(product_status::active));
}

// Uses the decoder's fallbacks: a record with quantity 3 and no status is available, while an
// active one without a quantity reads as 0 and is not.
bool Product::isAvailable(const json& record) {
  return statusOf(record) == product_status::active && platform::realOr(record, "quantity_available", 0) > 0;
}

bool Product::available() const { return status == product_status::active && quantityAvailable > 0; }

namespace {

// The six keys every listing body starts with, in the back end's order.
ordered commonKeys(const ListingForm& form) {
  ordered body;
  body["name"] = form.name;
  // Both arms are wrapped in `ordered` because a conditional needs one common type.
  body["description"] = form.description.empty() ? ordered(nullptr) : ordered(form.description);
  body["price_per_unit"] = form.pricePerUnit.toJson();
  body["quantity_available"] = form.quantityAvailable;
  body["unit"] = form.unit;
  body["min_order_quantity"] = form.minOrderQuantity;
  return body;
}

}  // namespace

ordered ListingForm::createBody() const {
  ordered body = commonKeys(*this);
  if (farmId) body["farm_id"] = *farmId;
  if (!pickupLocationIds.empty()) body["pickup_location_ids"] = pickupLocationIds;
  return body;
}

ordered ListingForm::editBody() const {
  ordered body = commonKeys(*this);
  body["farm_id"] = farmId ? ordered(*farmId) : ordered(nullptr);
  body["pickup_location_ids"] = pickupLocationIds;
  return body;
}

json stockBody(double quantityAvailable) { return {{"quantity_available", quantityAvailable}}; }

json deactivateBody() { return {{"status", product_status::inactive}}; }

}  // namespace hub::marketplace
