#include "platform/sqlite/database.h"
#include "platform/sqlite/statement_cache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/async/clock.h"
#include "engine/async/main_loop.h"

namespace platform::sqlite {
namespace {

using engine::runUntilComplete;
namespace fs = std::filesystem;

std::string scratchFile(const std::string& name) {
  const char* root = std::getenv("QH_TEST_TMP");
  fs::path dir = fs::path(root ? root : fs::temp_directory_path().string()) / "sqlite";
  fs::create_directories(dir);
  fs::remove(dir / name);
  return (dir / name).string();
}

const char* kSchema = "CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT UNIQUE, price REAL, data BLOB)";

std::shared_ptr<Database> openItems(const std::string& name) {
  return runUntilComplete(
      Database::open(scratchFile(name), {.version = 1, .onCreate = [](SqlExecutor& ex) { ex.rawExecute(kSchema); }}));
}

TEST(Database, ValuesComeBackWithTheirTypes) {
  auto db = openItems("types.db");
  Value blob = Value::binary({0, 1, 255});
  runUntilComplete(db->insert("items", {{"id", 1}, {"name", "egg"}, {"price", 2.5}, {"data", blob}}));
  runUntilComplete(db->insert("items", {{"id", 2}, {"name", nullptr}, {"price", true}}));
  auto rows = runUntilComplete(db->query("items", {.orderBy = "id"}));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (Row{{"id", 1}, {"name", "egg"}, {"price", 2.5}, {"data", blob}}));
  EXPECT_TRUE(rows[0]["id"].is_number_integer());
  EXPECT_TRUE(rows[0]["price"].is_number_float());
  EXPECT_EQ(rows[1], (Row{{"id", 2}, {"name", nullptr}, {"price", 1}, {"data", nullptr}}));

  // Hostile text is stored as text, never run.
  runUntilComplete(db->rawExecute("UPDATE items SET name = ? WHERE id = ?", {"x'; DROP TABLE items; --", 2}));
  auto named = runUntilComplete(db->rawQuery("SELECT name FROM items WHERE id = ?", {2}));
  EXPECT_EQ(named.at(0)["name"], "x'; DROP TABLE items; --");
  EXPECT_THROW(runUntilComplete(db->rawQuery("SELECT ?", {Value::object()})), SqliteError);
}

TEST(Database, HelpersAndConflictAlgorithms) {
  auto db = openItems("helpers.db");
  EXPECT_EQ(runUntilComplete(db->insert("items", {{"name", "a"}, {"price", 1.0}})), 1);
  EXPECT_EQ(runUntilComplete(db->insert("items", {{"name", "b"}, {"price", 2.0}})), 2);
  try {
    runUntilComplete(db->insert("items", {{"name", "a"}}));
    FAIL() << "duplicate accepted";
  } catch (const SqliteError& e) {
    EXPECT_EQ(e.primaryCode(), 19);  // SQLITE_CONSTRAINT
    EXPECT_EQ(e.code(), 2067);       // SQLITE_CONSTRAINT_UNIQUE
  }
  EXPECT_EQ(runUntilComplete(db->insert("items", {{"name", "a"}, {"price", 9.0}}, ConflictAlgorithm::Ignore)), 0);
  runUntilComplete(db->insert("items", {{"id", 1}, {"name", "a"}, {"price", 3.0}}, ConflictAlgorithm::Replace));
  EXPECT_EQ(runUntilComplete(db->update("items", {{"price", 4.0}}, "name = ?", {"b"})), 1);
  auto rows = runUntilComplete(db->query(
      "items",
      {.columns = {"name", "price"}, .where = "price > ?", .whereArgs = {2.5}, .orderBy = "price DESC", .limit = 1}));
  EXPECT_EQ(rows, (Rows{{{"name", "b"}, {"price", 4.0}}}));
  EXPECT_EQ(runUntilComplete(db->del("items", "name = ?", {"a"})), 1);
  EXPECT_EQ(runUntilComplete(db->rawQuery("SELECT COUNT(*) AS n FROM items")).at(0)["n"], 1);
}

TEST(Database, TenThousandInsertsInOneTransaction) {
  auto db = openItems("bulk.db");
  auto count = runUntilComplete(db->transaction([](SqlExecutor& ex) {
    for (int i = 0; i < 10000; ++i) ex.insert("items", {{"name", "item " + std::to_string(i)}, {"price", i * 0.5}});
    return ex.rawQuery("SELECT COUNT(*) AS n FROM items").at(0)["n"].get<int>();
  }));
  EXPECT_EQ(count, 10000);
  EXPECT_EQ(runUntilComplete(db->rawQuery("SELECT SUM(price) AS s FROM items")).at(0)["s"], 0.5 * 9999 * 10000 / 2);
}

TEST(Database, FailuresInsideATransactionOrBatchRollItBack) {
  auto db = openItems("rollback.db");
  runUntilComplete(db->insert("items", {{"name", "kept"}}));
  auto thrown = db->transaction([](SqlExecutor& ex) {
    ex.insert("items", {{"name", "lost"}});
    ex.del("items", "name = ?", {"kept"});
    throw std::runtime_error("stop");
  });
  EXPECT_THROW(runUntilComplete(thrown), std::runtime_error);

  Batch batch;
  batch.insert("items", {{"name", "lost too"}});
  batch.insert("items", {{"name", "kept"}});  // violates UNIQUE
  EXPECT_THROW(runUntilComplete(db->commitBatch(batch)), SqliteError);

  auto names = runUntilComplete(db->rawQuery("SELECT name FROM items"));
  EXPECT_EQ(names, (Rows{{{"name", "kept"}}}));

  Batch good;
  good.insert("items", {{"name", "new"}});
  good.update("items", {{"price", 1.5}}, "name = ?", {"new"});
  good.rawQuery("SELECT name, price FROM items WHERE name = ?", {"new"});
  auto results = runUntilComplete(db->commitBatch(good));
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[1], 1);
  EXPECT_EQ(results[2], Value::array({{{"name", "new"}, {"price", 1.5}}}));
}

TEST(Database, ResultsArriveInOrderAndTheLoopKeepsRunning) {
  auto db = openItems("long.db");
  int ticks = 0;
  auto timer = engine::Clock::current().periodic(std::chrono::milliseconds(5), [&] { ++ticks; });
  std::vector<int> order;
  // The closures outlive the coroutines that run in them.
  auto runLong = [&]() -> engine::Task<void> {
    auto sum = db->rawQuery(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000000) SELECT SUM(x) FROM n");
    co_await sum;
    order.push_back(1);
  };
  auto runQuick = [&]() -> engine::Task<void> {
    auto one = db->rawQuery("SELECT 1");
    co_await one;
    order.push_back(2);
  };
  auto longQuery = runLong();
  auto quick = runQuick();
  runUntilComplete(longQuery);
  runUntilComplete(quick);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_GT(ticks, 2) << "the main loop stalled while the query ran";
}

// A read sees the writes asked before it and holds no transaction: a write
// inside it commits on its own, a failure in it rolls nothing back.
TEST(Database, AReadRunsInOrderOutsideATransaction) {
  auto db = openItems("read.db");
  auto inserting = db->insert("items", {{"id", 1}, {"name", "egg"}});
  auto names = db->read([](SqlExecutor& ex) {
    auto statement = ex.prepare("SELECT name FROM items ORDER BY id");
    std::vector<std::string> out;
    while (statement.step()) out.push_back(statement.column(0).get<std::string>());
    ex.rawExecute("INSERT INTO items (id, name) VALUES (2, 'tray')");
    throw std::runtime_error("after the insert");
    return out;
  });
  runUntilComplete(inserting);
  EXPECT_THROW(runUntilComplete(names), std::runtime_error);
  EXPECT_EQ(runUntilComplete(db->read([](SqlExecutor& ex) { return ex.rawQuery("SELECT id FROM items").size(); })), 2u);
}

TEST(Database, SchemaVersionsRunCreateThenUpgradeInsideOneTransaction) {
  auto path = scratchFile("versions.db");
  std::vector<std::string> calls;
  OpenOptions v1{.version = 1, .onCreate = [&](SqlExecutor& ex) {
                   calls.push_back("create");
                   ex.rawExecute("CREATE TABLE farms (id TEXT PRIMARY KEY)");
                 }};
  {
    auto db = runUntilComplete(Database::open(path, v1));
    EXPECT_EQ(runUntilComplete(db->rawQuery("PRAGMA user_version")).at(0)["user_version"], 1);
    // A second open of the same path while it is open is the same connection.
    EXPECT_EQ(runUntilComplete(Database::open(path, v1)), db);
  }

  OpenOptions failing{.version = 3, .onUpgrade = [&](SqlExecutor& ex, int from, int to) {
                        calls.push_back("upgrade " + std::to_string(from) + "->" + std::to_string(to));
                        ex.rawExecute("ALTER TABLE farms ADD COLUMN logo_url TEXT");
                        ex.rawExecute("CREATE TABLE broken (");
                      }};
  EXPECT_THROW(runUntilComplete(Database::open(path, failing)), SqliteError);

  OpenOptions v2{.version = 2, .onUpgrade = [&](SqlExecutor& ex, int from, int to) {
                   calls.push_back("upgrade " + std::to_string(from) + "->" + std::to_string(to));
                   ex.rawExecute("ALTER TABLE farms ADD COLUMN logo_url TEXT");
                 }};
  auto db = runUntilComplete(Database::open(path, v2));
  EXPECT_EQ(runUntilComplete(db->rawQuery("PRAGMA user_version")).at(0)["user_version"], 2);
  auto columns = runUntilComplete(db->rawQuery("SELECT name FROM pragma_table_info('farms')"));
  EXPECT_EQ(columns.size(), 2u);  // the failed upgrade's column was rolled back
  EXPECT_EQ(calls, (std::vector<std::string>{"create", "upgrade 1->3", "upgrade 1->2"}));

  runUntilComplete(db->close());
  EXPECT_FALSE(db->isOpen());
  EXPECT_THROW(runUntilComplete(db->rawQuery("SELECT 1")), SqliteError);
}

TEST(Database, DamagedFileFailsTheOpen) {
  auto path = scratchFile("damaged.db");
  { std::ofstream(path) << std::string(8192, 'x'); }
  EXPECT_THROW(runUntilComplete(Database::open(path, {.version = 1})), SqliteError);
}

}  // namespace
}  // namespace platform::sqlite

namespace platform::sqlite {
namespace {

// Statements are kept prepared across calls; a reused one must behave like a
// fresh one: no value left bound from the last call, usable after a failed
// step, and seeing the table as it is after the schema changed.
TEST(StatementCache, AReusedStatementBehavesLikeAFreshOne) {
  auto db = openItems("cache.db");
  const std::string insert = "INSERT INTO items (name, price) VALUES (?, ?)";
  runUntilComplete(db->rawExecute(insert, {"egg", 2.5}));
  EXPECT_THROW(runUntilComplete(db->rawExecute(insert, {"egg", 3.0})), SqliteError);  // UNIQUE
  runUntilComplete(db->rawExecute(insert, {"feed", nullptr}));
  EXPECT_EQ(runUntilComplete(db->rawQuery("SELECT name, price FROM items ORDER BY id")),
            (Rows{{{"name", "egg"}, {"price", 2.5}}, {{"name", "feed"}, {"price", nullptr}}}));

  // A kept "SELECT *" sees the column added since it was prepared.
  auto work = [](SqlExecutor& ex) {
    ex.rawExecute("ALTER TABLE items ADD COLUMN unit TEXT");
    return ex.rawQuery("SELECT * FROM items WHERE id = ?", {1});
  };
  runUntilComplete(db->rawQuery("SELECT * FROM items WHERE id = ?", {1}));
  auto after = runUntilComplete(db->transaction(work));
  ASSERT_EQ(after.size(), 1u);
  EXPECT_TRUE(after[0].contains("unit"));
}

TEST(StatementCache, KeepsAtMostItsLimitAndFinalizesTheRest) {
  auto db = openItems("cache-limit.db");
  auto work = [](SqlExecutor& ex) {
    StatementCache cache(4);
    SqlExecutor cached(ex.handle(), &cache);
    for (int i = 0; i < 20; ++i) cached.rawQuery("SELECT " + std::to_string(i) + " AS n");
    const auto kept = cache.size();
    // The most recent texts are the ones kept; an older one is compiled again.
    auto again = cached.rawQuery("SELECT 3 AS n");
    return std::make_pair(kept, again.at(0)["n"].get<int>());
  };
  auto [kept, value] = runUntilComplete(db->transaction(work));
  EXPECT_EQ(kept, 4u);
  EXPECT_EQ(value, 3);
}

// The app's local store is a static made before the first database opens, so
// it is closed at exit after the statics made later (the registry of open
// databases) would be gone. Under the sanitizers a registry destroyed first
// fails the child's exit.
TEST(DatabaseDeathTest, ADatabaseHeldByAStaticClosesCleanlyAtExit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no registry yet
  EXPECT_EXIT(
      {
        static std::shared_ptr<Database> held;
        held = openItems("static.db");
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

// Row-by-row work binds only what changes: the other values stay bound across
// resets, a failed step leaves the statement usable, and the statement goes
// back to the cache for the next caller of the same text.
TEST(PreparedStatement, RebindsOnlyWhatChangesAndGoesBackToTheCache) {
  auto db = openItems("prepared.db");
  auto work = [](SqlExecutor& ex) {
    const std::string insert = "INSERT INTO items (name, price) VALUES (?, ?)";
    {
      PreparedStatement s = ex.prepare(insert);
      s.bindAll({"egg", 2.5});
      EXPECT_FALSE(s.step());
      s.reset();
      s.bind(1, "feed");  // the price stays bound
      s.step();
      s.reset();
      EXPECT_THROW(s.step(), SqliteError);  // "feed" again: UNIQUE
      s.reset();
      s.bind(1, "grit");
      s.step();
      s.reset();
      EXPECT_THROW(s.bind(2, nlohmann::json::array()), SqliteError);
      EXPECT_THROW(s.bindAll({"one"}), SqliteError);
    }
    // The cached statement comes back with nothing bound.
    PreparedStatement again = ex.prepare(insert);
    again.bind(1, "salt");
    again.step();
    PreparedStatement read = ex.prepare("SELECT name, price FROM items ORDER BY id");
    Rows rows;
    while (read.step()) rows.push_back({{read.columnName(0), read.column(0)}, {read.columnName(1), read.column(1)}});
    return rows;
  };
  EXPECT_EQ(runUntilComplete(db->transaction(work)), (Rows{{{"name", "egg"}, {"price", 2.5}},
                                                           {{"name", "feed"}, {"price", 2.5}},
                                                           {{"name", "grit"}, {"price", 2.5}},
                                                           {{"name", "salt"}, {"price", nullptr}}}));
}

}  // namespace
}  // namespace platform::sqlite
