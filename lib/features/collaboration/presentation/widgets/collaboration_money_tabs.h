#pragma once
// The Contrib, Sales and Profit tabs of a collaboration's detail page:
// stateless views of the money records, every control an action of the
// page. Their totals are exact sums; the profit figures are the server's.

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "features/collaboration/data/collaboration_money_records.h"

namespace hub::collaboration {

template <typename Record>
using RecordAction = std::function<engine::Task<void>(Record)>;

struct ContribTabProps {
  std::string currency = "MWK";
  std::vector<ContributionRecord> contributions;
  engine::Action add;
  RecordAction<ContributionRecord> edit, remove;
};
class ContribTab final : public engine::StatelessComponent {
 public:
  explicit ContribTab(ContribTabProps props) : props(std::move(props)) {}
  ContribTabProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

struct SalesTabProps {
  std::string currency = "MWK";
  std::vector<SaleRecord> sales;
  std::vector<ExpenseRecord> expenses;
  engine::Action addSale, addExpense;
  RecordAction<SaleRecord> edit, remove;
};
class SalesTab final : public engine::StatelessComponent {
 public:
  explicit SalesTab(SalesTabProps props) : props(std::move(props)) {}
  SalesTabProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

struct ProfitTabProps {
  std::string currency = "MWK";
  ProfitPreview preview;
  std::vector<PayoutRecord> payouts;
  bool owner = false;  // only the owner records a payout
  engine::Action calculate, recordPayout;
};
class ProfitTab final : public engine::StatelessComponent {
 public:
  explicit ProfitTab(ProfitTabProps props) : props(std::move(props)) {}
  ProfitTabProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

// A share's second subtitle line: "33.33% • Return: MWK 1,000.00 • Profit: …
// • Total: …", then "Paid: MWK 0.00 • Unpaid".
std::string shareSubtitle(const std::string& currency, const ProfitShare& share);

}  // namespace hub::collaboration
