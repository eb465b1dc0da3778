/*
 * Builds the input fields common to the farm forms and collects their texts; the fields and text()
 * meet in the same controllers.
 */
#include "features/farms/presentation/widgets/farm_form_fields.h"

namespace hub::farms {

using namespace engine;

FarmFormText FarmFormControllers::text() const {
  // The order here must match the members of FarmFormText, since six texts would also compile in a
  // wrong order.
  return {name.text(), description.text(), location.text(), latitude.text(), longitude.text(), totalArea.text()};
}

// The fields keep pointers into f, so f has to outlive the nodes returned.
std::vector<Node> farmFormFields(FarmFormControllers& f) {
  // "Empty" is a text of length zero: a name of spaces passes, as the server decides on it.
  auto required = [](const char* message) {
    // The message is captured as a pointer and copied to a string on failure, so it must be a
    // literal or live as long as the field.
    return [message](const std::string& v) -> std::optional<std::string> {
      if (v.empty()) return std::string(message);
      return std::nullopt;
    };
  };
  return {
      TextField({.controller = &f.name, .label = "Farm Name *", .validator = required("Please enter farm name")}),
      TextField({.controller = &f.description, .label = "Description", .multiline = true, .maxLines = 3}),
      TextField({.controller = &f.location, .label = "Location *", .validator = required("Please enter location")}),
      Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 12},
          {Expanded(TextField({.controller = &f.latitude, .label = "Latitude", .keyboard = KeyboardType::Number})),
           Expanded(TextField({.controller = &f.longitude, .label = "Longitude", .keyboard = KeyboardType::Number}))}),
      TextField({.controller = &f.totalArea,
                 .label = "Total Area (acres)",
                 .keyboard = KeyboardType::Number,
                 .validator = [](const std::string& v) { return totalAreaProblem(v); }}),
  };
}

}  // namespace hub::farms
