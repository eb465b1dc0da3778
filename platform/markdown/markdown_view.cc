/*
 * Turns markdown text into a tree of engine nodes. markdownView() has cmark parse the text into a
 * document, then blocks() walks the block level and collectInlines() the text inside each block,
 * while listBlock() and blocks() call each other for nested content. Styles travel down as
 * parameters, so a quote or an emphasis changes only what lies inside it. The document is freed
 * when markdownView() returns, so the walk copies the text it needs out of it.
 */
#include "platform/markdown/markdown_view.h"

#include <cmark.h>

#include <memory>
#include <vector>

#include "engine/base/lazy_library.h"
#include "engine/ui/primitives/content.h"
#include "engine/ui/primitives/layout.h"

namespace platform::markdown {
namespace {

using namespace engine;

// libcmark is opened on the first text shown as markdown rather than linked,
// so that starting the program does not map and relocate it.
// clang-format off
#define CMARK_FUNCTIONS(X) \
  X(cmark_node_first_child) \
  X(cmark_node_free) \
  X(cmark_node_get_heading_level) \
  X(cmark_node_get_list_start) \
  X(cmark_node_get_list_tight) \
  X(cmark_node_get_list_type) \
  X(cmark_node_get_literal) \
  X(cmark_node_get_type) \
  X(cmark_node_next) \
  X(cmark_parse_document)
// clang-format on

struct CmarkFunctions {
  CMARK_FUNCTIONS(QH_LAZY_FUNCTION)
};

QH_LAZY_TABLE(CmarkFunctions, cmark, "libcmark.so.0.30.2", CMARK_FUNCTIONS)

struct NodeDeleter {
  // Freeing the root frees the whole tree, so only the document node may be owned this way; the
  // nodes met during the walk are borrowed.
  void operator()(cmark_node* n) const { cmark().cmark_node_free(n); }
};

// The returned pointer belongs to the node, hence the copy. cmark gives null for nodes that carry
// no literal, and a std::string must not be built from null.
std::string literal(cmark_node* node) {
  const char* text = cmark().cmark_node_get_literal(node);
  return text ? text : "";
}

// Flattens nested inline nodes into a flat run of spans appended to `spans` in reading order. Each
// level works on its own copy of the style, so formats add up: "a **b *c***" gives "a " plain, "b
// " at weight 700 and "c" at weight 700 and italic.
void collectInlines(cmark_node* parent, const TextStyle& style, const MarkdownStyle& md, std::vector<TextSpan>& spans) {
  for (cmark_node* n = cmark().cmark_node_first_child(parent); n; n = cmark().cmark_node_next(n)) {
    switch (cmark().cmark_node_get_type(n)) {
      case CMARK_NODE_TEXT:
      case CMARK_NODE_HTML_INLINE: spans.push_back({.text = literal(n), .style = style}); break;
      // A line break in the source of a paragraph is only a word gap; the hard break below is the
      // one that starts a new line.
      case CMARK_NODE_SOFTBREAK: spans.push_back({.text = " ", .style = style}); break;
      case CMARK_NODE_LINEBREAK: spans.push_back({.text = "\n", .style = style}); break;
      case CMARK_NODE_CODE: spans.push_back({.text = literal(n), .style = style.merged(md.code)}); break;
      case CMARK_NODE_EMPH: {
        TextStyle s = style;
        s.italic = true;
        collectInlines(n, s, md, spans);
        break;
      }
      case CMARK_NODE_STRONG: {
        TextStyle s = style;
        s.fontWeight = 700;
        collectInlines(n, s, md, spans);
        break;
      }
      case CMARK_NODE_LINK: {
        TextStyle s = style;
        s.decoration = TextDecoration::Underline;
        collectInlines(n, s, md, spans);
        break;
      }
      default:  // images show their description
        collectInlines(n, style, md, spans);
        break;
    }
  }
}

Node inlineText(cmark_node* block, const TextStyle& style, const MarkdownStyle& md) {
  std::vector<TextSpan> spans;
  collectInlines(block, style, md, spans);
  // A heading such as a bare "#" has no inline content; it takes up no height of its own, though
  // the caller's padding stays.
  if (spans.empty()) return SizedBox(std::nullopt, 0);
  return RichText(std::move(spans), {.style = style, .selectable = md.selectable});
}

// Declared ahead because listBlock() and blocks() call each other.
std::vector<Node> blocks(cmark_node* parent, const MarkdownStyle& md, const TextStyle& body, bool tight);

Node column(std::vector<Node> children) {
  return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(children));
}

// The result refers into `md`, which must outlive its use.
const TextStyle& headingStyle(int level, const MarkdownStyle& md) {
  if (level <= 1) return md.h1;
  if (level == 2) return md.h2;
  if (level == 3) return md.h3;
  return md.h4;
}

// Lays out each item as a row of a fixed-width marker and a column of the item's own blocks.
// Tightness is read from this list alone, so a loose list inside a tight one keeps its wider
// spacing.
Node listBlock(cmark_node* list, const MarkdownStyle& md, const TextStyle& body) {
  const bool ordered = cmark().cmark_node_get_list_type(list) == CMARK_ORDERED_LIST;
  const bool tight = cmark().cmark_node_get_list_tight(list) != 0;
  int number = ordered ? cmark().cmark_node_get_list_start(list) : 0;
  std::vector<Node> items;
  for (cmark_node* item = cmark().cmark_node_first_child(list); item; item = cmark().cmark_node_next(item)) {
    // Only the first number in the source counts: items written "3." and "7." show as "3." and
    // "4.".
    std::string marker = ordered ? std::to_string(number++) + "." : "•";
    items.push_back(Row({.crossAxis = CrossAxisAlignment::Start},
                        {SizedBox(ordered ? 28 : 20, std::nullopt, Text(marker, {.style = body})),
                         Expanded(column(blocks(item, md, body, tight)))}));
  }
  return Padding(
      EdgeInsets::ltrb(0, 0, 0, md.paragraphSpacing),
      Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = tight ? 4.0 : 8.0},
             std::move(items)));
}

// Builds one node per block child of `parent`, in order. `body` is the text style inherited from
// the enclosing block, and `tight` drops the space below paragraphs that are direct children of a
// tight list's item.
std::vector<Node> blocks(cmark_node* parent, const MarkdownStyle& md, const TextStyle& body, bool tight) {
  std::vector<Node> out;
  for (cmark_node* n = cmark().cmark_node_first_child(parent); n; n = cmark().cmark_node_next(n)) {
    switch (cmark().cmark_node_get_type(n)) {
      case CMARK_NODE_HEADING: {
        const int level = cmark().cmark_node_get_heading_level(n);
        // The first block of a container gets no space above, so a leading heading sits flush with
        // the top.
        const double above = out.empty() ? 0 : md.headingSpaceAbove;
        out.push_back(
            Padding(EdgeInsets::ltrb(0, above, 0, md.headingSpaceBelow), inlineText(n, headingStyle(level, md), md)));
        break;
      }
      case CMARK_NODE_PARAGRAPH:
        out.push_back(Padding(EdgeInsets::ltrb(0, 0, 0, tight ? 0 : md.paragraphSpacing), inlineText(n, body, md)));
        break;
      case CMARK_NODE_LIST: out.push_back(listBlock(n, md, body)); break;
      case CMARK_NODE_BLOCK_QUOTE: {
        // The copy is passed down as the body style, so paragraphs and lists inside the quote turn
        // italic while the blocks after it do not.
        TextStyle italic = body;
        italic.italic = true;
        out.push_back(
            Padding(EdgeInsets::ltrb(0, 0, 0, md.paragraphSpacing),
                    Row({.crossAxis = CrossAxisAlignment::Stretch},
                        {Box({.width = 3, .color = md.quoteBar}),
                         Expanded(Padding(EdgeInsets::ltrb(12, 0, 0, 0), column(blocks(n, md, italic, false))))})));
        break;
      }
      case CMARK_NODE_CODE_BLOCK:
      case CMARK_NODE_HTML_BLOCK: {
        // cmark ends the literal of a code block with a newline, which would show as an empty last
        // line.
        std::string code = literal(n);
        while (!code.empty() && code.back() == '\n') code.pop_back();
        out.push_back(Box({.padding = EdgeInsets::all(12),
                           .margin = EdgeInsets::ltrb(0, 0, 0, md.paragraphSpacing),
                           .color = md.codeBackground,
                           .radius = BorderRadius::all(8)},
                          Text(code, {.style = body.merged(md.code), .selectable = md.selectable})));
        break;
      }
      case CMARK_NODE_THEMATIC_BREAK:
        out.push_back(
            Box({.margin = EdgeInsets::ltrb(0, 8, 0, 8 + md.paragraphSpacing), .height = 1, .color = md.rule}));
        break;
      default: break;
    }
  }
  return out;
}

}  // namespace

Node markdownView(const std::string& text, const MarkdownStyle& style) {
  try {
    // Called only to find out whether the library opens. This has to come before the parse, since
    // the walk and NodeDeleter go through the same table.
    cmark();
  } catch (const LibraryUnavailable&) {
    // Without the parser the text still shows, as it was written.
    return Text(text, {.style = style.body, .selectable = style.selectable});
  }
  std::unique_ptr<cmark_node, NodeDeleter> doc(
      cmark().cmark_parse_document(text.data(), text.size(), CMARK_OPT_DEFAULT));
  if (!doc) return SizedBox(std::nullopt, 0);
  return column(blocks(doc.get(), style, style.body, false));
}

}  // namespace platform::markdown
