#pragma once
// The one thread that reads and checks pasted or chosen import text, so that
// a large paste or file never freezes the window while it is read.

namespace engine {
class Worker;
}

namespace hub {

engine::Worker& importWorker();

}  // namespace hub
