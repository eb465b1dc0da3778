#pragma once
// Planted faults: money held in doubles, and non-money doubles the check
// must leave alone.
#include <optional>
#include <vector>

struct Basket {
  double weightKg = 0, deliveryFee = 0;
  std::optional<double> unitPrice;
  double feedKg = 0;
  double totalKg = 0;
  std::vector<double> feedbackScores;
};

double basketSubtotal(const Basket& basket, double discountPercent);
