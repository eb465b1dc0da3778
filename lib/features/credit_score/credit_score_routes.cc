/*
 * Builds the one-row route table that opens the credit score page at "/credit-score"; nothing from
 * the route state is used.
 */
#include "features/credit_score/credit_score_routes.h"

#include "features/credit_score/presentation/pages/credit_score_page.h"

namespace hub::credit_score {

routing::RouteRows creditScoreRoutes() {
  routing::RouteRows rows;
  rows.push_back(platform::route("/credit-score", [](engine::BuildContext&, const platform::RouteState&) {
    return engine::make<CreditScorePage>();
  }));
  return rows;
}

}  // namespace hub::credit_score
