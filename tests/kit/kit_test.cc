/*
 * Pins down the sizes, colours, texts and enabled states of the shared widgets. Most tests walk a
 * table of cases: a Tester mounts the widget under the light or dark theme, pumps, then reads the
 * props of the primitives drawn or taps them. Rules that are plain functions, such as the card
 * radius or the dot opacity, are also called directly. Each table case that mounts something has
 * its own Tester, so no widget state carries over to the next, and callbacks count into locals
 * that are checked after the tap.
 */
#include <gtest/gtest.h>

#include "kit_support.h"
#include "platform/spinner/fading_circle.h"
#include "shared/kit_gallery/kit_gallery_page.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_stat_chip.h"
#include "shared/widgets/commerce_status_badge.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/error_display_widget.h"
#include "shared/widgets/loading_widget.h"
#include "shared/widgets/message_status_indicator.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_primary_button.h"
#include "shared/widgets/section_header.h"
#include "shared/widgets/typing_indicator.h"

using namespace engine;
using namespace hub::widgets;
using kit_test::mountThemed;
using kit_test::primitivesBelow;

// The lower edge of a band belongs to it: 599.9 is still mobile with 2 columns, 600 is tablet with
// 3, and 1200 is desktop with 4. The widths just under each edge guard against an off-by-one
// comparison.
TEST(Breakpoints, WindowWidthBandsAndGridColumns) {
  struct Case {
    double width;
    bool mobile, tablet, desktop;
    int columns;
  } cases[] = {{599.9, true, false, false, 2},
               {600, false, true, false, 3},
               {1199.9, false, true, false, 3},
               {1200, false, false, true, 4},
               {320, true, false, false, 2}};
  for (const auto& c : cases) {
    // Read through a context, the way pages ask: the window's width counts,
    // not the 100 px the component itself is given.
    bool mobile = false, tablet = false, desktop = false;
    int columns = 0;
    Tester tester(Size{c.width, 800});
    // The builder runs during the mount and fills the four locals through references, so they can
    // be checked without a pump. It returns an empty node because only its reads matter.
    tester.mount(SizedBox(100, 100, Builder([&](BuildContext& ctx) {
                            mobile = Breakpoints::isMobile(ctx);
                            tablet = Breakpoints::isTablet(ctx);
                            desktop = Breakpoints::isDesktop(ctx);
                            columns = Breakpoints::gridCrossAxisCount(ctx);
                            return Node{};
                          })));
    EXPECT_EQ(mobile, c.mobile) << c.width;
    EXPECT_EQ(tablet, c.tablet) << c.width;
    EXPECT_EQ(desktop, c.desktop) << c.width;
    EXPECT_EQ(columns, c.columns) << c.width;
  }
  // This form takes the width and the three column counts directly: 700 lies between 600 and 1200,
  // so the middle count, 5, is chosen.
  EXPECT_EQ(Breakpoints::gridCrossAxisCount(700, 1, 5, 9), 5);
}

namespace {
// Returns a reference into the props of the mounted spinner. Call it again after each mount rather
// than keeping the result, which is tied to that node.
const platform::spinner::FadingCircleProps& spinner(Tester& tester) {
  return tester.find(byType<platform::spinner::FadingCircle>()).node().as<platform::spinner::FadingCircle>()->props;
}
double spinnerSize(Tester& tester) { return spinner(tester).size; }
}  // namespace

TEST(LoadingWidget, CompactBelowAHundredPixelsOfBoundedHeight) {
  {
    Tester tester;
    // Centred, so that the window's tight constraints do not stretch the box.
    mountThemed(tester, false,
                Center(SizedBox(300, 80, make<LoadingWidget>(LoadingWidgetProps{"Loading records...", false}))));
    tester.pump();
    tester.pump();
    // A height of 80 is under the limit of 100, so the spinner shrinks to 22 and the message is
    // left out although one was given.
    EXPECT_EQ(spinnerSize(tester), 22);
    EXPECT_FALSE(tester.exists(byText("Loading records...")));
  }
  {
    Tester tester;  // an unbounded scrolling column gives the full form
    mountThemed(tester, false,
                ScrollView(Column({make<LoadingWidget>(LoadingWidgetProps{"Loading records...", false})})));
    tester.pump();
    EXPECT_EQ(spinnerSize(tester), 44);
    EXPECT_TRUE(tester.exists(byText("Loading records...")));
  }
  {
    Tester tester;
    // The true flag asks for the compact form by itself, with no short box around the widget.
    mountThemed(tester, true, make<LoadingWidget>(LoadingWidgetProps{std::nullopt, true}));
    tester.pump();
    EXPECT_EQ(spinnerSize(tester), 22);
  }
  // The limit itself is not compact: a maximum height of 99.9 is, 100 is not. The flag is false in
  // both calls, so the height alone decides.
  EXPECT_TRUE(loadingIsCompact(false, BoxConstraints{0, 100, 0, 99.9}));
  EXPECT_FALSE(loadingIsCompact(false, BoxConstraints{0, 100, 0, 100}));
}

TEST(LoadingWidget, FadingCircleInThePrimaryColourThatNeverHoldsUpAQuietWait) {
  for (bool dark : {false, true}) {
    Tester tester;
    mountThemed(tester, dark, make<LoadingWidget>(LoadingWidgetProps{"Loading orders…", false}));
    // Repeating for as long as it is shown, the spinner must not keep a wait
    // for a quiet screen from returning.
    EXPECT_TRUE(tester.pumpUntilSettled());
    // One orange and one cycle length are expected for both themes.
    EXPECT_EQ(spinner(tester).color, Color(0xFFFF7A00));
    EXPECT_EQ(spinner(tester).cycle, Millis(1200));
    // The spinner draws itself, so the stock progress primitive must not appear.
    EXPECT_FALSE(tester.exists(byKind(PrimitiveKind::Progress)));
    EXPECT_TRUE(tester.exists(byText("Loading orders…")));
    // Gone from the screen, it leaves no timer behind.
    mountThemed(tester, dark, SizedBox(10, 10));
    tester.pump();
    EXPECT_EQ(tester.clock().activeTimers(), 0u) << (dark ? "dark" : "light");
  }
}

TEST(EmptyStateWidget, TightSizesInsideAShortBox) {
  // Each call mounts in a Tester of its own and returns the size by value, since the props go away
  // with that Tester when the lambda ends.
  auto iconSize = [](bool dark, double height) {
    Tester tester;
    mountThemed(tester, dark,
                Center(SizedBox(400, height, make<EmptyStateWidget>(EmptyStateWidgetProps{"inbox", "No orders yet"}))));
    tester.pump();
    tester.pump();
    return tester.primitive(byIcon("inbox")).props<IconProps>().size;
  };
  // The switch from 36 to 52 lies above 259.9 and no higher than 400, and the dark theme follows
  // the same height rule.
  EXPECT_EQ(iconSize(false, 200), 36);
  EXPECT_EQ(iconSize(false, 400), 52);
  EXPECT_EQ(iconSize(true, 259.9), 36);
  EXPECT_FALSE(emptyStateIsTight(BoxConstraints{}));  // unbounded: roomy
}

// The glyph follows the label: the two "go back" labels, whatever their case, get "list", while
// "Reload" and the default "Try Again" get "refresh". The callback decides whether there is a
// button at all, so a label without one shows nothing.
TEST(ErrorDisplayWidget, RetryButtonLabelAndGlyph) {
  struct Case {
    bool withRetry;
    std::optional<std::string> label;
    const char* shown;  // nullptr: no button at all
    const char* glyph;
  } cases[] = {
      {true, "Go back", "Go back", "list"},         {true, "GO BACK HOME", "GO BACK HOME", "list"},
      {true, std::nullopt, "Try Again", "refresh"}, {true, "Reload", "Reload", "refresh"},
      {false, "Go back", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    // Declared before the Tester, so the counter outlives the mounted widget whose callback refers
    // to it.
    int retried = 0;
    Tester tester;
    ErrorDisplayWidgetProps props{"Could not load farms"};
    if (c.withRetry) props.onRetry = [&] { ++retried; };
    props.retryLabel = c.label;
    mountThemed(tester, false, make<ErrorDisplayWidget>(props));
    tester.pump();
    tester.expectText("Could not load farms");
    if (!c.shown) {
      EXPECT_FALSE(tester.exists(byKind(PrimitiveKind::Button)));
      continue;
    }
    const auto& button = tester.primitive(byKind(PrimitiveKind::Button)).props<ButtonProps>();
    EXPECT_EQ(button.label, c.shown);
    EXPECT_EQ(button.icon, c.glyph);
    tester.tap(byKind(PrimitiveKind::Button));
    EXPECT_EQ(retried, 1);
  }
}

// Being enabled takes both a callback and no loading; the fourth row has a callback but is
// loading, so it must stay at 0 presses. A disabled button is filled with a flat colour that
// depends on the theme. When enabled, light uses the gradient and dark a solid orange.
TEST(QuorvelPrimaryButton, TapsOnlyWhenEnabledAndNotLoading) {
  struct Case {
    bool dark, withCallback, loading;
    bool enabled;
    std::optional<Color> fill;  // solid fill; absent: the accent gradient
  } cases[] = {
      {false, true, false, true, std::nullopt},        {true, true, false, true, Color(0xFFFF7A00)},
      {false, false, false, false, Color(0xFFE6DFD4)}, {false, true, true, false, Color(0xFFE6DFD4)},
      {true, true, true, false, Color(0xFF222240)},
  };
  for (const auto& c : cases) {
    int pressed = 0;
    Tester tester;
    QuorvelPrimaryButtonProps props{.label = "Sign In", .isLoading = c.loading};
    if (c.withCallback) props.onPressed = [&] { ++pressed; };
    mountThemed(tester, c.dark, make<QuorvelPrimaryButton>(props));
    tester.pump();
    auto finder = byKind(PrimitiveKind::Button);
    EXPECT_EQ(tester.isEnabled(finder), c.enabled);
    // The tap goes to the label in every case, so the label has to be there while loading too, and
    // a disabled button must ignore it.
    tester.tap(byText("Sign In"));
    EXPECT_EQ(pressed, c.enabled ? 1 : 0);
    EXPECT_EQ(tester.exists(byKind(PrimitiveKind::Progress)), c.loading);
    const auto& style = tester.primitive(finder).props<ButtonProps>().style;
    if (c.fill) {
      EXPECT_EQ(style.background, c.fill);
      EXPECT_TRUE(style.shadows.empty());
    } else {
      // Stops the test when there is no gradient, because the next line dereferences it.
      ASSERT_TRUE(style.gradient);
      EXPECT_EQ(style.gradient->colors.front(), Color(0xFFFF8F2E));
      ASSERT_EQ(style.shadows.size(), 1u);
    }
    // White text is expected in every state, disabled included.
    EXPECT_EQ(style.foreground, colors::white);
  }
}

namespace {
// The card's own box: the one that carries its corner radius.
const BoxProps& cardBox(Tester& tester) {
  // Boxes come in tree order, so the first one with a nonzero radius is taken and square boxes
  // around or inside the card are passed over.
  for (auto* p : primitivesBelow(tester, byType<QuorvelCard>(), PrimitiveKind::Box))
    if (!p->props<BoxProps>().radius.isZero()) return p->props<BoxProps>();
  // There is nothing to return a reference to, so throwing makes the running test fail with a
  // message.
  throw TesterError("no card box");
}
}  // namespace

// An explicit borderRadius comes first, so 8 wins even with a shape present. A shape's radius of
// 20 counts only if it is a rounded rectangle and not directional; otherwise the default of 16
// stands.
TEST(QuorvelCard, RadiusAndShadowRules) {
  EXPECT_EQ(quorvelCardRadius({}), BorderRadius::all(16));
  EXPECT_EQ(quorvelCardRadius({.borderRadius = BorderRadius::all(8), .shape = CardShape{}}), BorderRadius::all(8));
  EXPECT_EQ(quorvelCardRadius({.shape = CardShape{.radius = BorderRadius::all(20)}}), BorderRadius::all(20));
  EXPECT_EQ(quorvelCardRadius({.shape = CardShape{.directional = true, .radius = BorderRadius::all(20)}}),
            BorderRadius::all(16));
  EXPECT_EQ(quorvelCardRadius({.shape = CardShape{.roundedRectangle = false, .radius = BorderRadius::all(20)}}),
            BorderRadius::all(16));

  // A light card has 2 shadows at elevation 0 and gains a third from an elevation of 4 or the
  // elevated flag. A dark card has none, even when elevated.
  struct Case {
    bool dark;
    QuorvelCardProps props;
    size_t shadows;
  } cases[] = {
      {false, {.elevation = 0.0}, 2},
      {false, {.elevation = 4.0}, 3},
      {false, {.elevated = true}, 3},
      {true, {.elevated = true}, 0},
  };
  for (auto& c : cases) {
    Tester tester;
    // The child is the same for every row, so it is filled in here, which is why the loop variable
    // is not const.
    c.props.child = Text("Body");
    mountThemed(tester, c.dark, make<QuorvelCard>(c.props));
    tester.pump();
    EXPECT_EQ(cardBox(tester).shadows.size(), c.shadows);
  }
  // A shape's radius drives both the decoration and the ink.
  Tester tester;
  int taps = 0;
  mountThemed(
      tester, false,
      make<QuorvelCard>(QuorvelCardProps{
          .child = Text("Tap me"), .onTap = [&] { ++taps; }, .shape = CardShape{.radius = BorderRadius::all(20)}}));
  tester.pump();
  EXPECT_EQ(cardBox(tester).radius, BorderRadius::all(20));
  EXPECT_EQ(tester.primitive(byKind(PrimitiveKind::Gesture)).props<GestureProps>().inkRadius, BorderRadius::all(20));
  tester.tap(byText("Tap me"));
  EXPECT_EQ(taps, 1);
}

TEST(SectionHeader, ActionNeedsBothLabelAndCallback) {
  {
    Tester tester;
    mountThemed(tester, false,
                make<SectionHeader>(SectionHeaderProps{.title = "Recent orders", .actionLabel = "View all"}));
    tester.pump();
    EXPECT_FALSE(tester.exists(byText("View all")));
  }
  Tester tester;
  int actions = 0;
  // With both label and callback the action appears together with its arrow; the last field is the
  // header's own icon, expected at 18.
  mountThemed(tester, true,
              make<SectionHeader>(SectionHeaderProps{"Recent orders", "View all", [&] { ++actions; }, "receipt_long"}));
  tester.pump();
  tester.tap(byText("View all"));
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(tester.exists(byIcon("arrow_forward")));
  EXPECT_EQ(tester.primitive(byIcon("receipt_long")).props<IconProps>().size, 18);
}

// Statuses match as whole words in any case. Words outside the four coloured groups, such as
// "completed", "rejected" or an empty string, get the neutral 0xFF78716C.
TEST(CommerceStatusBadge, ColourForIgnoresCase) {
  struct Case {
    const char* status;
    std::uint32_t colour;
  } cases[] = {{"active", 0xFF43A047},    {"PAID", 0xFF43A047},    {"Delivered", 0xFF43A047}, {"pending", 0xFFF9A825},
               {"Draft", 0xFFF9A825},     {"VOID", 0xFFC62828},    {"declined", 0xFFC62828},  {"Shipped", 0xFF1E88E5},
               {"countered", 0xFF1E88E5}, {"overdue", 0xFF78716C}, {"completed", 0xFF78716C}, {"rejected", 0xFF78716C},
               {"", 0xFF78716C}};
  for (const auto& c : cases) EXPECT_EQ(CommerceStatusBadge::colorFor(c.status).argb, c.colour) << c.status;
}

// An explicit colour beats the warning colour, and the warning colour beats the default orange.
TEST(CommerceStatChip, ColourPrecedence) {
  EXPECT_EQ(commerceStatChipColor({.warning = true}), Color(0xFFF9A825));
  EXPECT_EQ(commerceStatChipColor({}), Color(0xFFFF7A00));
  EXPECT_EQ(commerceStatChipColor({.color = Color(0xFF1565C0), .warning = true}), Color(0xFF1565C0));
  Tester tester;
  mountThemed(tester, false,
              make<CommerceStatChip>(
                  CommerceStatChipProps{.label = "Revenue", .value = "MWK 123456789012345", .icon = "paid"}));
  tester.pump();
  // The text is found by its full value, so the primitive keeps the whole string and the ellipsis
  // is left to drawing.
  const auto& value = tester.primitive(byText("MWK 123456789012345")).props<TextProps>();
  EXPECT_EQ(value.maxLines, 1);
  EXPECT_EQ(value.overflow, TextOverflow::Ellipsis);
}

// The chevron needs a tap callback and no trailing widget; the first row has both, so the trailing
// text takes its place.
TEST(CommerceRecordCard, TrailingWinsOverTheChevron) {
  struct Case {
    bool trailing, tappable;
    std::optional<std::string> subtitle;
    bool chevron;
  } cases[] = {
      {true, true, "Due today", false},
      {false, true, "Due today", true},
      {false, false, "", false},
  };
  for (const auto& c : cases) {
    Tester tester;
    CommerceRecordCardProps props{
        .title = "Order #12", .icon = "receipt_long", .color = 0xFF1565C0, .subtitle = c.subtitle};
    if (c.trailing) props.trailing = Text("MWK 500");
    if (c.tappable) props.onTap = [] {};
    mountThemed(tester, false, make<CommerceRecordCard>(props));
    tester.pump();
    EXPECT_EQ(tester.exists(byIcon("chevron_right")), c.chevron);
    EXPECT_EQ(tester.exists(byText("MWK 500")), c.trailing);
    // The title always counts as one text. Trailing and a non-empty subtitle add one each: the
    // first row gives 1 + 1 + 1 = 3, while the third, with an empty subtitle, gives 1.
    EXPECT_EQ(tester.count(byKind(PrimitiveKind::Text)),
              1 + (c.trailing ? 1 : 0) + (c.subtitle && !c.subtitle->empty() ? 1 : 0));
  }
}

// Statuses are matched with their case, so "Seen" draws nothing, nor does the unknown "read".
// "delivered" and "seen" both draw two ticks and differ only in colour.
TEST(MessageStatusIndicator, TicksByExactStatus) {
  struct Case {
    bool dark;
    const char* status;
    int ticks;
    std::uint32_t colour;
  } cases[] = {{false, "sent", 1, 0xFF6B635A},
               {false, "delivered", 2, 0xFF6B635A},
               {false, "seen", 2, 0xFF1565C0},
               {false, "Seen", 0, 0},
               {false, "", 0, 0},
               {true, "read", 0, 0}};
  for (const auto& c : cases) {
    Tester tester;
    mountThemed(tester, c.dark, make<MessageStatusIndicator>(c.status));
    tester.pump();
    EXPECT_EQ(tester.count(byIcon("done")), c.ticks) << c.status;
    // Without ticks there is no icon to read, so the zero colour in those rows is never compared.
    if (c.ticks > 0) {
      EXPECT_EQ(tester.primitive(byIcon("done").first()).props<IconProps>().color, Color(c.colour));
    }
  }
}

// The values fit a wave that climbs from 0.5 to 1.0 over half a cycle and falls back, each dot
// running 0.2 of a cycle behind the one before. At t = 0.25 dot 1 is at phase 0.05, giving 0.5 +
// 0.05 = 0.55; dot 2 is at 0.25 - 0.4, which wraps to 0.85, giving 1.5 - 0.85 = 0.65.
TEST(TypingIndicator, DotOpacityFollowsTheClock) {
  struct Case {
    double t, dot0, dot1, dot2;
  } cases[] = {{0, 0.5, 0.7, 0.9}, {0.5, 1.0, 0.8, 0.6}, {0.25, 0.75, 0.55, 0.65}};
  for (const auto& c : cases) {
    EXPECT_NEAR(typingDotOpacity(0, c.t), c.dot0, 1e-9) << c.t;
    EXPECT_NEAR(typingDotOpacity(1, c.t), c.dot1, 1e-9) << c.t;
    EXPECT_NEAR(typingDotOpacity(2, c.t), c.dot2, 1e-9) << c.t;
  }
}

namespace {
// Keeps the label in its state, so that a test can change it with setState and have the indicator
// rebuilt in place instead of mounted anew.
struct TypingHost final : StatefulComponent {
  std::unique_ptr<StateBase> createState() const override;
};
struct TypingHostState final : State<TypingHost> {
  std::string label = "Amina is typing";
  Node build(BuildContext&) override { return make<TypingIndicator>(label); }
};
std::unique_ptr<StateBase> TypingHost::createState() const { return std::make_unique<TypingHostState>(); }
// The dots' boxes are looked up by their index as key, and the opacity is read afresh on each
// call.
double dotOpacity(Tester& tester, int i) { return tester.primitive(byKey(Key(i))).props<BoxProps>().opacity; }
}  // namespace

TEST(TypingIndicator, KeepsPulsingThroughANewLabel) {
  Tester tester;
  mountThemed(tester, false, make<TypingHost>());
  tester.pump();
  EXPECT_NEAR(dotOpacity(tester, 0), 0.5, 0.02);
  tester.pump(Millis(600));  // half a cycle
  EXPECT_NEAR(dotOpacity(tester, 0), 1.0, 0.03);
  auto& host = tester.stateOf<TypingHostState>(byType<TypingHost>());
  // The new label reaches the indicator at the next pump, which also moves the clock on by 300 ms:
  // 600 + 300 = 900 of 1200 gives t = 0.75.
  host.setState([&] { host.label = "Amina and Joe are typing"; });
  tester.pump(Millis(300));  // t = 0.75 of the same run, not a restart
  tester.expectText("Amina and Joe are typing");
  EXPECT_NEAR(dotOpacity(tester, 0), 0.75, 0.03);
  // Dot 0 reads 0.75 at t = 0.25 as well as at t = 0.75, so it cannot reveal a restart. Dot 2 can:
  // 0.85 if the run went on, 0.65 if it began again with the new label.
  EXPECT_NEAR(dotOpacity(tester, 2), typingDotOpacity(2, 0.75), 0.03);
}

TEST(KitGallery, ShowsTheKitInBothThemes) {
  Tester tester;
  // Mounted without mountThemed, because the page applies the themes itself: both when no
  // brightness is given, one when it is.
  tester.mount(make<KitGalleryPage>());
  tester.pump();
  tester.pump();
  // Each component appears once per theme.
  EXPECT_EQ(tester.count(byText("Primary action")), 2);
  EXPECT_EQ(tester.count(byType<CommerceRecordCard>()), 2);
  EXPECT_EQ(tester.count(byType<ErrorDisplayWidget>()), 2);
  EXPECT_EQ(tester.count(byType<platform::spinner::FadingCircle>()), 2);
  // Two canvases in each of two themes make 4.
  EXPECT_EQ(tester.count(byKind(PrimitiveKind::Canvas)), 4);  // the chart and the spinner
  EXPECT_EQ(tester.count(byText("Try Again")), 2);
  // A page asked for one brightness shows a single copy, so the button can be found without
  // choosing between themes.
  Tester dark;
  dark.mount(make<KitGalleryPage>(hub::theme::Brightness::Dark));
  dark.pump();
  EXPECT_EQ(dark.count(byText("Primary action")), 1);
  const auto& style =
      dark.primitive(ancestor(byText("Primary action"), byKind(PrimitiveKind::Button))).props<ButtonProps>().style;
  // The same solid orange that the dark primary button has when mounted alone.
  EXPECT_EQ(style.background, Color(0xFFFF7A00));
}
