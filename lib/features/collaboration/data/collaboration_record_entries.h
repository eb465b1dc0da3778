#pragma once
// What the hatch, loss and activity dialogs hold, read and checked: each
// reader gives the entry to send, or a message per field that is refused
// (the dialog shows it under the field and keeps what was typed). Counts,
// quantities and values are never negative; an empty optional text or
// number goes as null, every key present, in the order the server reads.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"

namespace hub::collaboration {

inline constexpr const char* kEnterChicks = "Enter a whole number of chicks";
inline constexpr const char* kEnterItemType = "Enter an item type";
inline constexpr const char* kEnterTitle = "Enter a title";
inline constexpr const char* kEnterActivityType = "Enter an activity type";
inline constexpr const char* kEnterNumber = "Enter a number, for example 12.5";
inline constexpr const char* kEnterZeroOrMore = "Enter 0 or more";

// The refused fields, by the name of the key they fill ("chicks_hatched").
using FieldMessages = std::map<std::string, std::string>;

template <typename Entry>
struct Checked {
  std::optional<Entry> entry;
  FieldMessages messages;
};

struct HatchEntry {
  std::int64_t chicksHatched = 0;
  std::optional<std::string> notes;
  nlohmann::ordered_json body() const;
};

struct LossEntry {
  std::string itemType;
  std::optional<DecimalAmount> quantity, valueAmount;
  std::optional<std::string> notes;
  nlohmann::ordered_json body() const;
};

// Both the add and the edit dialog: the edit's kind is free text.
struct ActivityEntry {
  std::string activityType = "harvest";
  std::string title;
  std::optional<std::string> description, unit;
  std::optional<DecimalAmount> quantity, valueAmount;
  nlohmann::ordered_json body() const;
};

struct HatchFields {
  std::string chicksHatched, notes;
};
struct LossFields {
  std::string itemType, quantity, valueAmount, notes;
};
struct ActivityFields {
  std::string activityType, title, description, quantity, unit, valueAmount;
};

Checked<HatchEntry> readHatch(const HatchFields& fields);
Checked<LossEntry> readLoss(const LossFields& fields);
Checked<ActivityEntry> readActivity(const ActivityFields& fields);

// The six kinds the add dialog offers: value and label.
struct ActivityKind {
  const char* value;
  const char* label;
};
inline constexpr ActivityKind kActivityKinds[] = {{"harvest", "Harvest"},   {"loss", "Loss"},
                                                  {"planting", "Planting"}, {"sale", "Sale"},
                                                  {"purchase", "Purchase"}, {"other", "Other"}};

}  // namespace hub::collaboration
