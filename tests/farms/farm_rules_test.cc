// The pure rules behind the farm screens, each with a table of cases.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "features/farm_detail/data/farm_log.h"
#include "features/farm_detail/data/farm_log_values.h"
#include "features/farm_detail/data/farm_task.h"
#include "features/farm_detail/data/farm_task_values.h"
#include "features/farms/data/farm_form_values.h"
#include "features/farms/data/farm_list_entry.h"
#include "features/farms/data/farm_list_merge.h"
#include "features/farms/data/farm_profile_values.h"
#include "features/farms/data/local_farm.h"
#include "features/farms/presentation/pages/farm_list_page.h"
#include "features/farms/presentation/widgets/farm_navigation.h"

namespace hub::farms {

using farm_detail::FarmLog;
using farm_detail::farmLogBody;
using farm_detail::FarmTask;
using farm_detail::farmTaskCreationBody;
namespace {

using nlohmann::json;

// Each farm needs a string under "name": the const operator[] must not be used with a missing key,
// and the conversion throws for another type.
std::vector<std::string> names(const std::vector<json>& farms) {
  std::vector<std::string> out;
  for (const auto& f : farms) out.push_back(f["name"]);
  return out;
}

// Farm 4 has an id but is not in the server's answer, so its local copy stays. Farm 9 is in both,
// so its local copy is dropped and "Server 9" stands at the server's place.
TEST(FarmListMerge, LocalOnlyRowsAndUnlistedCopiesComeFirstThenTheServersFarms) {
  // Local rows, most recently updated first: farm 4, an offline farm, farm 9.
  std::vector<json> local = {{{"id", 4}, {"local_id", "a"}, {"name", "Local 4"}},
                             {{"local_id", "b"}, {"name", "Offline"}},
                             {{"id", 9}, {"local_id", "c"}, {"name", "Local 9"}}};
  auto server =
      serverFarmsInOrder({{"items", {{{"id", 9}, {"name", "Server 9"}}, {{"id", 12}, {"name", "Server 12"}}}}});
  EXPECT_EQ(names(mergeFarmLists(local, server)),
            (std::vector<std::string>{"Local 4", "Offline", "Server 9", "Server 12"}));
}

TEST(FarmListMerge, ServerAnswerShapes) {
  // A null answer and an object without "items" both count as an empty list, not as an error.
  EXPECT_TRUE(serverFarmsInOrder(json()).empty());
  EXPECT_TRUE(serverFarmsInOrder(json::object()).empty());
  // No id: left out. The same id twice: one farm, at the first place, with the later content.
  auto farms = serverFarmsInOrder({{"items",
                                    {{{"name", "No id"}},
                                     {{"id", nullptr}, {"name", "Null id"}},
                                     {{"id", 3}, {"name", "First"}},
                                     {{"id", 5}, {"name", "Five"}},
                                     {{"id", 3}, {"name", "Second"}}}}});
  EXPECT_EQ(names(farms), (std::vector<std::string>{"Second", "Five"}));
  // Wrong types throw where missing ones are tolerated: an id that is a string, an item that is
  // not an object, and "items" that is not an array.
  for (const json& bad : {json{{"items", {{{"id", "7"}}}}}, json{{"items", {1}}}, json{{"items", "x"}}})
    EXPECT_THROW(serverFarmsInOrder(bad), std::runtime_error) << bad.dump();
}

TEST(FarmCardRules, StatusPillTextAndColour) {
  // The label raises the first letter and leaves the rest, so "archived" gives "Archived" while
  // "INACTIVE" stays as it is. Missing and empty statuses both read "Unknown". "Pending" with a
  // capital still gets the pending colour, and statuses other than active and pending share one
  // colour.
  struct Case {
    std::optional<std::string> status;
    std::string label;
    std::uint32_t colour;
  } cases[] = {{"active", "Active", 0xFF43A047},     {"Pending", "Pending", 0xFFF9A825},
               {"archived", "Archived", 0xFF78716C}, {std::nullopt, "Unknown", 0xFF78716C},
               {"", "Unknown", 0xFF78716C},          {"INACTIVE", "INACTIVE", 0xFF78716C}};
  for (const auto& c : cases) {
    EXPECT_EQ(farmStatusLabel(c.status), c.label);
    // The colour rule is given a plain string, so a missing status is passed as "unknown"; the
    // empty one is passed as it is and must give the same colour.
    EXPECT_EQ(farmStatusColor(c.status.value_or("unknown")), engine::Color(c.colour)) << c.label;
  }
}

TEST(FarmSwitcherRules, IdsAndLabels) {
  auto id = [](const json& farm) { return FarmChoice::forSwitcher(farm).id; };
  auto label = [](const json& farm) { return FarmChoice::forSwitcher(farm).label; };
  // A null id falls back to farm_id, but an id sent as the string "4" is not converted and gives
  // no id at all.
  EXPECT_EQ(id({{"id", 4}}), 4);
  EXPECT_EQ(id({{"id", nullptr}, {"farm_id", 6}}), 6);
  EXPECT_EQ(id({{"id", "4"}}), std::nullopt);
  // "name" wins over "farm_name", and "Farm" stands in when neither is there.
  EXPECT_EQ(label({{"name", "Hill"}, {"farm_name", "x"}}), "Hill");
  EXPECT_EQ(label({{"farm_name", "Vale"}}), "Vale");
  EXPECT_EQ(label(json::object()), "Farm");
}

// The list's entries merge as the farm objects do: the device's farms the
// server does not list first, then the server's in its order.
TEST(FarmListRules, EntriesMergeAsTheirObjects) {
  // The first row has no server id and the second has one, which is what decides localOnly below.
  // Farm 9 is also listed by the server, so "Cached 9" must not show up in the merged names.
  const std::vector<json> local = {{{"local_id", "a"}, {"name", "Offline"}}, {{"id", 9}, {"name", "Cached 9"}}};
  const auto server =
      serverFarmsInOrder({{"items", {{{"id", 9}, {"name", "Server 9"}}, {{"id", 12}, {"name", "Server 12"}}}}});
  std::vector<FarmListEntry> localEntries, serverEntries;
  for (const auto& f : local) localEntries.push_back(FarmListEntry::fromJson(f));
  for (const auto& f : server) serverEntries.push_back(FarmListEntry::fromJson(f));
  // This local hides the names() helper above, which takes json farms and not entries.
  std::vector<std::string> names;
  for (const auto& e : mergeFarmEntries(localEntries, serverEntries)) names.push_back(e.name.value_or("?"));
  EXPECT_EQ(names, (std::vector<std::string>{"Offline", "Server 9", "Server 12"}));
  EXPECT_TRUE(localEntries[0].localOnly);
  EXPECT_FALSE(localEntries[1].localOnly);
}

// A farm of the device becomes the same entry read from its fields as from
// its toApiMap form.
TEST(FarmListRules, ADeviceFarmReadsAsItsMapDoes) {
  // Builds a row from the fields that vary between the cases. The local id, description and
  // latitude are the same in all of them.
  auto farm = [](std::optional<std::int64_t> serverId, std::string name, std::optional<std::string> status,
                 std::optional<std::string> location, std::optional<double> area, offline::SyncStatus sync) {
    offline::LocalFarm f;
    f.id = "local-1";
    f.serverId = serverId;
    f.name = std::move(name);
    f.status = std::move(status);
    f.location = std::move(location);
    f.totalArea = area;
    f.syncStatus = sync;
    f.description = "Layers";
    f.latitude = -15.4;
    return f;
  };
  // The rows cover a farm without a server id and without optional values, one with all of them
  // set, one with empty strings in place of missing values, and one with an error status. Empty
  // and missing are separate cases because the two ways of reading could treat them differently.
  const offline::LocalFarm cases[] = {
      farm(std::nullopt, "Offline farm", std::nullopt, std::nullopt, std::nullopt, offline::SyncStatus::pending),
      farm(31, "Uploaded", "pending", "Zomba", 3.0, offline::SyncStatus::synced),
      farm(7, "", "", "", 12.5, offline::SyncStatus::modified),
      farm(std::nullopt, "Broken", "Active", std::nullopt, 0.1, offline::SyncStatus::error),
  };
  for (const auto& f : cases) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(FarmListEntry::fromLocal(f), FarmListEntry::fromJson(f.toApiMap()));
  }
  // The comparison above would pass if both readings were wrong in the same way, so the text
  // itself is checked once: 3.0 keeps its decimal.
  EXPECT_EQ(FarmListEntry::fromLocal(cases[1]).totalArea, "3.0");
}

TEST(FarmFormValues, CreateAndEditBodies) {
  // The fields are positional: name, description, location, latitude, longitude, total area. Empty
  // ones become null in the body. With no logo given, a create body has no logo_url key, which the
  // whole-object comparison proves.
  FarmFormText only{"Hill", "", "Zomba", "", "", ""};
  auto body = createFarmBody(only, parseFarmNumbers(only), std::nullopt);
  EXPECT_EQ(body, (json{{"name", "Hill"},
                        {"description", nullptr},
                        {"location", "Zomba"},
                        {"latitude", nullptr},
                        {"longitude", nullptr},
                        {"total_area", nullptr}}));

  FarmFormText some{" ", "eggs", "Zomba", "12.5", "", "40"};
  auto edit = editFarmBody(some, parseFarmNumbers(some), "archived", std::nullopt);
  // A blank name is passed on as typed; building the body does not trim or reject it.
  EXPECT_EQ(edit["name"], " ");
  EXPECT_EQ(edit["latitude"], 12.5);
  EXPECT_TRUE(edit["longitude"].is_null());
  EXPECT_EQ(edit["total_area"], 40.0);
  EXPECT_EQ(edit["status"], "archived");
  // The key has to be checked first: operator[] on this non-const json would insert a null for a
  // missing key, and the next check would then pass. Unlike a create body, an edit body names the
  // logo even when there is none.
  ASSERT_TRUE(edit.contains("logo_url"));
  EXPECT_TRUE(edit["logo_url"].is_null());
  EXPECT_EQ(createFarmBody(some, parseFarmNumbers(some), "/media/l.png")["logo_url"], "/media/l.png");

  // A try block and not EXPECT_THROW, because the message is checked too.
  try {
    parseFarmNumbers({"Hill", "", "Zomba", "abc", "", ""});
    ADD_FAILURE() << "abc was read as a number";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Invalid number: abc");
  }
  // This rule reports negative numbers and nothing else. Text such as "abc" passes here and is
  // left to parseFarmNumbers, which throws for it.
  EXPECT_EQ(totalAreaProblem("-1"), "Total area cannot be negative");
  for (const char* fine : {"", "0", "12.5", "abc"}) EXPECT_EQ(totalAreaProblem(fine), std::nullopt) << fine;
}

TEST(FarmProfileValues, FieldsAndBody) {
  json profile = {{"s", 120.0}, {"m", "95.50"}, {"l", nullptr}};
  // A number is written with its decimal and a string is kept as sent, so "95.50" does not lose
  // its last zero. A JSON null and a null pointer, for a key that is not there, both give an empty
  // field.
  EXPECT_EQ(priceFieldText(&profile["s"]), "120.0");
  EXPECT_EQ(priceFieldText(&profile["m"]), "95.50");
  EXPECT_EQ(priceFieldText(&profile["l"]), "");
  EXPECT_EQ(priceFieldText(nullptr), "");
  // A count is empty or a whole number from 0 up; a sign, a fraction or letters make it invalid.
  for (const char* bad : {"-3", "2.5", "x"}) EXPECT_EQ(countProblem(bad), "Invalid count") << bad;
  for (const char* fine : {"", "0", "12"}) EXPECT_EQ(countProblem(fine), std::nullopt) << fine;

  // Positional again: type, focus, male and female counts, country, region, district, then prices
  // S, M, L and XL. An empty count becomes 0 but an empty price becomes null.
  FarmProfileForm form{"small", "eggs", "", "30", "", " ", "", " 120 ", "", "", ""};
  auto body = farmProfileBody(form);
  EXPECT_EQ(body["initial_male_count"], 0);
  EXPECT_EQ(body["initial_female_count"], 30);
  EXPECT_TRUE(body["country"].is_null());
  EXPECT_EQ(body["region"], " ");  // blanks are sent as typed
  EXPECT_EQ(body["default_egg_price_s_mwk"], 120.0);
  EXPECT_TRUE(body["default_egg_price_m_mwk"].is_null());
  // The same form built a body a moment ago, so the throw comes from this one price.
  form.priceL = "cheap";
  EXPECT_THROW(farmProfileBody(form), std::invalid_argument);
}

// Runs the body with TZ set to `zone`, then restores the process's zone.
template <typename Fn>
void inZone(const char* zone, Fn fn) {
  const char* old = std::getenv("TZ");
  // Copied before setenv, which may overwrite the text `old` points to. After this `old` is used
  // just to tell whether TZ was set at all.
  const std::string saved = old ? old : "";
  setenv("TZ", zone, 1);
  // Makes the C library read TZ again, so that local times made in fn use the new zone.
  tzset();
  fn();
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(FarmTaskValues, APickedDayReadsAsThatDayInEveryZone) {
  // The zones lie on both sides of UTC. Local midnight on 5 March is 22:00 UTC on 4 March in
  // Blantyre (UTC+2) and 05:00 UTC on 5 March in Bogota (UTC-5), and both must read as Mar 5. The
  // other two are near the ends, at UTC+14 and UTC-11.
  for (const char* zone : {"Africa/Blantyre", "America/Bogota", "Pacific/Kiritimati", "Pacific/Pago_Pago"}) {
    inZone(zone, [&] {
      auto body = farmTaskCreationBody(7, "Vaccinate", " ", "  ", platform::DateTime::local(2025, 3, 5));
      EXPECT_EQ(body["task_date"].get<std::string>().back(), 'Z');
      EXPECT_EQ(FarmTask::fromJson(body).dateText(), "Mar 5, 2025") << zone << " " << body["task_date"];
      // A blank type becomes "general", while a blank description is left out of the body.
      EXPECT_EQ(body["task_type"], "general");
      EXPECT_FALSE(body.contains("description"));
      // A time without a zone mark is taken as local, so its day does not shift.
      EXPECT_EQ(FarmTask::fromJson({{"task_date", "2025-03-05T00:00:00"}}).dateText(), "Mar 5, 2025") << zone;
    });
  }
  EXPECT_EQ(FarmTask::fromJson(json::object()).subtitle(), "general");
  // A date that cannot be read is dropped from the subtitle, and the type and description remain.
  EXPECT_EQ(FarmTask::fromJson({{"task_date", "soon"}, {"task_type", "feeding"}, {"description", "Layers"}}).subtitle(),
            "feeding · Layers");
  // A title or status sent as a number shows as its digits; null reads as missing.
  const auto numeric = FarmTask::fromJson({{"id", 4}, {"title", 12}, {"status", nullptr}, {"description", nullptr}});
  EXPECT_EQ(numeric.heading(), "12");
  EXPECT_EQ(numeric.status, "pending");
  EXPECT_EQ(numeric.subtitle(), "general");
  EXPECT_EQ(FarmTask::fromJson({{"title", nullptr}}).heading(), "Task");
  EXPECT_EQ(FarmTask::fromJson(json::object()).status, "pending");
}

TEST(FarmLogValues, BodyAndDates) {
  // Empty fields become null, but the blank in activities is sent as typed. The local date goes
  // out without a zone mark, where a task's date is converted to UTC.
  auto empty = farmLogBody(3, {platform::DateTime::local(2024, 5, 3), "", " ", "", ""});
  EXPECT_EQ(empty, (json{{"farm_id", 3},
                         {"log_date", "2024-05-03T00:00:00.000"},
                         {"weather_conditions", nullptr},
                         {"activities", " "},
                         {"observations", nullptr},
                         {"notes", nullptr}}));
  // A date loaded in UTC goes back in UTC.
  auto loaded = FarmLog::fromJson({{"log_date", "2024-05-03T08:00:00Z"}}).logDate;
  // Fatal, because the optional is dereferenced next.
  ASSERT_TRUE(loaded);
  EXPECT_EQ(farmLogBody(3, {*loaded, "", "", "", ""})["log_date"], "2024-05-03T08:00:00.000Z");
  // A date that can be read is formatted with a two-digit day, and other text or a number is shown
  // as it came. Null, a missing key and a log that is not an object all give "No date".
  const std::pair<json, std::string> titles[] = {{{{"log_date", "2024-05-03"}}, "May 03, 2024"},
                                                 {{{"log_date", "yesterday"}}, "yesterday"},
                                                 {{{"log_date", 20240503}}, "20240503"},
                                                 {{{"log_date", nullptr}}, "No date"},
                                                 {json::object(), "No date"},
                                                 {json::array(), "No date"}};
  for (const auto& [log, title] : titles) EXPECT_EQ(FarmLog::fromJson(log).dateTitle(), title) << log;
}

}  // namespace
}  // namespace hub::farms
