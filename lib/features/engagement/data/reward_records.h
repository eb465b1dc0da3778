#pragma once
// The daily spin's answer and one community challenge, as their screens
// read them.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::engagement {

struct SpinResult {
  std::string rewardLabel;                // empty when missing
  std::optional<std::string> message;     // the back end's text, when given
  std::optional<std::string> rewardType;  // selects the built-in text
  bool alreadySpun = false;               // only the JSON true

  // Throws platform::JsonFieldError when `json` is not an object.
  static SpinResult fromJson(const nlohmann::json& json);

  // The explanation under the label: the answer's message when not empty,
  // else the built-in text of the reward type; none for an unlisted type.
  std::optional<std::string> rewardMessage() const;

  bool operator==(const SpinResult&) const = default;
};

struct Challenge {
  std::optional<std::int64_t> id;  // none: it cannot be joined
  std::string title;               // "Challenge" when missing
  std::optional<std::string> description;
  std::string progress;     // as received
  std::string targetValue;  // as received
  bool joined = false;      // only the JSON true
  bool completed = false;   // only the JSON true

  static Challenge fromJson(const nlohmann::json& json);

  // progress + "/" + target + " · " + description (empty when missing).
  std::string subtitle() const;
  // What the card's dialog reads.
  std::string descriptionText() const;

  bool operator==(const Challenge&) const = default;
};

}  // namespace hub::engagement
