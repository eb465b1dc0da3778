#pragma once
// A rate of a farm record (survival, fertility, hatch) with one decimal and
// "%", bold, green from the good threshold up and orange below it.

#include "engine/ui/ui.h"

namespace hub::flock_records {

inline constexpr engine::Color kGoodRateColor = 0xFF2E7D32;
inline constexpr engine::Color kLowRateColor = 0xFFFF7A00;

// The colour of `rate` against `goodFrom`, decided on the unrounded value.
engine::Color recordRateColor(double rate, double goodFrom);

engine::Node recordRateText(engine::BuildContext& context, double rate, double goodFrom, std::string prefix = "");

}  // namespace hub::flock_records
