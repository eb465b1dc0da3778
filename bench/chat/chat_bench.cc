// The open conversation's two hot paths: realtime frames read and applied
// to a room of 5,000 messages (each one publishes a new state, which shares
// the messages it leaves unchanged), and a load of 5,000 messages decoded from the answer's text with 50
// messages waiting on the device merged in.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "features/chat/data/chat_events.h"
#include "features/chat/data/chat_message_list.h"
#include "platform/intl/date_time.h"

namespace {

using nlohmann::json;
using namespace hub::chat;

// Times two paths of a chat room over generated data. messageJson is the one source of message
// JSON: roomOf decodes it into a starting state, eventMix wraps it in realtime frames, and the
// load benchmark puts it in a server answer. The first benchmark sends the frames through
// applyChatEvent one after another and keeps a time for each, so percentiles can be reported
// besides the mean. The second parses the answer, merges the queued rows into it and checks the
// size of the result.
constexpr int kRoomSize = 5'000;
constexpr int kEvents = 1'000;
constexpr int kQueued = 50;
constexpr std::int64_t kStart = 1'704'067'200'000;

json messageJson(std::int64_t id) {
  return {{"id", id},
          {"room_id", 12},
          {"sender_id", id % 2 ? 1 : 7},
          {"sender_name", id % 2 ? "Me" : "Other"},
          {"content", "Message number " + std::to_string(id) + " about the layers' feed and the egg count"},
          {"message_type", "text"},
          {"delivery_status", "sent"},
          {"is_read", false},
          {"created_at", platform::DateTime::fromMillisecondsSinceEpoch(kStart + id * 1000, true).toIso8601()}};
}

ChatState roomOf(int size) {
  ChatState state;
  for (std::int64_t id = 1; id <= size; ++id) state.messages.push_back(ChatMessageModel::fromJson(messageJson(id)));
  return state;
}

// New messages, marks, edits and typing, as a busy room sends them.
std::vector<json> eventMix() {
  std::vector<json> events;
  for (int i = 0; i < kEvents; ++i) {
    // 37 shares no factor with 5,000, so the 1,000 steps give 1,000 different ids spread over the
    // room: i = 1 gives 38, i = 3 gives 112.
    const std::int64_t target = 1 + (i * 37) % kRoomSize;
    switch (i % 5) {
      case 0: {
        // New ids start above the room's last one, so none repeats a loaded message: i = 0 gives
        // 5001, i = 5 gives 5006.
        json m = messageJson(kRoomSize + 1 + i);
        m["type"] = "message";
        events.push_back(m);
        break;
      }
      // Setting the low bit makes the id odd, and messageJson gives odd ids to sender 1, the user
      // of the context below. For i = 1 the target 38 becomes 39, so the mark falls on one of the
      // user's own messages.
      case 1: events.push_back({{"type", "delivery"}, {"message_id", target | 1}}); break;
      case 2: events.push_back({{"type", "seen"}, {"message_id", target | 1}}); break;
      case 3: events.push_back({{"type", "message_edit"}, {"message_id", target}, {"content", "edited"}}); break;
      // This case gets i = 4, 9, 14 and so on, whose parity alternates, so typing switches on and
      // off in turn.
      default: events.push_back({{"type", "typing"}, {"user_id", 7}, {"is_typing", i % 2 == 0}}); break;
    }
  }
  return events;
}

void BM_ApplyEventsToALongRoom(benchmark::State& st) {
  const ChatState start = roomOf(kRoomSize);
  const std::vector<json> events = eventMix();
  const ChatEventContext context{.roomId = 12, .myUserId = 1, .otherUserId = 7};
  std::vector<double> micros;
  // Five iterations of 1,000 events give 5,000 samples, which fit in the 8,000 reserved; the
  // vector need not grow inside the timed loop.
  micros.reserve(std::size_t(kEvents) * 8);
  for (auto _ : st) {
    // Each iteration starts again from the same room; otherwise the new messages of one pass would
    // already be there in the next.
    ChatState state = start;
    for (const auto& event : events) {
      const auto began = std::chrono::steady_clock::now();
      // The sample covers decoding the frame as well as applying it. An empty result leaves the
      // state as it was.
      if (auto next = applyChatEvent(state, ChatEvent::fromJson(event), context)) state = std::move(*next);
      micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began).count());
    }
    benchmark::DoNotOptimize(state);
  }
  std::sort(micros.begin(), micros.end());
  // The indexes rely on the sort above: with 5,000 samples, p50 is element 2,500 and p95 element
  // 4,750.
  st.counters["p50_us"] = micros[micros.size() / 2];
  st.counters["p95_us"] = micros[micros.size() * 95 / 100];
  st.counters["max_us"] = micros.back();
}
BENCHMARK(BM_ApplyEventsToALongRoom)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadARoomWithQueuedRows(benchmark::State& st) {
  json answer = {{"items", json::array()}, {"total", kRoomSize}};
  for (std::int64_t id = kRoomSize; id >= 1; --id) answer["items"].push_back(messageJson(id));  // newest first
  const std::string text = answer.dump();
  std::vector<LocalMessage> rows;
  for (int i = 0; i < kQueued; ++i) {
    LocalMessage row;
    row.id = "row-" + std::to_string(i);
    row.roomId = "12";
    row.content = "Queued " + std::to_string(i);
    row.senderId = 1;
    // Row 0 has the same instant as message 5000, and the later rows follow one second apart, so
    // the queue sits at the new end of the room.
    row.createdAt = platform::DateTime::fromMillisecondsSinceEpoch(kStart + (kRoomSize + i) * 1000);
    rows.push_back(row);
  }
  for (auto _ : st) {
    // Parsing is inside the loop because the load is measured from the text on; the page is also
    // built anew, since the merge takes it by move.
    const json decoded = json::parse(text);
    MessageList page;
    page.reserve(kRoomSize);
    for (const auto& item : decoded["items"]) page.push_back(ChatMessageModel::fromJson(item));
    MessageList merged = mergeDeviceRows(mergeServerPage({}, std::move(page)), rows, 12);
    if (merged.size() != std::size_t(kRoomSize + kQueued)) st.SkipWithError("a message was lost or doubled");
    benchmark::DoNotOptimize(merged);
  }
}
BENCHMARK(BM_LoadARoomWithQueuedRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
