#pragma once
// MarketIntelKind: which market board a console list shows, the price board
// or the demand board, and the texts and endpoint that follow from it.

#include <string>

namespace hub::admin {

enum class MarketIntelKind { price, demand };

struct MarketIntelTexts {
  const char* tab;
  const char* icon;
  const char* endpoint;
  const char* addLabel;
  const char* loading;
  const char* emptyTitle;
  const char* emptyMessage;
  const char* dialogTitle;
};

const MarketIntelTexts& marketIntelTexts(MarketIntelKind kind);

}  // namespace hub::admin
