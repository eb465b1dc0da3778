#pragma once
// Markdown text (CommonMark, parsed by cmark) as engine components: headings,
// paragraphs with bold, italic, inline code and links, bullet and numbered
// lists, block quotes, code blocks and horizontal rules. Links are shown as
// text and never followed; raw HTML is shown as its text.

#include <string>

#include "engine/ui/color.h"
#include "engine/ui/node.h"
#include "engine/ui/text_style.h"

namespace platform::markdown {

struct MarkdownStyle {
  engine::TextStyle h1, h2, h3, h4;  // h4 also serves levels 5 and 6
  engine::TextStyle body;            // paragraphs and list items
  engine::TextStyle code;            // inline code and code blocks (a monospace face)
  engine::Color quoteBar = 0x80FF7A00;
  engine::Color codeBackground = 0xFFEEEEEE;
  engine::Color rule = 0xFFCCCCCC;
  double paragraphSpacing = 10;
  double headingSpaceAbove = 12, headingSpaceBelow = 6;
  bool selectable = true;
};

engine::Node markdownView(const std::string& text, const MarkdownStyle& style);

}  // namespace platform::markdown
