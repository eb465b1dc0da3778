#pragma once
// The storefront's first card: who the farmer is and how far they can be
// trusted (verification, credit summary, reputation, ratings, bio).

#include "engine/ui/ui.h"
#include "features/engagement/data/storefront.h"

namespace hub::engagement {

engine::Node storefrontHeader(engine::BuildContext& context, const Storefront& store);

}  // namespace hub::engagement
