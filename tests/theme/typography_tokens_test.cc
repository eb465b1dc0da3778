/*
 * Pins the text scale, the font choice and the colour tokens to literal values, so a change to any
 * pinned number has to be made here as well. Two themes built for light and dark are flattened by
 * `styles` and compared slot by slot; the token tests run tables of key and expected result,
 * including keys that must fall through to the default. Nothing is shared between the tests, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/theme/app_theme.h"
#include "core/theme/quorvel_tokens.h"
#include "core/theme/quorvel_typography.h"

using namespace hub::theme;
using engine::Color;
using engine::TextStyle;

namespace {
// The pointers refer into `t`, so the theme must outlive the vector. The fixed order makes an
// index mean the same slot in two themes: a failure printed with 14 is about `labelSmall`.
std::vector<const TextStyle*> styles(const TextTheme& t) {
  return {&t.displayLarge,  &t.displayMedium, &t.displaySmall, &t.headlineLarge, &t.headlineMedium,
          &t.headlineSmall, &t.titleLarge,    &t.titleMedium,  &t.titleSmall,    &t.bodyLarge,
          &t.bodyMedium,    &t.bodySmall,     &t.labelLarge,   &t.labelMedium,   &t.labelSmall};
}
}  // namespace

TEST(Typography, ScaleValuesAndColoursPerBrightness) {
  auto l = QuorvelTypography::build(Brightness::Light, "Test Sans");
  EXPECT_EQ(l.displayLarge.fontSize, 36);
  EXPECT_EQ(l.displayLarge.fontWeight, 800);
  EXPECT_EQ(l.displayLarge.letterSpacing, -1.0);
  EXPECT_EQ(l.displayLarge.height, 1.1);
  EXPECT_FALSE(l.headlineSmall.letterSpacing);  // the text system's default
  EXPECT_EQ(l.labelSmall.letterSpacing, 0.35);
  EXPECT_EQ(l.bodyLarge.color, Color(0xFF3D3832));
  EXPECT_EQ(l.bodySmall.color, Color(0xFF6B635A));
  EXPECT_EQ(l.labelSmall.color, Color(0xFF9A9188));
  EXPECT_EQ(l.titleLarge.fontFamily, "Test Sans");
  auto d = QuorvelTypography::build(Brightness::Dark, "Test Sans");
  EXPECT_EQ(d.displayLarge.color, Color(0xFFFFFFFF));
  EXPECT_EQ(d.bodyMedium.color, Color(0xE0FFFFFF));   // 0.88 × 255 = 224.4
  // 0.72 × 255 is 183.6, so the alpha must be rounded: cutting it off would give 183 (0xB7).
  EXPECT_EQ(d.labelMedium.color, Color(0xB8FFFFFF));  // 0.72 → 184
  EXPECT_EQ(d.labelSmall.color, Color(0x8CFFFFFF));   // 0.55 → 140
}

TEST(Typography, LightAndDarkDifferOnlyInColour) {
  auto l = QuorvelTypography::build(Brightness::Light, "X");
  auto d = QuorvelTypography::build(Brightness::Dark, "X");
  auto ls = styles(l), ds = styles(d);
  for (size_t i = 0; i < ls.size(); ++i) {
    // Copies, because the colours are cleared below and the themes themselves must stay as built.
    TextStyle a = *ls[i], b = *ds[i];
    EXPECT_NE(a.color, b.color) << i;
    // With both colours gone, one comparison covers every other field of the style.
    a.color.reset();
    b.color.reset();
    EXPECT_EQ(a, b) << i;
  }
}

TEST(Typography, BrandFamilyWinsWhenInstalledElseACloseSans) {
  // The callback answers whether a family is installed. With everything installed, the brand
  // family must come before the other candidates.
  EXPECT_EQ(QuorvelTypography::pickFamily([](const std::string&) { return true; }), "Plus Jakarta Sans");
  EXPECT_EQ(QuorvelTypography::pickFamily([](const std::string& f) { return f == "DejaVu Sans"; }), "DejaVu Sans");
  // When nothing is installed the result is a generic name, not an empty string.
  EXPECT_EQ(QuorvelTypography::pickFamily([](const std::string&) { return false; }), "sans-serif");
  // The real lookup picks something and every style of a shipped theme uses it.
  EXPECT_FALSE(QuorvelTypography::fontFamily().empty());
  EXPECT_EQ(AppTheme::defaultTheme().darkTheme->textTheme.bodySmall.fontFamily, QuorvelTypography::fontFamily());
}

// "Farmer" and "" get the default colour, which "moderator" shares; "farmer" in lower case has its
// own.
TEST(Tokens, RoleColourIsAnExactCaseSensitiveMatch) {
  struct Case {
    const char* role;
    std::uint32_t want;
  } cases[] = {
      {"admin", 0xFFC62828},    {"super_admin", 0xFFC62828}, {"farmer", 0xFF43A047}, {"farm_employee", 0xFF3949AB},
      {"customer", 0xFF1E88E5}, {"moderator", 0xFF1565C0},   {"Farmer", 0xFF1565C0}, {"", 0xFF1565C0}};
  for (const auto& c : cases) EXPECT_EQ(QuorvelTokens::roleColor(c.role).argb, c.want) << c.role;
}

// "offer_cancelled" has the same grey as the fallback, so only its icon shows that the type was
// recognised.
TEST(Tokens, NotificationStyleFallsBackToGreyBell) {
  struct Case {
    const char* type;
    std::uint32_t colour;
    const char* icon;
  } cases[] = {
      {"message_new", 0xFF4CAF50, "chat_bubble"},
      {"offer_cancelled", 0xFF78716C, "cancel_schedule_send"},
      {"admin_new_farm", 0xFF00897B, "agriculture"},
      {"collaboration_member_removal_requested", 0xFFE65100, "person_remove"},
      {"welcome", 0xFFFF7A00, "celebration"},
      {"app_update", 0xFF2E7D32, "system_update_alt"},
      {"", 0xFF78716C, "notifications"},
      {"order_refunded", 0xFF78716C, "notifications"},
      {"Message_New", 0xFF78716C, "notifications"},
  };
  for (const auto& c : cases) {
    auto s = QuorvelTokens::notificationStyle(c.type);
    EXPECT_EQ(s.color.argb, c.colour) << c.type;
    EXPECT_EQ(s.icon, c.icon) << c.type;
  }
}

TEST(Tokens, ImageScrimUsesTheSchemeShadow) {
  // The shadow gives the RGB part and the opacity the alpha: 0.5 × 255 is 127.5, rounded to 128
  // (0x80).
  EXPECT_EQ(QuorvelTokens::imageScrim(*AppTheme::defaultTheme().lightTheme, 0.5), Color(0x802A2218));
  EXPECT_EQ(QuorvelTokens::imageScrim(*AppTheme::defaultTheme().darkTheme, 0.5), Color(0x80000000));
}
