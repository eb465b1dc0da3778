#pragma once
// HelpDetailPage: one help document, rendered from its packaged Markdown.

#include <string>

#include "engine/ui/component.h"

namespace hub::help {

class HelpDetailPage final : public engine::StatefulComponent {
 public:
  HelpDetailPage(std::string title, std::string assetPath) : title(std::move(title)), assetPath(std::move(assetPath)) {}
  std::string title;
  std::string assetPath;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::help
