#pragma once
// LatestLoad: what a notifier that loads one record (its device copy, then
// the server's) keeps so that only its newest load speaks. Each load takes a
// turn; a turn stays current until a later load takes one or the notifier
// drops what it shows (supersede), and a load publishes only while its turn
// is current. A load that lost its turn may still finish its own work (a
// write the answer calls for); it just no longer shows anything.
//
//   engine::Task<void> load() {
//     const auto turn = newest_.begin();
//     auto record = co_await service->read(id);
//     if (turn.current()) setState(AsyncValue<Record>::data(record));
//   }
// A list is ListNotifier's (list_notifier.h), which keeps its own turns.

#include <memory>

#include "engine/async/life.h"

namespace platform {

class LatestLoad {
 public:
  class Turn {
   public:
    bool current() const { return life_.alive(); }

   private:
    friend class LatestLoad;
    explicit Turn(engine::LifeToken life) : life_(std::move(life)) {}
    engine::LifeToken life_;
  };

  // A new turn; every earlier one stops being current.
  Turn begin() {
    owner_ = std::make_unique<Owner>();
    return Turn(owner_->lifeToken());
  }
  // No turn is current any more.
  void supersede() { owner_.reset(); }

 private:
  // Each turn is the life of an owner of its own: ending it (a new turn, or
  // supersede) is what makes the turn's token stale.
  struct Owner : engine::LifeOwner {};
  std::unique_ptr<Owner> owner_;
};

}  // namespace platform
