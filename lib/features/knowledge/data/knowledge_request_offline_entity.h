#pragma once
// Knowledge questions asked offline (knowledge_request_payload.h: their body).

#include "core/offline/offline_entity.h"

namespace hub::knowledge {

const offline::OfflineEntity& knowledgeRequestOfflineEntity();

}  // namespace hub::knowledge
