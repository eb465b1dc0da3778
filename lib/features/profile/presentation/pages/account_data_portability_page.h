#pragma once
// AccountDataPortabilityPage: downloads the account package and saves it
// where the user picks; imports a package and shows the back end's summary.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/component.h"
#include "platform/intl/date_time.h"

namespace hub::profile {

class AccountDataPortabilityPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

// "quorvel-account-" + the local date of `now` (yyyy-MM-dd) + ".quorvel".
std::string accountPackageFileName(const platform::DateTime& now);

// Whether the summary card shows: when any of "created", "warnings" and
// "team_temp_passwords" has an entry, so temporary passwords are never hidden.
bool importSummaryHasContent(const nlohmann::ordered_json& answer);

}  // namespace hub::profile
