#pragma once
// PlatformConfigItem: one item of the service's own configuration, as the
// settings page may hold it. The back end decides which items exist and which
// are secret; a secret item's stored value is dropped as the answer is read,
// so no widget, dialog or accessible name can ever hold it.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::admin {

struct PlatformConfigItem {
  std::optional<std::string> key;  // sent back as received; absent: null
  std::string description;
  bool isBoolean = false;  // "value_type" exactly "boolean"
  // Boolean items: the value's text, lower-cased, is "true" (a secret one
  // reads off, its value unread).
  bool on = false;
  // Secret unless "is_secret" is absent, null or the JSON false: a flag sent
  // as "true" or 1 still hides the value.
  bool isSecret = false;
  // The edit field's starting text: the value as text; always empty for a
  // secret item.
  std::string startText;

  static PlatformConfigItem fromJson(const nlohmann::json& json);
  std::string keyText() const { return key.value_or(""); }
};

}  // namespace hub::admin
