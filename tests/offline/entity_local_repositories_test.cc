// Products, messages, knowledge requests and collaborations: the derived
// repositories over the shared base.

#include "core/offline/local_database_unavailable.h"
#include "features/chat/data/message_local_repository.h"
#include "features/collaboration/data/collaboration_hatch_local_repository.h"
#include "features/collaboration/data/collaboration_local_repository.h"
#include "features/collaboration/data/collaboration_loss_local_repository.h"
#include "features/knowledge/data/knowledge_request_local_repository.h"
#include "features/marketplace/data/product_local_repository.h"
#include "local_store_fixture.h"

namespace hub::offline::testing {
namespace {

using nlohmann::json;

using EntityRepositoriesTest = LocalStoreTest;

// No test step opens the database here. Creates must then throw, since the record would otherwise
// be lost unnoticed, while the two reads at the end simply come back empty.
TEST_F(EntityRepositoriesTest, EveryCreateFailsWithoutADatabase) {
  EXPECT_THROW(
      runUntilComplete(ProductLocalRepository().createProduct("Eggs", {}, DecimalAmount::fromInteger(1), 1, "tray", 1)),
      LocalDatabaseUnavailable);
  EXPECT_THROW(runUntilComplete(chat::MessageLocalRepository().createMessage("hi", "text", 1, 1)),
               LocalDatabaseUnavailable);
  EXPECT_THROW(runUntilComplete(knowledgeRequestLocalRepository().createFromPayload({})), LocalDatabaseUnavailable);
  EXPECT_THROW(runUntilComplete(CollaborationLocalRepository().createCollaboration("MWK", "a", "b")),
               LocalDatabaseUnavailable);
  EXPECT_THROW(runUntilComplete(CollaborationHatchLocalRepository().createHatch(3, 9)), LocalDatabaseUnavailable);
  EXPECT_THROW(runUntilComplete(CollaborationLossLocalRepository().createLoss(9, "feed")), LocalDatabaseUnavailable);
  EXPECT_TRUE(runUntilComplete(chat::MessageLocalRepository().getMessagesForRoom(1)).empty());
  EXPECT_TRUE(runUntilComplete(ProductLocalRepository().getAllLocal()).empty());
}

TEST_F(EntityRepositoriesTest, AProductCreatedOfflineIsADraftAndItsJsonCarriesTheLocalId) {
  openLocal();
  ProductLocalRepository repo;
  auto product =
      runUntilComplete(repo.createProduct("Eggs", "fresh", DecimalAmount::fromInteger(4500), 20, "tray", 2, 11));
  EXPECT_EQ(product.status, "draft");
  EXPECT_EQ(product.syncStatus, SyncStatus::pending);
  // Before the first sync there is no server id, so the JSON form uses the local one as its id.
  EXPECT_EQ(product.toJson()["id"], product.id);
  auto stored = runUntilComplete(repo.getAllLocal());
  ASSERT_EQ(stored.size(), 1u);
  // Comparing the JSON of the stored and the returned product covers all the fields it carries at
  // once, so a value changed by storing or reading would show.
  EXPECT_EQ(stored[0].toJson(), product.toJson());
  EXPECT_EQ(stored[0].farmId, 11);
}

TEST_F(EntityRepositoriesTest, RoomMessagesAreLiveOnesOldestFirstWithTheirDefaults) {
  openLocal();
  chat::MessageLocalRepository repo;
  auto first = runUntilComplete(repo.createMessage("first", "", 1, 4));
  auto gone = runUntilComplete(repo.createMessage("gone", "text", 1, 4));
  runUntilComplete(repo.createMessage("elsewhere", "text", 2, 4));
  // The creation time is forced to 5 because messages made within the same moment could tie, and
  // the order checked below would then depend on chance.
  sql("UPDATE messages SET created_at = 5 WHERE id = ?", {first.id});
  // The row stays in the table with deleted_at set, so the listing itself has to leave it out.
  sql("UPDATE messages SET deleted_at = 9 WHERE id = ?", {gone.id});
  auto latest = runUntilComplete(repo.createMessage("latest", "image", 1, 4));
  auto room = runUntilComplete(repo.getMessagesForRoom(1));
  // Four messages were created: one is marked deleted and one belongs to room 2, which leaves
  // "first" and "latest".
  ASSERT_EQ(room.size(), 2u);
  EXPECT_EQ(room[0].content, "first");
  EXPECT_EQ(room[0].messageType, "text");  // stored empty
  EXPECT_EQ(room[0].deliveryStatus, "queued");
  EXPECT_EQ(room[1].id, latest.id);
  EXPECT_EQ(room[1].messageType, "image");
}

TEST_F(EntityRepositoriesTest, AKnowledgeQuestionKeepsItsWholeBody) {
  openLocal();
  const auto& repo = knowledgeRequestLocalRepository();
  // The title is a number on purpose and category is a name rather than a category_id. The title
  // column therefore gets the text "42", categoryId stays empty, and farm_id, which has no column
  // of its own, survives in the payload.
  const json body = {{"title", 42}, {"category", "bird_health"}, {"farm_id", 3}};
  auto request = runUntilComplete(repo.createFromPayload(body));
  EXPECT_EQ(request.title, "42");
  EXPECT_EQ(request.description, "");
  EXPECT_EQ(request.status, "draft");
  EXPECT_FALSE(request.categoryId);
  ASSERT_TRUE(request.payloadJson);
  // The payload is compared as parsed JSON, so key order does not matter, and the title must still
  // be the number 42 there and not the text.
  EXPECT_EQ(json::parse(*request.payloadJson), body);
  EXPECT_EQ(runUntilComplete(repo.getAllLocal()).at(0).payloadJson, request.payloadJson);
}

TEST_F(EntityRepositoriesTest, CollaborationsAndTheirRecordsReadBackWithDefaults) {
  openLocal();
  auto collaboration = runUntilComplete(CollaborationLocalRepository().createCollaboration("USD", "Coop", "Layers"));
  EXPECT_EQ(collaboration.status, "active");
  EXPECT_EQ(collaboration.distributionMode, "proportional");
  EXPECT_EQ(collaboration.currency, "USD");
  EXPECT_EQ(collaboration.syncStatus, SyncStatus::pending);
  // A column default applies only when an insert leaves the column out, so an empty string stays
  // in the table. The "MWK" expected next has to come from the reading side.
  sql("UPDATE collaborations SET currency = ''");
  EXPECT_EQ(runUntilComplete(CollaborationLocalRepository().getAllLocal()).at(0).currency, "MWK");

  auto loss = runUntilComplete(CollaborationLossLocalRepository().createLoss(9, "feed"));
  EXPECT_FALSE(loss.quantity);
  EXPECT_FALSE(loss.valueAmount);
  // No record date is passed, so the creation time stands in for it, both in the returned object
  // and in the stored row.
  EXPECT_EQ(loss.recordDate, loss.createdAt);
  // The collaboration is known by its server id 9 alone, and the local reference stays empty.
  EXPECT_FALSE(loss.collaborationLocalId);
  EXPECT_EQ(loss.collaborationServerId, 9);
  auto storedLoss = sql("SELECT quantity, value_amount, record_date, created_at FROM collaboration_loss_records");
  // An amount that was not given is stored as NULL and not as 0, so "unknown" and "none" remain
  // distinct.
  EXPECT_EQ(storedLoss.at(0)["quantity"], nullptr);
  EXPECT_EQ(storedLoss.at(0)["record_date"], storedLoss.at(0)["created_at"]);

  auto hatch = runUntilComplete(CollaborationHatchLocalRepository().createHatch(120, 9, "batch 2"));
  auto hatches = runUntilComplete(CollaborationHatchLocalRepository().getAllLocal());
  ASSERT_EQ(hatches.size(), 1u);
  EXPECT_EQ(hatches[0].chicksHatched, 120);
  EXPECT_EQ(hatches[0].notes, "batch 2");
  EXPECT_EQ(hatches[0].id, hatch.id);
}

// Text a user or the server may send is stored as data, whatever it holds.
TEST_F(EntityRepositoriesTest, HostileTextRoundTripsUnchanged) {
  openLocal();
  // The length is given because construction from a plain C string would stop at the zero byte and
  // leave just "a".
  std::string nul("a\0b", 3);
  // Quotes, SQL fragments, an embedded zero byte, a text of 1,048,576 characters and a four-byte
  // UTF-8 character each have to come back byte for byte.
  const std::vector<std::string> texts = {"O'Brien \"quoted\"",      "x'); DROP TABLE products; --",
                                          "; DROP TABLE farms",      nul,
                                          std::string(1 << 20, 'x'), "\xF0\x9F\x90\x94 kuku"};
  ProductLocalRepository products;
  // Each text goes into name, description and unit, so three columns are tried for every value.
  for (const auto& text : texts)
    runUntilComplete(products.createProduct(text, text, DecimalAmount::fromInteger(1), 1, text, 1));
  auto stored = runUntilComplete(products.getAllLocal());
  ASSERT_EQ(stored.size(), texts.size());
  // The rows may share a timestamp, so their order is not relied on. A multiset ignores order yet
  // still counts duplicates.
  std::multiset<std::string> names;
  for (const auto& p : stored) {
    EXPECT_EQ(p.name, p.description.value_or(""));
    EXPECT_EQ(p.name, p.unit);
    names.insert(p.name);
  }
  EXPECT_EQ(names, std::multiset<std::string>(texts.begin(), texts.end()));
  // Both tables are still there, so the DROP TABLE texts were stored and not run.
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM sqlite_master WHERE name IN ('farms', 'products')").at(0)["n"], 2);
}

}  // namespace
}  // namespace hub::offline::testing
