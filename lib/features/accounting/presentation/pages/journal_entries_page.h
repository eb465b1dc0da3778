#pragma once
// "/accounting/journal": the journal entries, and the way to write a new one.

#include "engine/ui/component.h"

namespace hub::accounting {

class JournalEntriesPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::accounting
