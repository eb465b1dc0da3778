#pragma once
// The Contrib, Sales and Profit tabs of CollaborationDetailPage with their
// actions: each press opens its dialog over the page (or asks at once, for
// "Calculate"), and the page says the outcome's message. A record without
// an id (the device's copy) is neither edited nor deleted; without an
// accepted member "Add" opens nothing.

#include <functional>
#include <optional>
#include <string>

#include "engine/ui/ui.h"
#include "features/collaboration/data/collaboration_money_records.h"
#include "features/collaboration/presentation/providers/collaboration_detail_notifier.h"

namespace hub::collaboration {

class CollaborationMoneyActions final : public engine::LifeOwner {
 public:
  // The page's context and notifier, asked at each press.
  CollaborationMoneyActions(std::function<engine::BuildContext&()> context,
                            std::function<CollaborationDetailNotifier&()> detail)
      : context_(std::move(context)), detail_(std::move(detail)) {}

  engine::Node contribTab(const CollaborationDetail& shown);
  engine::Node salesTab(const CollaborationDetail& shown);
  engine::Node profitTab(const CollaborationDetail& shown, bool owner);

  // The Members tab's "Set manual percentages".
  engine::Task<void> setManualPercentages();

 private:
  engine::Task<void> addContribution();
  engine::Task<void> editContribution(ContributionRecord record);
  engine::Task<void> deleteContribution(ContributionRecord record);
  engine::Task<void> addSale();
  engine::Task<void> editSale(SaleRecord record);
  engine::Task<void> deleteSale(SaleRecord record);
  engine::Task<void> addExpense();
  engine::Task<void> calculate();
  engine::Task<void> recordPayout();

  const Collaboration* collaboration();
  std::string currency();
  void say(const std::optional<std::string>& message);

  std::function<engine::BuildContext&()> context_;
  std::function<CollaborationDetailNotifier&()> detail_;
};

}  // namespace hub::collaboration
