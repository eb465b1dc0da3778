#pragma once
// The six text fields both listing forms share, their layout and their
// messages. A field is refused when empty, and a number field when it reads
// as 0 or below; spaces pass, and text that is no number is named when the
// form is saved.

#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "features/marketplace/data/product_listing.h"

namespace hub::seller_tools {

class ListingFields {
 public:
  ListingFields() { minOrder_.setText("1.0"); }

  // Read-only when `enabled` is false (a listing already created).
  std::vector<engine::Node> build(bool enabled = true);
  marketplace::ListingText text() const;
  void fill(const marketplace::ListingText& text);
  const engine::TextEditingController& name() const { return name_; }

 private:
  engine::TextEditingController name_, description_, price_, quantity_, unit_, minOrder_;
};

}  // namespace hub::seller_tools
