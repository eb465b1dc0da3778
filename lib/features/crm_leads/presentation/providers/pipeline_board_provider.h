#pragma once
// pipelineBoardProvider: the pipeline board, read when the page first
// watches it and again on each invalidation (a pull, a drop). A reload keeps
// the board shown until its answer replaces it, and the answer of a
// superseded read is dropped: two quick drops end with the later board.

#include "features/crm/data/crm_service.h"
#include "features/crm_leads/data/pipeline_board.h"
#include "platform/state/future_provider.h"

namespace hub::crm_leads {

inline engine::Task<PipelineBoard> fetchPipelineBoard(platform::Ref ref) {
  co_return co_await readPipelineBoard(ref.watch(crm::crmServiceProvider));
}

inline const auto pipelineBoardProvider =
    platform::FutureProvider<PipelineBoard>::autoDispose(fetchPipelineBoard, "pipelineBoardProvider");

}  // namespace hub::crm_leads
