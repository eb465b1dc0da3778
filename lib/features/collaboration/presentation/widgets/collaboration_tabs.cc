#include "features/collaboration/presentation/widgets/collaboration_tabs.h"

namespace hub::collaboration {

using namespace engine;

namespace {

Node counts(std::vector<std::string> lines, std::vector<Node> after = {}) {
  std::vector<Node> children;
  for (auto& line : lines) children.push_back(Text(std::move(line)));
  for (auto& node : after) children.push_back(std::move(node));
  return ListView(
      {Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 8}, std::move(children))},
      EdgeInsets::all(16));
}

}  // namespace

std::string recordCount(std::size_t count, const std::string& singular, const std::string& plural) {
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

Node ContribTab::build(BuildContext&) const {
  return counts({recordCount(props.lists.contributions.size(), "contribution", "contributions")});
}

Node SalesTab::build(BuildContext&) const {
  return counts({recordCount(props.lists.sales.size(), "sale", "sales"),
                 recordCount(props.lists.expenses.size(), "expense", "expenses")});
}

Node ProfitTab::build(BuildContext&) const {
  return counts({props.lists.profitPreview ? "Profit preview ready" : "No profit preview",
                 recordCount(props.lists.payouts.size(), "payout", "payouts")});
}

}  // namespace hub::collaboration
