#pragma once
// FarmListPage ("/farms", and embedded as the home shell's Farms tab): the
// farms on this device at once, then the server's list merged in. It loads
// again on return from creating a farm, after every sync pass and on pull to
// refresh, so a farm created offline gains its server id and its actions as
// soon as the sync has pushed it.

#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::farms {

// The status pill's text: the status with its first character upper-cased,
// "Unknown" when there is none (or it is empty).
std::string farmStatusLabel(const std::optional<std::string>& status);
// The status pill's colour by the lower-cased status.
engine::Color farmStatusColor(const std::string& status);

class FarmListPage final : public engine::StatefulComponent {
 public:
  explicit FarmListPage(bool embedded = false) : embedded(embedded) {}
  bool embedded;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farms
