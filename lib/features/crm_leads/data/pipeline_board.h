#pragma once
// PipelineBoard: what the pipeline board shows: the open count, the
// farmer's stages and the first leads of each open stage.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "features/crm/data/crm_list_row.h"
#include "features/crm/data/crm_stages.h"

namespace hub::crm {
class CrmService;
}

namespace hub::crm_leads {

inline constexpr std::int64_t kLeadsPerColumn = 50;

struct PipelineBoard {
  std::string openCount = "0";  // the summary's open count as sent
  std::vector<crm::CrmStage> stages;
  std::map<std::string, std::vector<crm::CrmListRow>> leadsByStage;  // by open stage key

  bool operator==(const PipelineBoard&) const = default;
};

// The summary, the stages, then each open stage's first kLeadsPerColumn
// leads, one request after another. Any failure fails the board, as does an
// open stage without a key.
engine::Task<PipelineBoard> readPipelineBoard(std::shared_ptr<crm::CrmService> service);

}  // namespace hub::crm_leads
