#pragma once
// The farm form's fields as typed, and the bodies the create and edit
// screens send from them.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::farms {

struct FarmFormText {
  std::string name, description, location, latitude, longitude, totalArea;
};

struct FarmNumbers {
  std::optional<double> latitude, longitude, totalArea;
};

// Empty fields give none. Throws std::invalid_argument ("Invalid number: "
// + the text) for a field that is not a decimal number, so that nothing is
// sent or stored.
FarmNumbers parseFarmNumbers(const FarmFormText& text);

// The validator of "Total Area (acres)": a negative area is refused, since
// the server would store it and every per-acre figure would turn negative.
std::optional<std::string> totalAreaProblem(const std::string& text);

// POST "/farmers/farms": "logo_url" only when there is one.
nlohmann::json createFarmBody(const FarmFormText& text, const FarmNumbers& numbers,
                              const std::optional<std::string>& logoUrl);
// PUT "/farmers/farms/:id": always all eight keys, so a removed logo is sent
// as null and an unknown status goes back unchanged.
nlohmann::json editFarmBody(const FarmFormText& text, const FarmNumbers& numbers,
                            const std::optional<std::string>& status, const std::optional<std::string>& logoUrl);

}  // namespace hub::farms
