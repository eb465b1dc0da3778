/*
 * Tells cancellations from other errors, and ends an owner's tokens through one shared block.
 */
#include "engine/async/life.h"

namespace engine {

bool isCancellation(const std::exception_ptr& error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const Cancelled&) {
    return true;
  } catch (...) {
    return false;
  }
}

LifeToken LifeOwner::lifeToken() const {
  if (!block_) {
    block_ = std::make_shared<detail::LifeBlock>();
    // A block first requested after endLife() must start dead, as nothing will mark it later.
    block_->alive = !ended_;
  }
  return LifeToken(block_);
}

void LifeOwner::endLife() {
  ended_ = true;
  if (block_) block_->alive = false;
}

}  // namespace engine
