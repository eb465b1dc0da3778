#pragma once
// AccountDataPortabilityPage: downloads the account package and saves it
// where the user picks; imports a package and shows the back end's summary.

#include <string>

#include "engine/ui/component.h"
#include "platform/intl/date_time.h"

namespace hub::profile {

class AccountDataPortabilityPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

// "quorvel-account-" + the local date of `now` (yyyy-MM-dd) + ".quorvel".
std::string accountPackageFileName(const platform::DateTime& now);

}  // namespace hub::profile
