#pragma once
// "/marketplace/products/:id/sell-assist?name=…": the pricing assistant of
// one of the seller's listings — a manual price check, semi-automatic
// acceptance of offers under a threshold, market-based pricing, and the
// listing's auto-confirm rules.

#include <cstdint>
#include <string>

#include "engine/ui/component.h"

namespace hub::seller_tools {

class SellAssistPage final : public engine::StatefulComponent {
 public:
  SellAssistPage(std::int64_t productId, std::string productName)
      : productId(productId), productName(std::move(productName)) {}
  std::int64_t productId;
  std::string productName;  // shown as plain text
  std::unique_ptr<engine::StateBase> createState() const override;
};

// The "Rules" tab: its content is made when the tab is shown (and loads the
// rule then) and released when another tab is shown.
class SellAssistRulesTab final : public engine::StatefulComponent {
 public:
  explicit SellAssistRulesTab(std::int64_t productId) : productId(productId) {}
  std::int64_t productId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::seller_tools
