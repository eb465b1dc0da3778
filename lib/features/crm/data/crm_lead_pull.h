#pragma once
// The leads' pull of their own: the server's changes since the leads' mark,
// page by page, through the lead repository's merge (upsertFromServer). A
// record that may be a local lead's own create is left to that lead's next
// push. A failure keeps the mark, so the next pass asks again.

#include "core/offline/sync_pass.h"
#include "engine/async/task.h"

namespace hub::crm {

engine::Task<void> pullCrmLeads(offline::SyncPass& pass);

}  // namespace hub::crm
