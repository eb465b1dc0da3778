/*
 * Pairs each of the two vet locations with a builder that makes its page. The credential page
 * takes nothing from the route, while the contribution page starts from values in the query.
 */
#include "features/vet/vet_routes.h"

#include "features/vet/locations/vet_locations.h"
#include "features/vet/presentation/pages/vet_contribution_page.h"
#include "features/vet/presentation/pages/vet_credential_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::vet {

routing::RouteRows vetRoutes() {
  routing::RouteRows rows;
  rows.push_back(platform::route(kVetCredentialLocation, [](engine::BuildContext&, const platform::RouteState&) {
    return engine::make<VetCredentialPage>();
  }));
  // The keys are part of the address: a link to this page must spell them exactly so, and renaming
  // one here means changing the places that write such links.
  rows.push_back(platform::route(kVetContributionsLocation, [](engine::BuildContext&, const platform::RouteState& s) {
    return engine::make<VetContributionPage>(VetContributionStart{.imagePath = platform::queryText(s, "imagePath"),
                                                                  .scanType = platform::queryText(s, "scanType"),
                                                                  .visualLabel = platform::queryText(s, "visualLabel"),
                                                                  .vetLabel = platform::queryText(s, "vetLabel")});
  }));
  return rows;
}

}  // namespace hub::vet
