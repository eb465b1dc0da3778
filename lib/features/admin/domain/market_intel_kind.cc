/*
 * Supplies the wording, icon and endpoint of the price and demand boards as two constant records.
 * The caller passes a kind and gets a reference to a shared record, which stays valid because both
 * are static.
 */
#include "features/admin/domain/market_intel_kind.h"

namespace hub::admin {

const MarketIntelTexts& marketIntelTexts(MarketIntelKind kind) {
  // Designated initialisers must follow the order in which the struct declares its members, so
  // reordering them there breaks both records.
  static const MarketIntelTexts price{.tab = "Prices",
                                      .icon = "show_chart",
                                      .endpoint = "/admin/market-intelligence/price-board",
                                      .addLabel = "Add price",
                                      .loading = "Loading prices...",
                                      .emptyTitle = "No price entries",
                                      .emptyMessage = "Add curated prices for the live board",
                                      .dialogTitle = "Add price entry"};
  static const MarketIntelTexts demand{.tab = "Demand",
                                       .icon = "trending_up",
                                       .endpoint = "/admin/market-intelligence/demand-board",
                                       .addLabel = "Add demand",
                                       .loading = "Loading demand...",
                                       .emptyTitle = "No demand entries",
                                       .emptyMessage = "Add or review demand board entries",
                                       .dialogTitle = "Add demand entry"};
  // Every kind other than price gets the demand record, endpoint included, so a further kind needs
  // its own branch here.
  return kind == MarketIntelKind::price ? price : demand;
}

}  // namespace hub::admin
