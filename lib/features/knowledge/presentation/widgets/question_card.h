#pragma once
// One question on the knowledge list: its category and status pills, the
// high-risk mark and date, title, problem, author and counts.

#include "engine/ui/ui.h"
#include "features/knowledge/data/knowledge_question.h"

namespace hub::knowledge {

engine::Node questionCard(engine::BuildContext& context, const KnowledgeQuestion& question, engine::Callback onTap);

}  // namespace hub::knowledge
