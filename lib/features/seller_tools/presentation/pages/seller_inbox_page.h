#pragma once
// "/marketplace/seller/inbox": the orders and chats the back end says need
// the seller, worded by the back end, each opening its order or chat room.

#include "engine/ui/component.h"

namespace hub::seller_tools {

class SellerInboxPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::seller_tools
