/*
 * Builds the listing form's inputs and moves their text in and out. The six controllers are the
 * only store: build() binds the fields to them, fill() overwrites them and text() reads them back
 * unparsed. Validators answer with a message to refuse a value, or with nothing to accept it. They
 * deliberately let unreadable numbers through, since those are named at the save.
 */
#include "features/seller_tools/presentation/widgets/listing_form_fields.h"

#include "core/utils/decimal_amount.h"
#include "platform/json/number_text.h"

namespace hub::seller_tools {
namespace {

using namespace engine;

// Keeps the pointer, not a copy, so the message must outlive the validator; the string literals
// passed below do.
std::function<std::optional<std::string>(const std::string&)> requiredListingField(const char* message) {
  return [message](const std::string& v) -> std::optional<std::string> {
    if (v.empty()) return std::string(message);
    return std::nullopt;
  };
}

// A quantity read as a number must be above 0 (one that is no number is
// named when the form is saved).
std::function<std::optional<std::string>(const std::string&)> listingQuantityField(const char* message,
                                                                                   const char* notAboveZero) {
  return [message, notAboveZero](const std::string& v) -> std::optional<std::string> {
    if (v.empty()) return std::string(message);
    // Refuses only a value that was read: "0" and "-2" get the message, while "abc" gives no value
    // and passes.
    if (auto value = platform::parseNumber(v); value && *value <= 0) return std::string(notAboveZero);
    return std::nullopt;
  };
}

// A price must also fit an exact amount, and be above 0.
std::function<std::optional<std::string>(const std::string&)> listingPriceField() {
  return [](const std::string& v) -> std::optional<std::string> {
    if (v.empty()) return std::string("Please enter price");
    // Asked before parsing, because the next test lets through any text that yields no amount.
    if (DecimalAmount::tooLarge(v)) return std::string(kAmountTooLargeMessage);
    if (auto value = DecimalAmount::parse(v); value && value->sign() <= 0)
      return std::string(marketplace::kPriceNotAboveZero);
    return std::nullopt;
  };
}

}  // namespace

// The fields hold pointers to this object's controllers, so it must outlive the nodes returned
// here and must not be moved while they are in use.
std::vector<Node> ListingFields::build(bool enabled) {
  // Each field goes through this helper, so one flag switches all six; a field added without it
  // would stay editable.
  auto field = [enabled](TextFieldProps props) {
    props.enabled = enabled;
    return TextField(std::move(props));
  };
  // Description is the one field without a validator and may be left empty. Price shares a row
  // with unit, and quantity with minimum order.
  return {
      field({.controller = &name_,
             .label = "Product Name *",
             .validator = requiredListingField("Please enter product name")}),
      field({.controller = &description_, .label = "Description", .multiline = true, .minLines = 3, .maxLines = 3}),
      Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 16},
          {Expanded(field({.controller = &price_,
                           .label = "Price per Unit *",
                           .keyboard = KeyboardType::Decimal,
                           .validator = listingPriceField()})),
           Expanded(field({.controller = &unit_,
                           .label = "Unit (kg, ton, etc.) *",
                           .validator = requiredListingField("Please enter unit")}))}),
      Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 16},
          {Expanded(
               field({.controller = &quantity_,
                      .label = "Quantity Available *",
                      .keyboard = KeyboardType::Decimal,
                      .validator = listingQuantityField("Please enter quantity", marketplace::kQuantityNotAboveZero)})),
           Expanded(field({.controller = &minOrder_,
                           .label = "Min Order Qty *",
                           .keyboard = KeyboardType::Decimal,
                           .validator = listingQuantityField("Please enter minimum order quantity",
                                                             marketplace::kMinOrderNotAboveZero)}))}),
  };
}

// Hands over the text exactly as typed, with no trimming or number reading.
marketplace::ListingText ListingFields::text() const {
  return {.name = name_.text(),
          .description = description_.text(),
          .price = price_.text(),
          .quantity = quantity_.text(),
          .unit = unit_.text(),
          .minOrder = minOrder_.text()};
}

// Replaces all six texts, including the "1.0" the constructor puts in the minimum order; an empty
// member therefore clears its field.
void ListingFields::fill(const marketplace::ListingText& text) {
  name_.setText(text.name);
  description_.setText(text.description);
  price_.setText(text.price);
  quantity_.setText(text.quantity);
  unit_.setText(text.unit);
  minOrder_.setText(text.minOrder);
}

}  // namespace hub::seller_tools
