/*
 * Builds the client form's inputs and converts between their text and client data. nodes() binds
 * each input to a controller of the struct, contact() and splitTagNames() turn typed text into
 * values to save, and fill() goes the other way. The name is read separately by the caller, since
 * contact() leaves it out, as it does the tags.
 */
#include "features/booking/presentation/widgets/client_form_fields.h"

#include "core/utils/text.h"

namespace hub::booking {

using namespace engine;

namespace {

// Blank input, such as three spaces, becomes none, so it is not passed on as an empty value.
std::optional<std::string> valueOf(const TextEditingController& field) {
  std::string text = trim(field.text());
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

std::vector<std::string> splitTagNames(const std::string& text) {
  std::vector<std::string> names;
  std::size_t start = 0;
  // For "a, ,b" the pieces start at 0, 2 and 4, and the blank one is dropped; start then becomes
  // 6, past the size of 5, and the loop ends. The last piece has no comma after it, so the text's
  // size stands in for one. A start equal to the size is still valid for substr and gives an empty
  // piece.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    std::string name = trim(text.substr(start, comma - start));
    if (!name.empty()) names.push_back(std::move(name));
    start = comma + 1;
  }
  return names;
}

// The inputs hold pointers to this struct's controllers, so it must stay in place and outlive
// them.
std::vector<Node> ClientFormFields::nodes(bool withTags) {
  std::vector<Node> fields{
      TextField({.controller = &name,
                 .label = "Name *",
                 .hint = "Client or business name",
                 .action = KeyboardAction::Next,
                 .capitalization = TextCapitalization::Words,
                 .validator = [](const std::string& v) -> std::optional<std::string> {
                   if (trim(v).empty()) return std::string("Required");
                   return std::nullopt;
                 }}),
      TextField({.controller = &phone, .label = "Phone", .hint = "Contact number", .keyboard = KeyboardType::Phone}),
      TextField({.controller = &email, .label = "Email", .hint = "Email address", .keyboard = KeyboardType::Email}),
      TextField({.controller = &address,
                 .label = "Address",
                 .hint = "Delivery or contact address",
                 .multiline = true,
                 .minLines = 2,
                 .maxLines = 2})};
  if (withTags)
    fields.push_back(TextField({.controller = &tags, .label = "Tags", .hint = "wholesale, eggs (comma-separated)"}));
  fields.push_back(TextField({.controller = &notes,
                              .label = "Notes",
                              .hint = "Any extra details",
                              .multiline = true,
                              .minLines = 3,
                              .maxLines = 3}));
  return fields;
}

ClientContact ClientFormFields::contact() const {
  return {.phone = valueOf(phone), .email = valueOf(email), .address = valueOf(address), .notes = valueOf(notes)};
}

// Tags are not touched: whatever that field held stays.
void ClientFormFields::fill(const ClientRecord& client) {
  name.setText(client.name);
  phone.setText(client.phone);
  email.setText(client.email);
  address.setText(client.address);
  notes.setText(client.notes);
}

}  // namespace hub::booking
