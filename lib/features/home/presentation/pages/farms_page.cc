/*
 * Fills the Farms tab by making a farm list page with its flag set to true.
 */
#include "features/home/presentation/pages/farms_page.h"

#include "features/farms/presentation/pages/farm_list_page.h"

namespace hub::home {

engine::Node FarmsPage::build(engine::BuildContext&) const { return engine::make<farms::FarmListPage>(true); }

}  // namespace hub::home
