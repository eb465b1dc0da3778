#include <gtest/gtest.h>

#include <fstream>

#include "engine/embed/messenger.h"
#include "engine/testing/finder.h"
#include "features/crm_leads/data/lead_import_file.h"
#include "tests/crm/crm_page_app.h"

namespace hub::crm {
namespace {

using crm_leads::kLeadImportColumns;
using crm_leads::kLeadImportNoRows;
using crm_leads::kLeadImportTooLarge;
using crm_leads::kMaxLeadImportBytes;
using engine::byText;
using engine::byTextContaining;
using engine::Messenger;
using engine::MethodCall;
using engine::Task;
using nlohmann::json;
using testing::CrmPageApp;

constexpr const char* kImportPreview = "/crm/leads/import/preview";

// Ten rows: the third has no name and a bad phone, the ninth a bad address.
const std::string kTenRows =
    "name,phone,email,stage\n"
    "Ama Banda,+265 999 100 001,,new\n"
    "Kofi Phiri,+265 999 100 002,,contacted\n"
    ",12,,\n"
    "Chikondi,,,\n"
    "Thoko,+265 999 100 005,,\n"
    "Mphatso,+265 999 100 006,,\n"
    "Yamikani,+265 999 100 007,,\n"
    "Lusungu,+265 999 100 008,,\n"
    "Tiwonge,+265 999 100 009,tiwonge-at-farm,\n"
    "Kondwani,+265 999 100 010,,\n";

struct ImportApp : CrmPageApp {
  explicit ImportApp(testsupport::AppHarnessOptions options = {}) : CrmPageApp(options) {
    go("/crm/import");
    waitFor("Choose CSV file");
  }
  ~ImportApp() {
    for (const auto& path : files) std::remove(path.c_str());
  }
  // The file selector answers with the next of `picks` (null: cancelled).
  std::vector<json> picks;
  std::vector<MethodCall> calls;
  Messenger::ScopedHandler handler{"quorvel_hub/file_selector", [this](MethodCall call) -> Task<json> {
                                     calls.push_back(call);
                                     if (picks.empty()) co_return json();
                                     json next = picks.front();
                                     picks.erase(picks.begin());
                                     co_return next;
                                   }};
  std::vector<std::string> files;

  std::string file(const std::string& bytes) {
    const std::string path = ::testing::TempDir() + "crm-import-" + std::to_string(files.size()) + ".csv";
    std::ofstream(path, std::ios::binary) << bytes;
    files.push_back(path);
    return path;
  }
  // Picks a file of `bytes` and waits until the page has dealt with it.
  void choose(const std::string& bytes) { chooseAnswer(json::array({file(bytes)})); }
  void chooseAnswer(json answer) {
    picks.push_back(std::move(answer));
    tester.tap(byText("Choose CSV file"));
    waitUntil([&] { return tester.exists(byText("Choose CSV file")); });
  }
  std::size_t uploads() const { return backend->importUploads.size(); }
};

TEST(CrmImport, APreviewListsItsRowsAndConfirmOpensTheLeads) {
  ImportApp app;
  app.choose(kTenRows);
  ASSERT_EQ(app.calls.size(), 1u);
  EXPECT_EQ(app.calls[0].args["multiple"], false);
  EXPECT_EQ(app.calls[0].args["acceptedTypeGroups"][0]["extensions"], json::array({"csv"}));
  app.waitFor("8 of 10 rows valid");
  EXPECT_TRUE(app.tester.exists(byText("Row 4")));
  EXPECT_TRUE(app.tester.exists(byText("Missing name; Bad phone")));
  EXPECT_TRUE(app.tester.exists(byText("Bad email")));
  EXPECT_TRUE(app.tester.exists(byText("+265 999 100 001")));
  EXPECT_EQ(app.tester.count(engine::byIcon("error")), 2);
  EXPECT_EQ(app.tester.count(engine::byIcon("check_circle")), 8);
  EXPECT_TRUE(app.tester.isEnabled(byText("Confirm import")));

  app.tester.tap(byText("Confirm import"));
  app.waitFor("Imported 8 leads");
  EXPECT_EQ(app.router().location(), "/crm/leads");
  EXPECT_FALSE(app.router().canPop());
  EXPECT_EQ(app.backend->leads.size(), 8u);
  EXPECT_EQ(app.requestsTo("POST", "/crm/leads/import/confirm"), 1u);
}

TEST(CrmImport, NoValidRowKeepsConfirmOffAndACancelledPickDropsThePreview) {
  ImportApp app;
  app.server.onJson("POST", std::string("/api/v1") + kImportPreview,
                    {{"rows", {{{"row", 2}, {"name", "Ama"}, {"valid", true}}}},
                     {"valid_rows", 0},
                     {"total_rows", 5},
                     {"preview_token", "t"}});
  app.choose("name\nAma\n");
  app.waitFor("0 of 5 rows valid");
  EXPECT_FALSE(app.tester.isEnabled(byText("Confirm import")));

  app.chooseAnswer(json());
  EXPECT_FALSE(app.tester.exists(byTextContaining("rows valid")));
  EXPECT_FALSE(app.tester.exists(byText("Confirm import")));
  EXPECT_EQ(app.requestsTo("POST", kImportPreview), 1u);
}

TEST(CrmImport, TheFileArrivesAsUtf8WhateverItWasSavedIn) {
  const std::pair<std::string, std::string> cases[] = {
      {"name,phone\r\nAma,0999\r\n", "name,phone\r\nAma,0999\r\n"},
      {"\xEF\xBB\xBFname\n\xC5\xB4oyera\n", "name\n\xC5\xB4oyera\n"},
      {"name\nCaf\xE9\n", "name\nCaf\xC3\xA9\n"},
      // What spreadsheets save as "Unicode text": UTF-16 with its mark.
      {std::string("\xFF\xFEn\0a\0m\0e\0\n\0P\0h\0\xED\0r\0\xED\0\n\0", 24), "name\nPh\xC3\xADr\xC3\xAD\n"},
      {"name\n\x93Quoted\x94\n", "name\n\xE2\x80\x9CQuoted\xE2\x80\x9D\n"},
  };
  ImportApp app;
  for (const auto& [bytes, sent] : cases) {
    app.choose(bytes);
    app.waitForContaining("rows valid");
    EXPECT_EQ(app.backend->importUploads.back(), sent);
  }
  EXPECT_TRUE(app.tester.exists(byText("\xE2\x80\x9CQuoted\xE2\x80\x9D")));
}

TEST(CrmImport, FilesTheBackEndCouldOnlyRefuseAreRefusedBeforeAnyUpload) {
  std::string largest = "name\n";
  largest += std::string(kMaxLeadImportBytes - largest.size() - 1, 'a') + "\n";
  ASSERT_EQ(largest.size(), kMaxLeadImportBytes);
  const std::string missingName = std::string("The file has no \"name\" column. ") + kLeadImportColumns;
  const std::pair<std::string, std::string> refused[] = {
      {largest + "b", kLeadImportTooLarge},
      {"nam,phone\nAma,0999\n", missingName},
      {"phone\n\"name\"\n", missingName},
      {"name,phone\n", kLeadImportNoRows},
      {"\n\nName\n\n\r\n  \n", kLeadImportNoRows},
      {"", kLeadImportNoRows},
      {"name,notes\nA,x\nB,x\nC,x\nD,x\nE,x\nF,\"open\nG,x\n", "Line 7 opens a quote that is never closed."},
      {"name,notes\nA,x\n\nBanda, Ama,x\n",
       "Line 4 has 3 values but the header names 2; quote a value that holds a comma."},
      // UTF-8 but for one stray byte: refused, not uploaded with every accent garbled.
      {"name\nChikondi Ph\xC3\xADr\xC3\xAD\nBanda\xA0\n",
       "Line 3 holds a byte that is not UTF-8 text. Save it as CSV UTF-8 and choose it again."},
  };
  ImportApp app;
  for (const auto& [bytes, message] : refused) {
    app.choose(bytes);
    app.waitFor(message);
    EXPECT_FALSE(app.tester.exists(byTextContaining("rows valid")));
  }
  EXPECT_EQ(app.uploads(), 0u);

  // What passes: the largest file, any other columns beside a "name" in any
  // case, quoted commas and line breaks, blank lines between rows.
  const std::string accepted[] = {largest, " NAME ,address\nAma,Area 3\n",
                                  "name,notes\n\"Banda, Ama\",\"two\nlines\"\n\nKofi,\n"};
  for (const auto& bytes : accepted) {
    app.choose(bytes);
    app.waitForContaining("rows valid");
  }
  EXPECT_EQ(app.uploads(), 3u);
  EXPECT_TRUE(app.tester.exists(byText("2 of 2 rows valid")));
  EXPECT_TRUE(app.tester.exists(byText("Banda, Ama")));

  app.chooseAnswer(json::array({::testing::TempDir() + "no-such-file.csv"}));
  app.waitFor("Could not read file");
  EXPECT_EQ(app.uploads(), 3u);
}

// The back end creates the leads and the connection closes before its
// answer: the page finds the leads and says they were imported, never
// "Import failed", and the token is not confirmed a second time.
TEST(CrmImport, ALostConfirmAnswerIsFoundNotImportedTwice) {
  ImportApp app;
  app.choose(kTenRows);
  app.waitFor("8 of 10 rows valid");
  app.backend->dropNextConfirmAnswer = true;
  // Two clicks in one frame, then a press while the confirm runs: one confirm.
  app.tester.tapTwice(byText("Confirm import"));
  app.tester.tapWhileBusy(byText("Importing…"));
  app.waitFor("Imported 8 leads");
  EXPECT_EQ(app.requestsTo("POST", "/crm/leads/import/confirm"), 1u);
  EXPECT_EQ(app.backend->leads.size(), 8u);
  EXPECT_EQ(app.router().location(), "/crm/leads");
}

// The confirm's answer is lost and the leads cannot be read: the page says
// the import may be saved and confirms nothing more. The next run of the
// app, over the same database, finds the leads for the same file.
TEST(CrmImport, AnUncheckedLostConfirmWaitsAndTheNextRunFindsTheLeads) {
  std::map<std::int64_t, json> leads;
  {
    ImportApp app({.localDatabase = true});
    app.choose(kTenRows);
    app.waitFor("8 of 10 rows valid");
    app.backend->dropNextConfirmAnswer = true;
    app.server.onJson("GET", "/api/v1/crm/leads", {{"detail", "busy"}}, 503);
    app.tester.tap(byText("Confirm import"));
    app.waitForContaining("Import failed: This may already have been saved");
    app.tester.tap(byText("Confirm import"));
    app.waitUntil([&] { return app.tester.exists(byText("Confirm import")); });
    EXPECT_EQ(app.requestsTo("POST", "/crm/leads/import/confirm"), 1u);
    EXPECT_FALSE(app.tester.exists(byTextContaining("already imported")));
    leads = app.backend->leads;
  }
  ImportApp app({.localDatabase = true, .reopenLocalDatabase = true});
  app.backend->leads = leads;
  app.choose(kTenRows);
  app.waitFor("8 of 10 rows valid");
  app.tester.tap(byText("Confirm import"));
  app.waitFor("Imported 8 leads");
  EXPECT_EQ(app.requestsTo("POST", "/crm/leads/import/confirm"), 0u);
  EXPECT_EQ(app.backend->leads.size(), 8u);
}

}  // namespace
}  // namespace hub::crm
