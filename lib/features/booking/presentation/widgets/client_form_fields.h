#pragma once
// The client form's fields, shared by the quick sheet (with tags) and the
// client form page (without): their controllers, their look and what they
// hold as the service takes it.

#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "features/booking/data/client_record.h"

namespace hub::booking {

// The names of a comma-separated tags text, trimmed, blanks dropped, in order.
std::vector<std::string> splitTagNames(const std::string& text);

struct ClientFormFields {
  engine::TextEditingController name, phone, email, address, tags, notes;

  // Name (required), phone, e-mail, address, tags when `withTags`, notes.
  std::vector<engine::Node> nodes(bool withTags);
  // The four optional values, trimmed; none where blank.
  ClientContact contact() const;
  // Fills the fields from a client record (empty text for a missing value).
  void fill(const ClientRecord& client);
};

}  // namespace hub::booking
