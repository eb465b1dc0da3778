// Invoice branding: the record and its colour texts, and the page against
// the fake back end (the catalogue, previews in and out of order, the colour
// picker, saving, failures).

#include <glib.h>
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "features/invoicing/domain/invoice_branding.h"
#include "features/invoicing/presentation/pages/invoice_branding_page.h"
#include "tests/accounting/accounting_fixture.h"

namespace hub::invoicing::testing {
namespace {

using namespace accounting::testing;

using engine::byFieldLabel;
using engine::byIcon;
using engine::byText;
using engine::byTextContaining;
using engine::byTooltip;

constexpr const char* kBrandingRoute = "/accounting/invoice-branding";
constexpr const char* kPreviewPath = "/accounting/invoice-branding/preview";

TEST(InvoiceBrandingRecord, ReadsDefaultsAndWritesTheTaglineOnlyWhenGiven) {
  struct Case {
    const char* settings;
    InvoiceBranding branding;
  } cases[] = {
      {"{}", {}},
      {R"({"invoice_branding":null})", {}},
      {R"({"invoice_branding":"classic"})", {}},
      {R"({"invoice_branding":{"template_id":null,"primary_color":"#aabbcc","footer_tagline":"  "}})",
       {.primaryColor = "#aabbcc", .footerTagline = "  "}},
      {R"({"invoice_branding":{"template_id":7,"secondary_color":"green"}})",
       {.templateId = "7", .secondaryColor = "green"}},
  };
  // Missing, null and non-object settings all give the defaults. A numeric template id becomes
  // text, 7 to "7", while "green" and the blank tagline are kept as stored: reading neither checks
  // colours nor trims.
  for (const auto& c : cases) EXPECT_EQ(invoiceBrandingOfSettings(json::parse(c.settings)), c.branding) << c.settings;
  // Comparing the dumped text also fixes the order of the keys, and shows that an empty tagline
  // adds none.
  EXPECT_EQ(InvoiceBranding{}.toJson().dump(),
            R"({"template_id":"quorvel_classic","primary_color":"#FF7A00","secondary_color":"#2E7D32"})");
  // Trimming happens on writing. A tagline of spaces loses its key, and other text is sent without
  // its outer spaces.
  EXPECT_FALSE(InvoiceBranding{.footerTagline = "   "}.toJson().contains("footer_tagline"));
  EXPECT_EQ(InvoiceBranding{.footerTagline = " Fresh eggs "}.toJson()["footer_tagline"], "Fresh eggs");
  // A description missing from the catalogue entry reads as an empty text.
  EXPECT_EQ(InvoiceTemplateMeta::fromJson(json::parse(R"({"template_id":"a","display_name":"A"})")),
            (InvoiceTemplateMeta{"a", "A", ""}));
}

// Six hex digits give an opaque colour: "#FF7A00" becomes 0xFFFF7A00. Eight digits are refused, so
// a text cannot bring its own alpha. Outer spaces are accepted when trimFirst is set and refused
// otherwise.
TEST(BrandColor, ParsesOnlyHashAndSixHexDigits) {
  struct Case {
    const char* text;
    bool trimFirst;
    std::optional<std::uint32_t> argb;
  } cases[] = {
      {"#FF7A00", true, 0xFFFF7A00},      {"#aabbcc", true, 0xFFAABBCC},   {" #2E7D32 ", true, 0xFF2E7D32},
      {" #2E7D32 ", false, std::nullopt}, {"FF7A00", true, std::nullopt},  {"#FF7A0", true, std::nullopt},
      {"#FF7A00FF", true, std::nullopt},  {"#GG0000", true, std::nullopt}, {"#", true, std::nullopt},
      {"", true, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseBrandColor(c.text, c.trimFirst), c.argb) << c.text;
  // Writing a colour drops the alpha byte and uses upper case, so 0x80aabbcc gives "#AABBCC". The
  // value is padded to six digits: 0xFF00000F gives "#00000F".
  EXPECT_EQ(brandColorText(0x80aabbcc), "#AABBCC");
  EXPECT_EQ(brandColorText(0xFF00000F), "#00000F");
}

class InvoiceBrandingTest : public AccountingPageTest {
 protected:
  // Takes the last recorded request, so at least one preview must have been sent. Wait with
  // waitForRequests first, or the result may still be an older preview.
  RecordedRequest lastPreview() { return app.sent("GET", kPreviewPath).back(); }
  size_t previews() { return app.requestsTo("GET", kPreviewPath); }
  // The branding part of the newest save. It needs a recorded PUT, so call it after waiting for
  // the save.
  json savedBranding() { return app.sent("PUT", "/accounting/settings").back().json()["invoice_branding"]; }
  // Reads the fill of the box found under the given semantics label, as ARGB. The result is empty
  // when the box has no colour.
  std::optional<std::uint32_t> swatchColour(const char* label) {
    const auto& box = app.tester.primitive(
        engine::descendant(engine::bySemanticsLabel(label), engine::byKind(engine::PrimitiveKind::Box)));
    const auto colour = box.props<engine::BoxProps>().color;
    return colour ? std::optional(colour->argb) : std::nullopt;
  }
  // Waits for the catalogue and for the preview that loading sends by itself. That preview is
  // number one, so the first change made by a test is awaited as request number two.
  void openLoaded() {
    open(kBrandingRoute);
    app.waitFor("Default invoice look");
    app.waitForRequests("GET", kPreviewPath);
    settle();
  }
};

TEST_F(InvoiceBrandingTest, NothingStoredShowsTheDefaultsAndPreviewsThem) {
  openLoaded();
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Primary color")), "#FF7A00");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Secondary color")), "#2E7D32");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Optional tagline")), "");
  // One checked radio button and one check mark mean that exactly one template card is marked as
  // chosen.
  EXPECT_EQ(app.tester.count(byIcon("radio_button_checked")), 1);
  EXPECT_EQ(app.tester.count(byIcon("check_circle")), 1);
  EXPECT_EQ(app.tester.count(byText("Classic")), 2);  // its card and the preview
  EXPECT_TRUE(app.tester.exists(byText("Open Quorvel Hub in a browser for a live HTML preview.")));
  // The whole list is compared, so the order of the parameters counts too, and an empty tagline
  // must add no parameter.
  EXPECT_EQ(lastPreview().queryParams,
            (std::vector<std::pair<std::string, std::string>>{{"template_id", "quorvel_classic"},
                                                              {"primary_color", "#FF7A00"},
                                                              {"secondary_color", "#2E7D32"},
                                                              {"format", "html"}}));
  EXPECT_EQ(swatchColour("Primary color"), 0xFFFF7A00u);

  // A template card chooses the template and previews it.
  app.tester.tap(byText("Modern band"));
  app.waitForRequests("GET", kPreviewPath, 2);
  EXPECT_EQ(lastPreview().queryParam("template_id"), "modern_band");
  // The name is now on the card and in the preview, just as "Classic" was before the tap.
  EXPECT_EQ(app.tester.count(byText("Modern band")), 2);
}

TEST_F(InvoiceBrandingTest, AnUnknownStoredTemplateMarksNoCardAndIsSavedUnchanged) {
  // The stored template is not in the catalogue and the secondary colour is missing. The colour is
  // filled in with its default on saving, but the template id must survive.
  books.settings["invoice_branding"] = {{"template_id", "retired_one"}, {"primary_color", "#123456"}};
  openLoaded();
  EXPECT_EQ(app.tester.count(byIcon("radio_button_checked")), 0);
  EXPECT_EQ(app.tester.count(byIcon("check_circle")), 0);
  EXPECT_EQ(app.tester.count(byText("Classic")), 2);  // the first template's name in the preview
  // The preview falls back to the first template's name on the page, yet the request still carries
  // the stored id.
  EXPECT_EQ(lastPreview().queryParam("template_id"), "retired_one");
  app.tester.tap(byText("Save branding"));
  app.waitFor("Invoice branding saved");
  EXPECT_EQ(savedBranding(), json::parse(R"({"template_id":"retired_one","primary_color":"#123456",
                                              "secondary_color":"#2E7D32"})"));
}

TEST_F(InvoiceBrandingTest, TheTaglineIsPreviewedAndSavedOnlyWhenGiven) {
  books.settings["payment_profile"] = {{"accept_cash", false}};
  books.settings["invoice_branding"] = {{"footer_tagline", "Old line"}};
  openLoaded();
  EXPECT_EQ(lastPreview().queryParam("footer_tagline"), "Old line");
  app.tester.enterText(byFieldLabel("Optional tagline"), "   ");
  // Typing is enough to ask for a new preview; the field need not be submitted.
  app.waitForRequests("GET", kPreviewPath, 2);
  EXPECT_FALSE(lastPreview().queryParam("footer_tagline"));
  EXPECT_EQ(lastPreview().queryParam("format"), "html");
  app.tester.tap(byText("Save"));
  app.waitFor("Invoice branding saved");
  EXPECT_FALSE(savedBranding().contains("footer_tagline"));
  // The old line is gone from the stored record as well, so leaving the key out is how a tagline
  // is cleared.
  EXPECT_FALSE(books.settings["invoice_branding"].contains("footer_tagline"));
  // Only the page's own key was sent.
  EXPECT_EQ(books.settings["payment_profile"]["accept_cash"], false);

  app.tester.enterText(byFieldLabel("Optional tagline"), " Fresh eggs daily ");
  app.waitForRequests("GET", kPreviewPath, 3);
  EXPECT_EQ(lastPreview().queryParam("footer_tagline"), "Fresh eggs daily");
  app.tester.tap(byText("Save branding"));
  // Waits for the second request and not for the message, because the message of the first save
  // may still be on the page.
  app.waitForRequests("PUT", "/accounting/settings", 2);
  EXPECT_EQ(savedBranding()["footer_tagline"], "Fresh eggs daily");
}

TEST_F(InvoiceBrandingTest, ColoursSubmittedAsTypedPickedInUpperCase) {
  openLoaded();
  app.tester.enterText(byFieldLabel("Primary color"), "#aabbcc");
  // The colour is sent exactly as typed, in lower case, and the swatch reads the same text.
  app.tester.submit(byFieldLabel("Primary color"));
  app.waitForRequests("GET", kPreviewPath, 2);
  EXPECT_EQ(lastPreview().queryParam("primary_color"), "#aabbcc");
  EXPECT_EQ(swatchColour("Primary color"), 0xFFAABBCCu);

  // Through the picker the same colour is applied in upper case.
  app.tester.tap(byTooltip("Pick secondary color"));
  app.waitFor("Secondary color");
  // The picker starts from the colour in the field, not from an empty text.
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Hex color (#RRGGBB)")), "#2E7D32");
  app.tester.enterText(byFieldLabel("Hex color (#RRGGBB)"), "#aabbcc");
  app.tester.tap(byText("Apply"));
  app.waitForRequests("GET", kPreviewPath, 3);
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Secondary color")), "#AABBCC");
  EXPECT_EQ(lastPreview().queryParam("secondary_color"), "#AABBCC");
  EXPECT_EQ(lastPreview().queryParam("primary_color"), "#aabbcc");

  // A lone "#" is ignored; the picker drops what is not a hex digit.
  app.tester.tap(byTooltip("Pick secondary color"));
  app.waitFor("Hex color (#RRGGBB)");
  app.tester.enterText(byFieldLabel("Hex color (#RRGGBB)"), "#");
  app.tester.tap(byText("Apply"));
  settle();
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Secondary color")), "#AABBCC");
  // Three in all: one from opening, one from the submitted primary colour and one from the picker.
  // Applying the lone "#" asked for none.
  EXPECT_EQ(previews(), 3u);
  app.tester.tap(byTooltip("Pick secondary color"));
  app.waitFor("Hex color (#RRGGBB)");
  app.tester.enterText(byFieldLabel("Hex color (#RRGGBB)"), "#12xz34");
  // The filter works on each character: x and z go, the digits on both sides stay, and "#12xz34"
  // becomes "#1234".
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Hex color (#RRGGBB)")), "#1234");
  app.tester.tap(byText("Cancel"));
  settle();

  // Text without "#" draws a grey swatch and opens the picker at the default.
  app.tester.enterText(byFieldLabel("Primary color"), "FF7A00");
  app.settle();
  EXPECT_EQ(swatchColour("Primary color"), 0xFF9E9E9Eu);
  app.tester.tap(byTooltip("Pick primary color"));
  app.waitFor("Hex color (#RRGGBB)");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Hex color (#RRGGBB)")), "#FF7A00");
  app.tester.tap(byText("Cancel"));
  settle();
  // The save sends the fields trimmed, unchecked: the back end decides.
  app.tester.tap(byText("Save branding"));
  app.waitFor("Invoice branding saved");
  EXPECT_EQ(savedBranding()["primary_color"], "FF7A00");
  EXPECT_EQ(savedBranding()["secondary_color"], "#AABBCC");
}

TEST_F(InvoiceBrandingTest, OnlyTheNewestPreviewIsKept) {
  openLoaded();
  // A slow answer to the first request arrives after a fast second one.
  books.previewDelays = {std::chrono::milliseconds(700), std::chrono::milliseconds(0)};
  app.tester.enterText(byFieldLabel("Optional tagline"), "A");
  app.tester.enterText(byFieldLabel("Optional tagline"), "AB");
  // The preview from opening plus one for each of the two texts.
  app.waitForRequests("GET", kPreviewPath, 3);
  app.tester.pumpUntil([&] { return !app.tester.exists(byText("Updating preview…")); }, std::chrono::seconds(5));
  EXPECT_TRUE(app.tester.exists(byText("Open Quorvel Hub in a browser for a live HTML preview.")));
  // The late answer changes nothing and brings back no spinner.
  g_usleep(900'000);
  app.settle();
  EXPECT_FALSE(app.tester.exists(byText("Updating preview…")));
  EXPECT_TRUE(app.tester.exists(byText("Open Quorvel Hub in a browser for a live HTML preview.")));

  // A fast first answer does not end the wait for a slow second one.
  books.previewDelays = {std::chrono::milliseconds(0), std::chrono::milliseconds(700)};
  app.tester.enterText(byFieldLabel("Optional tagline"), "ABC");
  app.tester.enterText(byFieldLabel("Optional tagline"), "ABCD");
  app.waitForRequests("GET", kPreviewPath, 5);
  // Long enough for the immediate answer and well short of the 700 ms one. The spinner must still
  // be there, because it belongs to the newest request and not to whichever answer comes first.
  g_usleep(200'000);
  app.settle();
  EXPECT_TRUE(app.tester.exists(byText("Updating preview…")));
  app.tester.pumpUntil([&] { return !app.tester.exists(byText("Updating preview…")); }, std::chrono::seconds(5));
  EXPECT_TRUE(app.tester.exists(byText("Open Quorvel Hub in a browser for a live HTML preview.")));
}

TEST_F(InvoiceBrandingTest, AFailedPreviewIsSilent) {
  // Replaces the preview answer before the page opens, since loading sends the first preview by
  // itself.
  app.server.on("GET", std::string("/api/v1") + kPreviewPath,
                [](const RecordedRequest&) { return Reply::withStatus(500); });
  openLoaded();
  EXPECT_TRUE(app.tester.exists(byText("Preview unavailable")));
  EXPECT_FALSE(app.tester.exists(byText("Updating preview…")));
}

TEST_F(InvoiceBrandingTest, AFailedLoadOffersOnlyARetry) {
  books.settings["invoice_branding"] = {{"template_id", "modern_band"}};
  // Hits the first request of the page, so the settings cannot be read. No preview may go out
  // then, and both save buttons are missing: saving the defaults now would overwrite the stored
  // template.
  app.server.failNext(1, 500);
  open(kBrandingRoute);
  app.waitForContaining("Could not load branding: ");
  EXPECT_TRUE(app.tester.exists(byText("Try Again")));
  EXPECT_FALSE(app.tester.exists(byText("Save branding")));
  EXPECT_FALSE(app.tester.exists(byText("Save")));
  EXPECT_EQ(previews(), 0u);
  app.tester.tap(byText("Try Again"));
  app.waitFor("Default invoice look");
  app.waitForRequests("GET", kPreviewPath);
  // The retry shows the stored template, so the failed load has not replaced it with a default.
  EXPECT_EQ(lastPreview().queryParam("template_id"), "modern_band");
  EXPECT_EQ(app.requestsTo("PUT", "/accounting/settings"), 0u);
}

TEST_F(InvoiceBrandingTest, AFailedSaveKeepsThePage) {
  app.server.on("PUT", "/api/v1/accounting/settings", [](const RecordedRequest&) {
    return Reply::json({{"detail", "Colour not allowed"}}, 422);
  });
  openLoaded();
  app.tester.tap(byText("Save branding"));
  // The message carries the detail text from the back end's 422 answer. The button stays enabled
  // so that the user can correct the colour and save again.
  app.waitFor("Save failed: Colour not allowed");
  EXPECT_TRUE(app.tester.isEnabled(byText("Save branding")));
}

TEST_F(InvoiceBrandingTest, TheFarmLogoRowOpensTheFarms) {
  // The farms page asks for its list as soon as it opens, and an empty one is enough here.
  app.server.onJson("GET", "/api/v1/farmers/farms", {{"items", json::array()}, {"total", 0}});
  openLoaded();
  app.tester.tap(byText("Farm logo"));
  settle();
  EXPECT_EQ(app.router().location(), "/farms");
}

}  // namespace
}  // namespace hub::invoicing::testing
