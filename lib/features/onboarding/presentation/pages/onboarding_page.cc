/*
 * Shows the introductory slides in a page view, with a skip button above and the dots and an
 * action button below. index_ holds the slide shown: it changes through the controller's listener
 * or the page view's callback, whichever reports first, and its setState rebuilds slides, dots and
 * button together. The buttons end either in next(), which only moves the controller, or in
 * complete(), which marks onboarding as finished and then goes to the sign-in page.
 */
#include "features/onboarding/presentation/pages/onboarding_page.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/ui/page_controller.h"
#include "engine/ui/ui.h"
#include "features/onboarding/presentation/providers/onboarding_complete_notifier.h"
#include "features/onboarding/presentation/widgets/onboarding_page_dots.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"

namespace hub::onboarding {
namespace {

using namespace engine;

// Plain pointers to literals let the slide table be constexpr. The color serves the slide's circle
// and icon, and also the current dot and the action button while the slide is shown.
struct OnboardingData {
  const char* icon;
  Color color;
  const char* title;
  const char* text;
};

constexpr std::array<OnboardingData, 4> kSlides{{
    {"agriculture", 0xFF43A047, "Welcome to Quorvel Hub",
     "Your farm operating system.\nRun daily operations, records, and teams\u2014with Market and sales tools when you "
     "need them."},
    {"insights", 0xFF1E88E5, "Smart Farm Management",
     "Track egg production, feed usage, bird batches, health records and more \u2014 all from a single dashboard with "
     "analytics."},
    {"storefront", 0xFFF9A825, "Marketplace & Orders",
     "List products, manage orders, and use market intelligence when you sell\u2014without leaving your farm "
     "records."},
    {"people", 0xFF7B1FA2, "Knowledge & Community",
     "Ask questions, share structured farming experience, and learn from other farmers \u2014 all moderated for "
     "quality."},
}};
// Follows the table's size: four slides give 3, and a longer table moves the "Get Started" button
// along with it.
constexpr int kLastSlide = static_cast<int>(kSlides.size()) - 1;

class OnboardingPageState final : public platform::ConsumerState<OnboardingPage> {
 public:
  // The listener and onPageChanged may both report the same change. Each compares with index_
  // first, so the second report causes no further rebuild.
  void initState() override {
    pageListener_ = controller_.addListener([this] {
      if (controller_.page() != index_) setState([&] { index_ = controller_.page(); });
    });
  }
  // The listener's closure captures this, so it must not stay registered once the state is
  // disposed.
  void dispose() override { controller_.removeListener(pageListener_); }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto& t = theme::themeOf(context);
    const double width = WindowMetrics::sizeOf(context).width;
    // The access is not range-checked: index_ must stay between 0 and kLastSlide.
    const OnboardingData& current = kSlides[static_cast<size_t>(index_)];

    // The other slides are empty boxes and not left out, so that a slide's place in the list stays
    // its page number. At index_ 0, slides 0 and 1 are built and 2 and 3 are placeholders.
    std::vector<Node> slides;
    // Only the slide shown and its neighbours (the ones a swipe or "Next"
    // reveals) are built: the first frame of a fresh installation is this page.
    for (int i = 0; i < static_cast<int>(kSlides.size()); ++i)
      slides.push_back(std::abs(i - index_) <= 1 ? slideView(context, kSlides[static_cast<size_t>(i)], width)
                                                 : Box({}));

    Node dots = make<OnboardingPageDots>(static_cast<int>(kSlides.size()), index_, current.color,
                                         t.colorScheme.onSurfaceVariant.withOpacity(0.4));
    const bool onLast = index_ == kLastSlide;
    // The press asks last() at that moment, while the label and icon come from the index at build
    // time.
    Node action = FilledButton({.onPressed = [this] { last() ? complete() : next(); },
                                .label = onLast ? "Get Started" : "Next",
                                .icon = onLast ? "check" : "arrow_forward",
                                .style = {.background = current.color, .foreground = colors::white}});

    return Scaffold(
        {.body = Column(
             {.crossAxis = CrossAxisAlignment::Stretch},
             {
                 Align(Alignment::topRight(),
                       Padding(EdgeInsets::all(8), TextButton({.onPressed = [this] { complete(); }, .label = "Skip"}))),
                 Expanded(PageView({.controller = &controller_,
                                    .onPageChanged =
                                        [this](int page) {
                                          if (page != index_) setState([&] { index_ = page; });
                                        }},
                                   std::move(slides))),
                 Padding(EdgeInsets::symmetric(24, 24),
                         Row({.mainAxis = MainAxisAlignment::SpaceBetween}, {dots, action})),
             })});
  }

 private:
  bool last() const { return index_ == kLastSlide; }

  // Being static, it hands the layout closure nothing but the finished content, so the closure
  // does not reach back into the state when it runs.
  static Node slideView(BuildContext& context, const OnboardingData& slide, double width) {
    const auto& t = theme::themeOf(context);
    TextStyle title = t.textTheme.headlineSmall;
    title.fontWeight = 700;
    TextStyle body = t.textTheme.bodyLarge;
    body.color = t.colorScheme.onSurfaceVariant;
    body.height = 1.5;
    const double diameter = onboardingCircleDiameter(width);
    Node content = Padding(EdgeInsets::symmetric(32, 16),
                           Column({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min},
                                  {
                                      Box({.width = diameter,
                                           .height = diameter,
                                           .alignment = Alignment::center(),
                                           .color = theme::AppTheme::accentTint(context, slide.color),
                                           .shape = BoxShape::Circle},
                                          Icon(slide.icon, {.size = onboardingIconSize(width), .color = slide.color})),
                                      SizedBox(std::nullopt, 48),
                                      Text(slide.title, {.style = title, .align = TextAlign::Center}),
                                      SizedBox(std::nullopt, 16),
                                      Text(slide.text, {.style = body, .align = TextAlign::Center}),
                                  }));
    // The scroll view takes the whole slide and centres the content in it:
    // a scroll view that is itself centred gets no height of its own in a
    // real window and clips the slide to a sliver. Short windows scroll.
    return LayoutBuilder([content](BuildContext&, BoxConstraints constraints) -> Node {
      // The height is a minimum and not fixed: a short slide is centred in the full height, while
      // a taller one grows past it and scrolls. Without a bounded height there is nothing to fill,
      // and no minimum is set.
      BoxProps area{.alignment = Alignment::center()};
      if (constraints.hasBoundedHeight()) area.minHeight = constraints.maxHeight;
      return ScrollView(Box(std::move(area), content));
    });
  }

  // Leaves index_ alone; it follows when the controller or the page view reports the new page. The
  // button calls this only before the last slide, so page index_ + 1 exists.
  void next() { controller_.animateToPage(index_ + 1, Millis(350), curves::easeInOut); }

  // Button handlers are plain callbacks and cannot await, so the task is detached here.
  void complete() { detach(completeOnboarding()); }

  // Bound to the page: when the page has gone meanwhile, nothing navigates.
  Task<void> completeOnboarding() {
    auto marking = ref().notifier(onboardingCompleteProvider).markComplete();
    // Navigation waits for the mark, so the provider already holds true when the sign-in address
    // is opened. A save that returns false is only logged there and does not hold the user back.
    co_await marking;
    platform::Router::of(context()).go("/login?fromOnboarding=1");
  }

  // Starts at page 0, as index_ does. The two must agree from the start, because index_ is
  // corrected only when a change is reported.
  PageController controller_{0};
  ChangeNotifier::ListenerId pageListener_ = 0;
  int index_ = 0;
};

}  // namespace

// At a width of 400 the circle measures 160 and the icon 72. The caps take over from a width of
// 500 for the circle and about 444 for the icon.
double onboardingCircleDiameter(double windowWidth) { return std::min(windowWidth * 0.4, 200.0); }
double onboardingIconSize(double windowWidth) { return std::min(windowWidth * 0.18, 80.0); }

std::unique_ptr<StateBase> OnboardingPage::createState() const { return std::make_unique<OnboardingPageState>(); }

}  // namespace hub::onboarding
