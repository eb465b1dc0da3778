/*
 * Reads one category record field by field, so a missing id or name leaves that member empty.
 */
#include "features/marketplace/data/product_category.h"

#include "platform/json/json_values.h"

namespace hub::marketplace {

ProductCategory ProductCategory::fromJson(const nlohmann::json& record) {
  ProductCategory c;
  c.id = platform::intAt(record, "id");
  // A null name stays none, not text.
  if (const auto* name = platform::member(record, "name"); name && !name->is_null())
    c.name = platform::textAsReceived(*name);
  return c;
}

}  // namespace hub::marketplace
