/*
 * Draws the credit badge in real GTK windows and checks that its labels can be found and that the
 * picture is not blank. A gallery component lays out five summaries, each as chip and card, and
 * the test mounts it once under the light theme and once under the dark one. Each pass saves a
 * screenshot whose name carries the theme.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"
#include "features/credit_score/presentation/widgets/credit_trust_badge.h"
#include "tests/gtk/gtk_fixture.h"

namespace hub::credit_score {
namespace {

using namespace engine;
using nlohmann::json;

// Each band once with the verified mark and once without, chip beside card.
class BadgeGallery final : public StatelessComponent {
 public:
  Node build(BuildContext& context) const override {
    const auto& t = theme::themeOf(context);
    // The scores sit on or near the band limits: 84.2 is good, 79.6 and 60 are fair, 59.5 is weak,
    // and the empty object counts as 0.
    const json summaries[] = {
        {{"credit_score", 84.2},
         {"grade", "A"},
         {"trust_tier", "Gold"},
         {"is_verified", true},
         {"sample_orders", 48},
         {"sample_reviews", 31}},
        {{"credit_score", 79.6},
         {"grade", "B"},
         {"trust_tier", "Silver"},
         {"sample_orders", 12},
         {"sample_reviews", 7}},
        {{"credit_score", 60},
         {"grade", "C"},
         {"trust_tier", "Bronze"},
         {"is_verified", true},
         {"sample_orders", 5},
         {"sample_reviews", 2}},
        {{"credit_score", 59.5}, {"grade", "D"}, {"trust_tier", "Starter"}, {"sample_orders", 1}},
        json::object(),
    };
    // The fixed widths of 200 and 420 keep chips and cards in straight columns, however long their
    // texts are.
    std::vector<Node> rows;
    for (const auto& s : summaries)
      rows.push_back(
          Row({.spacing = 24},
              {SizedBox(200, std::nullopt, Row({}, {make<CreditTrustBadge>(CreditSummary::fromJson(s), true)})),
               SizedBox(420, std::nullopt, make<CreditTrustBadge>(CreditSummary::fromJson(s), false))}));
    return Box({.padding = EdgeInsets::all(24), .color = t.colorScheme.surface},
               Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 16}, std::move(rows)));
  }
};

TEST(CreditTrustBadgeGtk, BothFormsInEachBandLightAndDark) {
  const auto& themes = theme::AppTheme::defaultTheme();
  for (bool dark : {false, true}) {
    gtk_tests::Window w(900, 720);
    w.mount(theme::themed(dark ? themes.darkTheme : themes.lightTheme, make<BadgeGallery>()));
    w.settle();
    w.settle();
    // Labels show rounded scores, so grades C (60) and D (59.5) both read 60 although their bands
    // differ.
    for (const char* text : {"Trust A · 84", "Trust B · 80", "Trust C · 60", "Trust D · 60", "Trust — · 0",
                             "Credit score · A", "Gold tier · 48 orders · 31 reviews"})
      EXPECT_TRUE(gtk_tests::findLabel(w.window(), text)) << text;
    const std::string name = std::string("credit_trust_badge_") + (dark ? "dark" : "light");
    const std::string path = gtk_tests::scratchPath(name + ".png");
    // A failed screenshot ends the whole test here, so a failure in the light pass means the dark
    // one is not run.
    ASSERT_TRUE(w.screenshot(path)) << path;
    EXPECT_GT(w.distinctColours(), 5) << path;
    for (const std::string& problem : gtk_tests::unseenContent(w.window())) ADD_FAILURE() << name << ": " << problem;
    // Swaps the gallery for an empty box and settles, so that it is taken down while its window
    // still exists.
    w.mount(SizedBox(0, 0));
    w.settle();
  }
}

}  // namespace
}  // namespace hub::credit_score
