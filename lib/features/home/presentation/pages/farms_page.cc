#include "features/home/presentation/pages/farms_page.h"

#include "features/farmer/presentation/pages/farm_list_page.h"

namespace hub::home {

engine::Node FarmsPage::build(engine::BuildContext&) const { return engine::make<farmer::FarmListPage>(true); }

}  // namespace hub::home
