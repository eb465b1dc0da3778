#pragma once
// AdminPaginatedFooter: "Page n of m" between a previous and a next button
// for a paged console list; nothing when everything fits one page. The
// footer never changes the page itself: the list does, in onPrevious/onNext.

#include <cstdint>
#include <string>

#include "engine/ui/component.h"
#include "engine/ui/ui.h"

namespace hub::admin {

// ceil(total / pageSize), held to 1..999999.
std::int64_t adminPageCount(std::int64_t total, std::int64_t pageSize);

struct AdminPaginatedFooterProps {
  std::int64_t page = 1;
  std::int64_t total = 0;
  std::int64_t pageSize = 20;
  std::string prefix = "Page ";  // before "n of m"
  std::string separator = " of ";
  engine::Callback onPrevious;
  engine::Callback onNext;
};

class AdminPaginatedFooter final : public engine::StatelessComponent {
 public:
  explicit AdminPaginatedFooter(AdminPaginatedFooterProps props) : props(std::move(props)) {}
  AdminPaginatedFooterProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::admin
