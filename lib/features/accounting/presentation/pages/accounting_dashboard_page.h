#pragma once
// "/accounting": the books' home. The posted totals, a notice that payments
// happen off the platform, and the tiles to every accounting screen.

#include <string>
#include <vector>

#include "engine/ui/component.h"

namespace hub::accounting {

class AccountingDashboardPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

struct AccountingTile {
  std::string title;
  std::string subtitle;  // empty: none
  std::string icon;
  std::string route;
};

struct AccountingTileSection {
  std::string title;
  std::string icon;
  std::vector<AccountingTile> tiles;
};

// The home's three sections of tiles, in order.
const std::vector<AccountingTileSection>& accountingTileSections();

}  // namespace hub::accounting
