#pragma once
// The state of a tool screen that shows one read of the local store, held
// by its provider (presentation/providers/ai_tool_reads.h): it reads when
// the screen opens and again on refresh or retry. A failing read ends in the
// error view with its retry, never an endless spinner; of reads that
// overlap, the one started last is what shows.

#include "engine/async/task.h"
#include "platform/state/async_value.h"
#include "platform/state/future_provider.h"
#include "platform/state/reload_and_wait.h"
#include "platform/state/ui/consumer.h"

namespace hub::ai {

template <typename Page, typename T>
class AiLocalReadState : public platform::ConsumerState<Page> {
 protected:
  // This screen's read (for instance briefingProvider(widget().farmId)).
  virtual platform::FutureProvider<T> reading() const = 0;

  // A retried read shows the spinner again; a refreshed one keeps what it
  // shows until its answer.
  platform::AsyncValue<T> value(platform::WidgetRef& ref) {
    auto read = ref.watch(reading());
    return read.isLoading() && read.hasError() ? platform::AsyncValue<T>::loading() : read;
  }
  void retry() { this->ref().invalidate(reading()); }
  engine::Task<void> refresh() { return platform::reloadAndWait(&this->ref().container(), reading()); }
};

}  // namespace hub::ai
