/*
 * Fills the board with sequential requests, where the stage list decides which lead lists are then
 * asked for.
 */
#include "features/crm_leads/data/pipeline_board.h"

#include <stdexcept>

#include "features/crm/data/crm_service.h"

namespace hub::crm_leads {

engine::Task<PipelineBoard> readPipelineBoard(std::shared_ptr<crm::CrmService> service) {
  PipelineBoard board;
  auto summarising = service->readSummary();
  board.openCount = (co_await summarising).pipelineOpenText;
  auto staging = service->listPipelineStages();
  board.stages = crm::CrmStage::listFrom(co_await staging);
  for (const auto& stage : crm::CrmStages::openStages(board.stages)) {
    // Checked before the request because the key both filters the listing and indexes
    // leadsByStage.
    if (stage.key.empty()) throw std::runtime_error("A pipeline stage has no stage_key");
    auto listing = service->listLeadRows(1, kLeadsPerColumn, stage.key);
    board.leadsByStage[stage.key] = (co_await listing).rows;
  }
  co_return board;
}

}  // namespace hub::crm_leads
