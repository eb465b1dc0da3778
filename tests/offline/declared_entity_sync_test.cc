// The recipe of docs/adding-an-offline-entity.md, followed by a test: an
// entity declared here and added to the registry by one line gets its table
// in a new file and syncs through the fake back end (create, update, delete,
// pull) with nothing else written for it.

#include <map>

#include "core/offline/offline_entities.h"
#include "tests/offline/sync_end_to_end_fixture.h"

namespace hub::offline {
namespace {

using namespace testing;
using platform::sqlite::Row;

// The entity is a function-local static, so it is built once and the returned reference stays
// valid for every fixture that registers it.
const OfflineEntity& fieldNoteEntity() {
  static const OfflineEntity entity{
      .table = "field_notes",
      .columns = syncedColumns({{"title", "TEXT NOT NULL"}, {"body", "TEXT DEFAULT ''"}}),
      .indexes = syncIndexes("field_notes"),
      .push =
          {
              .changes = {.where = ""},  // deleted rows go up as a DELETE with the changes
              .create = OfflineRequest{.path = [](const PushTarget&) { return std::string("/field-notes"); },
                                       .body =
                                           [](const Row& r) {
                                             // The create body carries just these two columns. A
                                             // row saved without a body still sends one: the
                                             // column default '' fills it in, so the request reads
                                             // {"title": "Gate", "body": ""}.
                                             return pickColumns(r, {"title", "body"});
                                           }},
              .update = OfflineRequest{
                  .method = "PUT",
                  .path = [](const PushTarget& t) { return "/field-notes/" + std::to_string(t.serverId); },
                  .body =
                      [](const Row& r) {
                        // Both columns go up even when one changed, because the fake server's PUT
                        // replaces the whole stored note and would lose a column left out here.
                        return pickColumns(r, {"title", "body"});
                      }},
              .remove = [](const PushTarget& t) { return "/field-notes/" + std::to_string(t.serverId); },
          },
      .pull = OfflinePull{.path = "/field-notes", .copiedFields = {"title", "body"}, .everyPass = true},
  };
  return entity;
}

// The four routes below all work on the one map, so a test can play another device by editing that
// map between two sync passes.
class DeclaredEntitySync : public SyncEndToEnd {
 protected:
  // The registry line; it is in place before the fixture opens the database.
  AddedOfflineEntity added{fieldNoteEntity()};
  std::map<std::int64_t, json> stored;  // the server's notes

  void SetUp() override {
    SyncEndToEnd::SetUp();
    checker->current = LinkKind::wifi;
    server.on("POST", "/api/v1/field-notes", [this](const RecordedRequest& r) {
      json note = r.json();
      // The id is 900 plus the number of notes already held, so the first create in a test gets
      // 900, the value the tests then use in paths and lookups.
      note["id"] = 900 + static_cast<int>(stored.size());
      note["updated_at"] = 1'000;
      stored[note["id"].get<std::int64_t>()] = note;
      return Reply::json(note);
    });
    server.on("PUT", "/api/v1/field-notes/:id", [this](const RecordedRequest& r) {
      json note = r.json();
      // The request body has no id, since the entity sends title and body alone. It is taken from
      // the path, or the GET route would later list a note without one.
      note["id"] = std::stoll(r.param("id"));
      note["updated_at"] = 2'000;
      stored[note["id"].get<std::int64_t>()] = note;
      return Reply::json(note);
    });
    server.on("DELETE", "/api/v1/field-notes/:id", [this](const RecordedRequest& r) {
      stored.erase(std::stoll(r.param("id")));
      return Reply::json(json::object());
    });
    server.on("GET", "/api/v1/field-notes", [this](const RecordedRequest&) {
      // Every note goes out in one answer, in ascending id order because the map is sorted, with
      // total equal to the number of items.
      json items = json::array();
      for (const auto& [id, note] : stored) items.push_back(note);
      return Reply::json({{"items", items}, {"total", items.size()}});
    });
  }

  // Writes the row straight into the table as an unsent one. The literal names neither body nor
  // owner: the column default supplies the first, and the stamp must run before the insert for the
  // owner to be stored.
  void saveLocal(const std::string& id, const std::string& title) {
    Row row = {{"id", id}, {"title", title}, {"sync_status", "pending"}, {"created_at", 10}, {"updated_at", 10}};
    LocalOwner::stamp(row);
    runUntilComplete(LocalDatabase::database()->insert("field_notes", row));
  }
  // An id that is not in the table gives an empty Row, which is how the delete check below tells
  // that the row is gone.
  Row note(const std::string& id) {
    auto rows = sql("SELECT server_id, title, sync_status, owner_user_id FROM field_notes WHERE id = ?", {id});
    return rows.empty() ? Row() : rows[0];
  }
};

TEST_F(DeclaredEntitySync, ADeclaredEntityIsCreatedUpdatedDeletedAndPulled) {
  // One table and two indexes make 3, so the declaration has built its whole storage before any
  // row is saved.
  ASSERT_EQ(sql("SELECT COUNT(*) AS n FROM sqlite_master WHERE name IN ('field_notes', "
                "'idx_field_notes_sync_status', 'idx_field_notes_server_id')")[0]["n"],
            3);

  saveLocal("n-1", "Gate");
  runUntilComplete(service->syncAll(SyncScope::pushOnly));
  auto posts = server.requestsTo("POST", "/api/v1/field-notes");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].json(), (json{{"title", "Gate"}, {"body", ""}}));
  // The local id doubles as the idempotency key, so a create sent twice can be recognised as the
  // same one.
  EXPECT_EQ(posts[0].headers.get("Idempotency-Key"), "n-1");
  // The server id 900 comes from the POST reply and is written back into the local row, which
  // turns from pending to synced.
  EXPECT_EQ(note("n-1"), (Row{{"server_id", 900}, {"title", "Gate"}, {"sync_status", "synced"}, {"owner_user_id", 7}}));

  // Raw SQL bypasses whatever marks a row as changed, so the statement sets sync_status itself for
  // the push to pick the row up.
  sql("UPDATE field_notes SET title = 'Gate mended', sync_status = 'modified', updated_at = 20 WHERE id = 'n-1'");
  runUntilComplete(service->syncAll(SyncScope::pushOnly));
  auto puts = server.requestsTo("PUT", "/api/v1/field-notes/900");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].json()["title"], "Gate mended");
  EXPECT_EQ(note("n-1")["sync_status"], "synced");
  // Still one POST in total: a row that already has a server id goes up as a PUT.
  EXPECT_EQ(server.requestsTo("POST", "/api/v1/field-notes").size(), 1u);

  // Another device's note comes down and belongs to the signed-in account.
  stored[950] = {{"id", 950}, {"title", "Well dry"}, {"body", "since May"}, {"updated_at", 3'000}};
  runUntilComplete(service->syncAll(SyncScope::full));
  auto pulled = sql("SELECT title, body, sync_status, owner_user_id FROM field_notes WHERE server_id = 950");
  ASSERT_EQ(pulled.size(), 1u);
  EXPECT_EQ(pulled[0],
            (Row{{"title", "Well dry"}, {"body", "since May"}, {"sync_status", "synced"}, {"owner_user_id", 7}}));

  // Locally a deletion is a mark on a row that stays in the table. The next push sends the DELETE,
  // and after that the row itself is removed.
  sql("UPDATE field_notes SET deleted_at = 30, sync_status = 'modified' WHERE id = 'n-1'");
  runUntilComplete(service->syncAll(SyncScope::pushOnly));
  EXPECT_EQ(server.requestsTo("DELETE", "/api/v1/field-notes/900").size(), 1u);
  EXPECT_EQ(note("n-1"), Row());
  EXPECT_EQ(stored.count(900), 0u);
}

// The conflict rule comes with the declaration: a local edit not yet sent
// is never overwritten by the pull.
TEST_F(DeclaredEntitySync, APulledRecordNeverOverwritesAnUnsentEdit) {
  saveLocal("n-1", "Gate");
  runUntilComplete(service->syncAll(SyncScope::pushOnly));
  sql("UPDATE field_notes SET title = 'Mine', sync_status = 'modified', updated_at = 20 WHERE id = 'n-1'");
  stored[900]["title"] = "Theirs";
  stored[900]["updated_at"] = 5'000;
  // One failure is enough: the PUT uses it up, so the list request of the same pass is answered
  // normally and brings "Theirs" down.
  server.failNext(1, 503);  // the edit's PUT does not get through
  runUntilComplete(service->syncAll(SyncScope::full));
  auto row = sql("SELECT title, sync_status, conflict_data FROM field_notes WHERE id = 'n-1'");
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row[0]["title"], "Mine");
  // Both versions survive: the row keeps the local title, and the server's copy is kept in
  // conflict_data.
  EXPECT_EQ(row[0]["sync_status"], "conflict");
  EXPECT_NE(row[0]["conflict_data"].get<std::string>().find("Theirs"), std::string::npos);
}

}  // namespace
}  // namespace hub::offline
