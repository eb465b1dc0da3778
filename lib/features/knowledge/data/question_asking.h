#pragma once
// QuestionAsking: asking a question, online or kept on the device. Online,
// the question is posted; when the post cannot get through (no connection,
// a time-out, a server failure) it waits on the device for the sync. When
// the post may have reached the server (its answer was cut or timed out),
// what was sent is kept as an attempt of the queued row, so the sync looks
// the question up before posting it a second time. A question the server
// refuses (a 4xx answer) is not kept: the refusal is raised for the page.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/network/api_client.h"
#include "core/offline/offline_saving.h"
#include "engine/async/task.h"
#include "features/farms/data/farm_list_service.h"
#include "features/knowledge/data/knowledge_service.h"
#include "platform/state/provider.h"

namespace hub::knowledge {

enum class AskOutcome {
  posted,        // "Question posted successfully!"
  savedOffline,  // offline: kept on the device
  queued,        // the post failed on its way: kept on the device
};

// A farm the question may be about: its server id and name.
struct AskFarm {
  std::int64_t id = 0;
  std::string name;
  bool operator==(const AskFarm&) const = default;
};

class QuestionAsking {
 public:
  QuestionAsking(std::shared_ptr<KnowledgeService> service, std::shared_ptr<farms::FarmListService> farms,
                 offline::OfflineSaving saving)
      : service_(std::move(service)), farms_(std::move(farms)), saving_(std::move(saving)) {}

  // Fails with the server's refusal, the connectivity check's failure or the
  // device store's.
  engine::Task<AskOutcome> ask(QuestionDraft draft);

  // The farms the ask form offers: the device's farms that have a server
  // id; online, the server's farms in their place. A failure keeps what was
  // read.
  engine::Task<std::vector<AskFarm>> farms();

 private:
  engine::Task<void> keepOnDevice(nlohmann::ordered_json payload, bool mayHaveReachedServer);

  std::shared_ptr<KnowledgeService> service_;
  std::shared_ptr<farms::FarmListService> farms_;
  offline::OfflineSaving saving_;
};

std::shared_ptr<QuestionAsking> createQuestionAsking(platform::Ref ref);

inline const auto questionAskingProvider =
    platform::Provider<std::shared_ptr<QuestionAsking>>(createQuestionAsking, "questionAskingProvider");

}  // namespace hub::knowledge
