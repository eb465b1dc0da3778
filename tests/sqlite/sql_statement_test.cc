/*
 * Checks the SQL text and the argument list that the statement builders return, without opening a
 * database. Values travel as ? marks with their data in args, while table and column names go into
 * the text in double quotes, so a name that isValidIdentifier refuses makes the builder throw
 * SqliteError.
 */
#include "platform/sqlite/sql_statement.h"

#include <gtest/gtest.h>

#include "platform/sqlite/sqlite_error.h"

namespace platform::sqlite {
namespace {

TEST(SqlStatement, BuildersQuoteNamesAndBindEveryValue) {
  auto insert =
      buildInsert("farms", {{"id", "a'); DROP TABLE farms;--"}, {"total_area", 2.5}}, ConflictAlgorithm::Replace);
  EXPECT_EQ(insert.sql, R"(INSERT OR REPLACE INTO "farms" ("id", "total_area") VALUES (?, ?))");
  EXPECT_EQ(insert.args, (Args{"a'); DROP TABLE farms;--", 2.5}));

  // The set values bind before the where arguments, in the order of the ? marks: N fills the name
  // and x the id.
  auto update = buildUpdate("farms", {{"name", "N"}}, "id = ?", {"x"}, ConflictAlgorithm::Ignore);
  EXPECT_EQ(update.sql, R"(UPDATE OR IGNORE "farms" SET "name" = ? WHERE id = ?)");
  EXPECT_EQ(update.args, (Args{"N", "x"}));

  QueryOptions q{.columns = {"id", "name"},
                 .where = "sync_status = ?",
                 .whereArgs = {"pending"},
                 .orderBy = "updated_at desc, name",
                 .limit = 10,
                 .offset = 20};
  auto query = buildQuery("farms", q);
  EXPECT_EQ(
      query.sql,
      R"(SELECT "id", "name" FROM "farms" WHERE sync_status = ? ORDER BY "updated_at" DESC, "name" LIMIT ? OFFSET ?)");
  EXPECT_EQ(query.args, (Args{"pending", 10, 20}));

  EXPECT_EQ(buildDelete("farms", "", {}).sql, R"(DELETE FROM "farms")");
}

TEST(SqlStatement, UnsafeNamesAndOrderingsAreRefused) {
  for (std::string bad : {"", "farms; DROP TABLE x", "1abc", "a b", "a\"b", "naïve"}) {
    EXPECT_FALSE(isValidIdentifier(bad)) << bad;
    EXPECT_THROW(buildInsert(bad, {{"id", 1}}, ConflictAlgorithm::Abort), SqliteError) << bad;
    EXPECT_THROW(buildInsert("t", {{bad, 1}}, ConflictAlgorithm::Abort), SqliteError) << bad;
  }
  // An ordering is read as names with one optional direction each, so an expression, a second
  // direction or a trailing comma throws.
  for (std::string bad : {"name; DROP TABLE x", "(SELECT 1)", "name ASC DESC", "name,", "RANDOM()"}) {
    EXPECT_THROW(buildQuery("t", {.orderBy = bad}), SqliteError) << bad;
  }
  // With no columns the SET list would be empty, so the builder throws.
  EXPECT_THROW(buildUpdate("t", Row::object(), "", {}, ConflictAlgorithm::Abort), SqliteError);
}

}  // namespace
}  // namespace platform::sqlite
