#include "features/vet/vet_routes.h"

#include "features/vet/locations/vet_locations.h"
#include "features/vet/presentation/pages/vet_credential_page.h"

namespace hub::vet {

routing::RouteRows vetRoutes() {
  routing::RouteRows rows;
  rows.push_back(platform::route(kVetCredentialLocation, [](engine::BuildContext&, const platform::RouteState&) {
    return engine::make<VetCredentialPage>();
  }));
  return rows;
}

}  // namespace hub::vet
