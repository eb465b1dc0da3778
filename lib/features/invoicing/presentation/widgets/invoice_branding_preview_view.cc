/*
 * Builds a centred column from the props alone: the template name when there is one, two labelled
 * colour squares and the hint. The colour texts are parsed anew on each build, and nothing is kept
 * between builds.
 */
#include "features/invoicing/presentation/widgets/invoice_branding_preview_view.h"

#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"
#include "features/invoicing/domain/invoice_branding.h"

namespace hub::invoicing {

using namespace engine;

namespace {

// One 48 by 48 square with its label below. The border is passed in apart from the fill, so a
// colour close to the page's background still shows its edge.
Node swatch(const char* label, Color fill, Color border, const TextStyle& small) {
  return Column({.crossAxis = CrossAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 6},
                {Box({.width = 48,
                      .height = 48,
                      .color = fill,
                      .border = BorderSide{.color = border, .width = 1},
                      .radius = BorderRadius::all(8)}),
                 Text(label, {.style = small})});
}

}  // namespace

Node InvoiceBrandingPreviewView::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  // The preview's inputs are shown as given: no trimming.
  const Color primary = parseBrandColor(props.primaryColor, false).value_or(kDefaultPrimaryArgb);
  // Each colour falls back on its own: an unreadable secondary takes its default while a valid
  // primary stays as typed.
  const Color secondary = parseBrandColor(props.secondaryColor, false).value_or(kDefaultSecondaryArgb);
  const Color border = t.colorScheme.outline.withOpacity(0.4);
  std::vector<Node> children;
  // Without a name only the text is left out; the gap below it is added either way.
  if (props.templateName)
    children.push_back(Text(*props.templateName, {.style = t.textTheme.titleMedium, .align = TextAlign::Center}));
  children.push_back(SizedBox(std::nullopt, 16));
  children.push_back(Row({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 24},
                         {swatch("Primary", primary, border, t.textTheme.bodySmall),
                          swatch("Secondary", secondary, border, t.textTheme.bodySmall)}));
  children.push_back(SizedBox(std::nullopt, 16));
  children.push_back(Text("Open Quorvel Hub in a browser for a live HTML preview.",
                          {.style = t.textTheme.bodySmall, .align = TextAlign::Center}));
  return Center(Column(
      {.mainAxis = MainAxisAlignment::Center, .crossAxis = CrossAxisAlignment::Center, .size = MainAxisSize::Min},
      std::move(children)));
}

}  // namespace hub::invoicing
