/*
 * Hands out one shared worker, created on the first call.
 */
#include "core/utils/import_worker.h"

#include "engine/async/worker.h"

namespace hub {

engine::Worker& importWorker() {
  static engine::Worker worker("import");
  return worker;
}

}  // namespace hub
