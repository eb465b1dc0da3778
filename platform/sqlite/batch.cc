/*
 * Records database calls as closures that own their arguments, and replays them later against an
 * executor. Nothing reaches the database until runAll, so a mistake in a statement surfaces there
 * and not where it was added. Each closure turns its result into a Value, which lets calls with
 * different result types share one list.
 */
#include "platform/sqlite/batch.h"

namespace platform::sqlite {

namespace {
// Starting from an explicit array makes a query without rows yield [] and not null.
Value rowsValue(Rows rows) {
  Value out = Value::array();
  for (auto& r : rows) out.push_back(std::move(r));
  return out;
}
}  // namespace

void Batch::rawExecute(std::string sql, Args args) {
  steps_.push_back([sql = std::move(sql), args = std::move(args)](SqlExecutor& ex) {
    auto r = ex.rawExecute(sql, args);
    return Value{{"changes", r.changes}, {"lastInsertRowId", r.lastInsertRowId}};
  });
}

void Batch::rawQuery(std::string sql, Args args) {
  steps_.push_back(
      [sql = std::move(sql), args = std::move(args)](SqlExecutor& ex) { return rowsValue(ex.rawQuery(sql, args)); });
}

void Batch::query(std::string table, QueryOptions options) {
  steps_.push_back([table = std::move(table), options = std::move(options)](SqlExecutor& ex) {
    return rowsValue(ex.query(table, options));
  });
}

void Batch::insert(std::string table, Row values, ConflictAlgorithm conflict) {
  steps_.push_back([table = std::move(table), values = std::move(values), conflict](SqlExecutor& ex) {
    return Value(ex.insert(table, values, conflict));
  });
}

void Batch::update(std::string table, Row values, std::string where, Args whereArgs, ConflictAlgorithm conflict) {
  steps_.push_back([table = std::move(table), values = std::move(values), where = std::move(where),
                    whereArgs = std::move(whereArgs),
                    conflict](SqlExecutor& ex) { return Value(ex.update(table, values, where, whereArgs, conflict)); });
}

void Batch::del(std::string table, std::string where, Args whereArgs) {
  steps_.push_back([table = std::move(table), where = std::move(where), whereArgs = std::move(whereArgs)](
                       SqlExecutor& ex) { return Value(ex.del(table, where, whereArgs)); });
}

// Result i belongs to step i. A step that throws ends the run and discards the earlier results;
// undoing their effects is left to the caller's transaction. The steps are only read, so the batch
// itself is unchanged.
std::vector<Value> Batch::runAll(SqlExecutor& executor) const {
  std::vector<Value> results;
  results.reserve(steps_.size());
  for (const auto& step : steps_) results.push_back(step(executor));
  return results;
}

}  // namespace platform::sqlite
