// The Members tab: a rebuild with 200 members, 100 pending changes and 50
// removals, which every load of the detail page causes (the owner's view,
// so that every control is built).

#include <benchmark/benchmark.h>

#include "engine/testing/tester.h"
#include "features/collaboration/presentation/widgets/members_tab.h"

namespace {

using namespace engine;
using namespace hub::collaboration;
using nlohmann::json;

// Measures the members tab when it is rebuilt from fresh values with every list well filled. The
// props are assembled once from generated JSON: members go through the collaboration's decoder,
// pending records through governanceRecords, and the actions are coroutines that finish at once.
// The timed loop changes one text in the props, mounts the tab again and pumps.
MembersTabProps crowdedTab() {
  json members = json::array();
  // Member 1 is the owner, and each tenth member is only invited, which gives 180 accepted and 20
  // invited rows.
  for (int i = 1; i <= 200; ++i)
    members.push_back({{"id", 1000 + i},
                       {"user_id", i},
                       {"full_name", "Member " + std::to_string(i)},
                       {"role", i == 1 ? "owner" : "member"},
                       {"status", i % 10 ? "accepted" : "invited"}});
  CollaborationLists lists;
  // Odd ids are updates and even ids deletions, 50 of each, so both kinds of change are shown.
  for (int i = 1; i <= 100; ++i)
    lists.pendingChanges.push_back({{"id", i},
                                    {"action", i % 2 ? "update" : "delete"},
                                    {"record_type", "contribution"},
                                    {"record_id", i},
                                    {"requested_by_name", "Member 2"},
                                    {"requested_by_user_id", 2}});
  // The names run from Member 3 to Member 52, which leaves out the owner and Member 2, who
  // requests the other changes. The ids 501 to 550 keep clear of the pending changes' 1 to 100.
  for (int i = 1; i <= 50; ++i)
    lists.pendingRemovals.push_back(
        {{"id", 500 + i}, {"member_name", "Member " + std::to_string(i + 2)}, {"requested_by_name", "Member 1"}});
  // Requested by user 2 while the viewer is user 1, so the viewer looks at somebody else's
  // request.
  lists.pendingDeletion = json{{"id", 9}, {"requested_by_name", "Member 2"}, {"requested_by_user_id", 2}};
  MembersTabProps props{.collaboration = Collaboration::fromJson({{"id", 7},
                                                                  {"name", "Egg pool"},
                                                                  {"status", "active"},
                                                                  {"distribution_mode", "manual"},
                                                                  {"owner_id", 1},
                                                                  {"members", members}}),
                        .governance = governanceRecords(lists),
                        .owner = true,
                        .viewerId = 1};
  // These lambdas capture nothing, so a coroutine started from one holds no reference to this
  // function's locals after it returns.
  auto none = [](std::int64_t) -> Task<void> { co_return; };
  auto nothing = []() -> Task<void> { co_return; };
  props.invite = props.setManualPercentages = props.requestDeletion = nothing;
  props.updateSettings = [](std::optional<std::string>, std::optional<std::string>) -> Task<void> { co_return; };
  props.approveDeletion = props.rejectDeletion = props.approveRemoval = props.rejectRemoval =
      props.approvePendingChange = none;
  props.requestRemoval = [](std::int64_t, std::string) -> Task<void> { co_return; };
  return props;
}

void BM_RebuildMembersTab(benchmark::State& st) {
  MembersTabProps props = crowdedTab();
  Tester tester({1280, 720});
  tester.mount(Scaffold({.body = make<MembersTab>(props)}));
  tester.pump();
  bool other = false;
  // The first pass sets the text with the full stop, the second the one without. Two passes in a
  // row never carry the same purpose, so each mount brings a changed value.
  for (auto _ : st) {
    // A load's new values: the tab is built again from them.
    props.collaboration.purpose = other ? "Hatch eggs together" : "Hatch eggs together.";
    other = !other;
    tester.mount(Scaffold({.body = make<MembersTab>(props)}));
    tester.pump();
  }
  // These figures are labels, not counts taken from the tab; they have to be changed together with
  // the loops in crowdedTab.
  st.counters["members"] = 200;
  st.counters["pending_changes"] = 100;
  st.counters["removals"] = 50;
}
BENCHMARK(BM_RebuildMembersTab)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
