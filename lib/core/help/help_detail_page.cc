/*
 * Shows one help article, read from a bundled Markdown asset, as a scrollable page. Loading starts
 * when the state is created, and its single outcome, text or an error message, is stored through
 * setState. The build then picks one of three bodies: a spinner, the article or the error notice.
 */
#include "core/help/help_detail_page.h"

#include <optional>

#include "core/theme/app_theme_scope.h"
#include "core/utils/asset_text.h"
#include "engine/ui/ui.h"
#include "platform/markdown/markdown_view.h"

namespace hub::help {
namespace {

using namespace engine;

// Starts from the app's text theme and overrides weights and line heights; built anew on each
// build of a loaded article, so it follows the current theme.
platform::markdown::MarkdownStyle styleSheet(const theme::ThemeDescription& t) {
  const auto& s = t.colorScheme;
  platform::markdown::MarkdownStyle md;
  md.h1 = t.textTheme.headlineSmall;
  md.h1.fontWeight = 700;
  md.h1.height = 1.4;
  md.h2 = t.textTheme.titleLarge;
  md.h2.fontWeight = 600;
  md.h2.height = 1.5;
  md.h3 = t.textTheme.titleMedium;
  md.h3.fontWeight = 600;
  md.h3.height = 1.5;
  md.h4 = t.textTheme.titleSmall;
  md.body = t.textTheme.bodyMedium;
  md.body.height = 1.6;
  md.code.fontFamily = "monospace";
  md.quoteBar = s.primary.withOpacity(0.5);
  md.codeBackground = s.surfaceContainerHighest;
  md.rule = s.outlineVariant;
  md.paragraphSpacing = 10;
  md.headingSpaceAbove = 18;
  md.headingSpaceBelow = 8;
  return md;
}

class HelpDetailPageState final : public State<HelpDetailPage> {
  bool loading_ = true;
  std::optional<std::string> text_;
  std::string error_;

  // Nothing awaits the detached task, so load() turns a failed read into page state instead of
  // letting the exception out.
  void initState() override { detach(load()); }

  Task<void> load() {
    // Copied before the read suspends, so the error names the title the load began with.
    const std::string title = widget().title;
    std::optional<std::string> text;
    try {
      auto reading = loadAssetText(widget().assetPath);
      text = co_await reading;
    } catch (...) {
      // A thrown error and a read that gives nothing end alike, as an empty optional that leads to
      // the error text.
      text.reset();
    }
    setState([&] {
      loading_ = false;
      // Tests for presence, not length: an empty article counts as loaded and shows a blank page.
      if (text)
        text_ = std::move(*text);
      else
        error_ =
            "Exception: Could not load help content for \"" + title + "\". Please make sure the app is up to date.";
    });
  }

  Node build(BuildContext& context) override {
    const auto& t = theme::themeOf(context);
    Node body;
    if (loading_) {
      body = Center(CircularProgress());
    } else if (text_) {
      // The width limit keeps lines readable in a wide window, with the column centred.
      body = ScrollView({}, Center(Box({.padding = EdgeInsets::symmetric(20, 16), .maxWidth = 720},
                                       platform::markdown::markdownView(*text_, styleSheet(t)))));
    } else {
      TextStyle small = t.textTheme.bodySmall;
      small.color = t.colorScheme.onSurfaceVariant;
      body = Center(Padding(EdgeInsets::all(24),
                            Column({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 12},
                                   {Icon("error_outline", {.size = 56, .color = t.colorScheme.error}),
                                    Text("Unable to load this help article.",
                                         {.style = t.textTheme.titleMedium, .align = TextAlign::Center}),
                                    Text(error_, {.style = small, .align = TextAlign::Center})})));
    }
    return Scaffold({.appBar = AppBar({.titleText = widget().title}), .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> HelpDetailPage::createState() const { return std::make_unique<HelpDetailPageState>(); }

}  // namespace hub::help
