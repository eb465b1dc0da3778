/*
 * Checks the vet feature below its pages: first the rules a contribution draft must pass, then the
 * service's calls against the fake back end. The service tests share a fixture that signs in a
 * farmer and reads the service from the app's container. Each runs a call to its end on the main
 * loop, then looks at the result or at the form parts the back end stored. Those stored forms are
 * read under the back end's mutex.
 */
#include <gtest/gtest.h>

#include "engine/async/main_loop.h"
#include "features/vet/data/vet_service.h"
#include "features/vet/domain/vet_contribution_check.h"
#include "tests/vet/vet_backend.h"

namespace hub::vet {
namespace {

using nlohmann::json;
using testing::partNames;
using testsupport::RecordedRequest;

// The bytes are read only when the returned coroutine runs. They live in the lambda and not in the
// coroutine, so the `PickedImage` has to outlive the read.
PickedImage pictureNamed(std::string name, std::string bytes = "\x89PNG-bytes") {
  return PickedImage{"/photos/" + name, [bytes]() -> engine::Task<std::vector<std::uint8_t>> {
                       co_return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
                     }};
}

TEST(VetContributionCheck, TheFirstFailingCheckSpeaks) {
  // A draft that passes every check; the cases below spoil copies of it. The spaces around the
  // condition ID are deliberate: they do no harm as long as something is left after trimming.
  const VetContributionDraft ready{.certifiedVet = true,
                                   .optedIn = true,
                                   .hasImage = true,
                                   .visualLabel = "bloody_droppings",
                                   .vetLabel = " coccidiosis ",
                                   .consentAccepted = true,
                                   .online = true};
  struct Case {
    VetContributionDraft draft;
    std::optional<std::string> message;
  };
  // Changes a copy, so no case inherits the damage done by another.
  auto with = [&](auto change) {
    VetContributionDraft d = ready;
    change(d);
    return d;
  };
  // The order of the checks shows where several fail at once. The default draft hears about the
  // connection first, and a vet neither certified nor opted in hears about the certificate. A
  // condition never set and one of spaces only get different messages.
  const Case cases[] = {
      {VetContributionDraft{}, "Contributions require an internet connection."},
      {with([](auto& d) { d.certifiedVet = d.optedIn = false; }), "Certified vet status required"},
      {with([](auto& d) { d.optedIn = false; }), "Enable AI contribution opt-in in Settings first"},
      {with([](auto& d) { d.vetLabel.reset(); }), "Select an image and labels"},
      {with([](auto& d) { d.hasImage = false; }), "Select an image and labels"},
      {with([](auto& d) { d.vetLabel = "   "; }), "Enter a condition ID (vet label)"},
      {with([](auto& d) { d.consentAccepted = false; }), "Please accept the consent terms"},
      {ready, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(validateVetContribution(c.draft), c.message) << c.message.value_or("passes");
}

struct VetServiceTest : ::testing::Test {
  admin::testing::AdminApp app{"farmer"};
  testing::VetBackend backend{app};
  std::shared_ptr<VetService> service() { return app.container().read(vetServiceProvider); }
  // Needs at least one contribution received, since `back()` on an empty vector is undefined. The
  // copy stays valid after the lock is released.
  std::vector<testing::FormPart> lastContribution() {
    std::lock_guard lock(backend.mutex);
    return backend.contributionsReceived.back();
  }
};

TEST_F(VetServiceTest, FormsCarryTheirFieldsInOrderAndLeaveEmptyOnesOut) {
  backend.certified = backend.optedIn = true;
  EXPECT_TRUE(engine::runUntilComplete(
      service()->submitContribution(pictureNamed("hen.jpg"), "droppings", "bloody_droppings", "coccidiosis", "")));
  // The empty notes leave no part behind, not even an empty one, and the file comes last. With
  // "Pen 3" below, `notes` takes its place just before the file.
  EXPECT_EQ(partNames(lastContribution()),
            (std::vector<std::string>{"scan_type", "visual_label", "vet_label", "consent_version", "file"}));
  EXPECT_EQ(testing::fieldOf(lastContribution(), "consent_version"), "1.0");
  EXPECT_EQ(testing::fieldOf(lastContribution(), "file"), "\x89PNG-bytes");

  engine::runUntilComplete(
      service()->submitContribution(pictureNamed("hen.jpg"), "droppings", "bloody_droppings", "coccidiosis", "Pen 3"));
  EXPECT_EQ(partNames(lastContribution()),
            (std::vector<std::string>{"scan_type", "visual_label", "vet_label", "consent_version", "notes", "file"}));

  EXPECT_TRUE(engine::runUntilComplete(service()->submitCredential(pictureNamed("licence.png"), "L-1", "")));
  EXPECT_TRUE(engine::runUntilComplete(service()->submitCredential(pictureNamed("licence.png"), "L-2", "Vet Board")));
  // Locked only after the last call and the last use of `lastContribution()`, which takes the same
  // mutex itself.
  std::lock_guard lock(backend.mutex);
  ASSERT_EQ(backend.credentialsReceived.size(), 2u);
  EXPECT_EQ(partNames(backend.credentialsReceived[0]), (std::vector<std::string>{"license_number", "file"}));
  EXPECT_EQ(partNames(backend.credentialsReceived[1]),
            (std::vector<std::string>{"license_number", "issuing_body", "file"}));
  // The second form's second part is the issuing body, which the first form left out.
  EXPECT_EQ(backend.credentialsReceived[1][1].body, "Vet Board");
}

// A file name with quotes and line breaks cannot add headers or parts.
TEST_F(VetServiceTest, AnOddFileNameArrivesAsOnePartWithASafeName) {
  // The quote would end the quoted name in the part's header, and the line break would begin a new
  // header line.
  engine::runUntilComplete(service()->submitCredential(pictureNamed("a\"b\r\nc.jpg"), "L-1", ""));
  std::lock_guard lock(backend.mutex);
  const auto& parts = backend.credentialsReceived.at(0);
  // Exactly the licence number and the file: the name has split nothing off.
  ASSERT_EQ(parts.size(), 2u);
  // The name is optional, so it is asserted before it is dereferenced.
  ASSERT_TRUE(parts[1].fileName);
  EXPECT_EQ(parts[1].fileName->find_first_of("\"\r\n"), std::string::npos) << *parts[1].fileName;
  EXPECT_EQ(parts[1].body, "\x89PNG-bytes");
}

TEST_F(VetServiceTest, AnyTwoHundredCountsAsDone) {
  // A 204 has no body by definition, so success has to be read from the status alone.
  for (int status : {200, 201, 204}) {
    // Set anew for each status. The status is captured by value because the handler runs later,
    // when the request comes in.
    app.server.on("PATCH", "/api/v1/vet/me/preferences",
                  [status](const RecordedRequest&) { return testsupport::Reply::withStatus(status); });
    EXPECT_TRUE(engine::runUntilComplete(service()->setContributionOptIn(true))) << status;
    app.server.on("POST", "/api/v1/vet/ai-contributions",
                  [status](const RecordedRequest&) { return testsupport::Reply::withStatus(status); });
    EXPECT_TRUE(engine::runUntilComplete(
        service()->submitContribution(pictureNamed("hen.jpg"), "foot", "bumblefoot_pad", "bumblefoot", "")))
        << status;
  }
}

TEST_F(VetServiceTest, OnlyNotFoundMeansNoApplication) {
  // No application has been set up, which the service turns into an empty result and not an error.
  EXPECT_EQ(engine::runUntilComplete(service()->getLatestCredential()), std::nullopt);
  backend.latestCredential = json{{"status", "rejected"}};
  const auto rejected = engine::runUntilComplete(service()->getLatestCredential());
  ASSERT_TRUE(rejected);
  EXPECT_EQ(rejected->status, "rejected");
  EXPECT_EQ(rejected->rejectionReason, std::nullopt);
  // A server error has to throw; read as "no application", it would invite a vet to apply again.
  app.server.onJson("GET", "/api/v1/vet/credentials/me", {{"detail", "boom"}}, 500);
  EXPECT_THROW(engine::runUntilComplete(service()->getLatestCredential()), ApiRequestError);
}

TEST_F(VetServiceTest, MissingCountsReadAsZero) {
  backend.stats = {{"approved", 3}};
  EXPECT_EQ(engine::runUntilComplete(service()->getContributionStats()).line(), "3 approved · 0 pending · 0 rejected");
  // The second entry has no label and a number for its status. It is kept, with an empty label and
  // the status as the text "5", so one odd entry does not cost the whole list.
  backend.ownContributions = json::array({{{"visual_label", "pale_comb"}, {"status", "approved"}}, {{"status", 5}}});
  const auto own = engine::runUntilComplete(service()->listMyContributions());
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(own[0].visualLabel, "pale_comb");
  EXPECT_EQ(own[1].visualLabel, "");
  EXPECT_EQ(own[1].status, "5");
}

}  // namespace
}  // namespace hub::vet
