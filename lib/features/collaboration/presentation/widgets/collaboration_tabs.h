#pragma once
// Three tabs of a collaboration's detail page (Contrib, Sales, Profit): until
// their own screens come, each says how many records it holds. The Members
// and Activity tabs have files of their own.

#include <functional>

#include "engine/ui/ui.h"
#include "features/collaboration/data/collaboration.h"
#include "features/collaboration/data/collaboration_lists.h"

namespace hub::collaboration {

// Contrib, Sales and Profit: their lists' counts.
struct RecordsTabProps {
  CollaborationLists lists;
};
class ContribTab final : public engine::StatelessComponent {
 public:
  explicit ContribTab(RecordsTabProps props) : props(std::move(props)) {}
  RecordsTabProps props;
  engine::Node build(engine::BuildContext& context) const override;
};
class SalesTab final : public engine::StatelessComponent {
 public:
  explicit SalesTab(RecordsTabProps props) : props(std::move(props)) {}
  RecordsTabProps props;
  engine::Node build(engine::BuildContext& context) const override;
};
class ProfitTab final : public engine::StatelessComponent {
 public:
  explicit ProfitTab(RecordsTabProps props) : props(std::move(props)) {}
  RecordsTabProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

// "1 contribution", "0 sales"…: `singular` and `plural` after the count.
std::string recordCount(std::size_t count, const std::string& singular, const std::string& plural);

}  // namespace hub::collaboration
