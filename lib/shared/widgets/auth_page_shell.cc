/*
 * Lays out the sign-in frame: gradient, scroll area, optional logo and the card with the form.
 * AuthPageShell::build reads the window size to choose between two layouts, logo beside the card
 * or stacked above it, and that choice also sets the card's padding, the total width and the
 * vertical margin. A LayoutBuilder then fits the content to the space it is given, and an optional
 * fade wraps the scroller but not the gradient behind it.
 */
#include "shared/widgets/auth_page_shell.h"

#include <algorithm>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::widgets {

using namespace engine;

double authShellSideMargin(double windowWidth) { return windowWidth > 600 ? 48 : 24; }

// Both limits must hold: 1280 × 720 puts the logo beside the form, 1280 × 900 stacks it. At the
// default card width the pair needs 440 + 48 + 360 = 848, or 944 with both side margins, which
// fits from 1000 up.
bool authShellBrandBeside(Size window) { return window.width >= 1000 && window.height < 900; }

Node AuthLogoHeader::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  TextStyle title = t.textTheme.headlineSmall;
  title.fontWeight = 800;
  title.letterSpacing = -0.3;
  std::vector<Node> column;
  // The logo's plate stays white with the light theme's shadow, in the dark theme too.
  column.push_back(Box({.padding = EdgeInsets::all(16),
                        .color = colors::white,
                        .radius = BorderRadius::all(24),
                        .shadows = theme::AppTheme::cardShadow(theme::Brightness::Light, true)},
                       Image(ImageSource::asset(kAuthLogoAsset),
                             {.width = 72,
                              .height = 72,
                              .fit = BoxFit::Contain,
                              .radius = BorderRadius::all(12),
                              .error = Icon("agriculture", {.size = 48, .color = t.colorScheme.primary}),
                              .semantics = {.label = "Quorvel Hub", .role = SemanticRole::Image}})));
  column.push_back(SizedBox(std::nullopt, 16));
  column.push_back(Text("Quorvel Hub", {.style = title, .align = TextAlign::Center}));
  // Without a tagline the gap above it is left out as well.
  if (tagline) {
    TextStyle muted = t.textTheme.bodyMedium;
    muted.color = t.colorScheme.onSurfaceVariant;
    column.push_back(SizedBox(std::nullopt, 4));
    column.push_back(Text(*tagline, {.style = muted, .align = TextAlign::Center}));
  }
  return Column({.size = MainAxisSize::Min}, std::move(column));
}

Node AuthFormHeader::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  TextStyle heading = t.textTheme.headlineSmall;
  heading.fontWeight = 800;
  heading.letterSpacing = -0.2;
  TextStyle muted = t.textTheme.bodyMedium;
  muted.color = t.colorScheme.onSurfaceVariant;
  return Column({.size = MainAxisSize::Min}, {
                                                 Text(title, {.style = heading, .align = TextAlign::Center}),
                                                 SizedBox(std::nullopt, 6),
                                                 Text(subtitle, {.style = muted, .align = TextAlign::Center}),
                                                 SizedBox(std::nullopt, 24),
                                             });
}

Node AuthPageShell::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  const bool dark = t.isDark();
  Gradient background{
      .colors = dark ? std::vector<Color>{Color(0xFF0B1426), Color(0xFF12213D), Color(0xFF1A2C4F)}
                     : std::vector<Color>{Color(0xFFFFF8EE), Color(0xFFFDF0DC), Color(0xFFFBE7CB), Color(0xFFF8DDB8)},
      .begin = Alignment::topLeft(),
      .end = Alignment::bottomRight(),
  };
  const Size window = WindowMetrics::sizeOf(context);
  const double side = authShellSideMargin(window.width);
  // A wide, short window (1280 × 720) has no height for the logo above the
  // form: it stands beside it, and the form's first actions are in view.
  const bool beside = props.logoHeader && authShellBrandBeside(window);

  Node card = make<QuorvelCard>(QuorvelCardProps{
      .child = props.child,
      .padding = EdgeInsets::all(beside ? 20 : 28),
      .color = dark ? t.cardColor : Color(0xFFFFFCF7),
      .borderRadius = BorderRadius::all(24),
      .elevated = true,
  });
  Node content;
  double maxWidth = props.maxWidth;
  if (beside) {
    // Widens the frame by the logo's column and the gap, so the form keeps its own width: 440
    // becomes 848 by default.
    maxWidth += kAuthBrandColumnWidth + 48;
    // The card's width is fixed and the logo takes what remains, 360 when the frame has its full
    // width.
    content =
        Row({.spacing = 48}, {Expanded(Center(Node(*props.logoHeader))), SizedBox(props.maxWidth, std::nullopt, card)});
  } else {
    std::vector<Node> column;
    if (props.logoHeader) {
      column.push_back(Node(*props.logoHeader));
      column.push_back(SizedBox(std::nullopt, 24));
    }
    column.push_back(card);
    content = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(column));
  }
  const double vertical = beside ? 16 : 28;
  // The builder runs at layout time, when this build's locals may be gone, so it captures copies.
  Node scroller = LayoutBuilder([content, side, maxWidth, vertical](BuildContext&, BoxConstraints constraints) -> Node {
    BoxProps area{.alignment = Alignment::center()};
    // Makes the area at least as tall as the viewport less its padding, which centres a short form
    // and lets a longer one grow and scroll. A height of 800 with 28 above and below gives 744;
    // the max keeps a tiny viewport from giving a negative height.
    if (constraints.hasBoundedHeight()) area.minHeight = std::max(0.0, constraints.maxHeight - 2 * vertical);
    // The card is as wide as the window allows up to its maximum, whatever
    // its content would ask for: every sign-in page has the same frame.
    BoxProps frame{.maxWidth = maxWidth};
    // A width of 375 with margins of 24 gives 327; a width of 1280 is held to the maximum. The
    // lower bound of 0 covers a space narrower than its margins.
    if (constraints.hasBoundedWidth()) frame.width = std::clamp(constraints.maxWidth - 2 * side, 0.0, maxWidth);
    return ScrollView({.padding = EdgeInsets::symmetric(side, vertical)},
                      Box(std::move(area), Box(std::move(frame), content)));
  });
  // The scroller is built once and reused while the animation only changes its opacity. The
  // builder keeps the raw pointer, so the page must keep the controller alive as long as this
  // frame is shown.
  if (auto* fade = props.fadeAnimation) {
    scroller = make<ListenableBuilder>(
        *fade, [fade, scroller](BuildContext&) { return Opacity(fade->curved(curves::easeOut), scroller); });
  }
  return Box({.gradient = std::move(background)}, scroller);
}

}  // namespace hub::widgets
