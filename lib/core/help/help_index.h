#pragma once
// HelpIndexPage: the help sections the signed-in user's role may read, with a
// search over their titles and summaries.

#include "engine/ui/component.h"

namespace hub::help {

class HelpIndexPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

// Pushes the document's page on top of the current one (it has no location).
void openHelpDetail(engine::BuildContext& context, const std::string& title, const std::string& assetPath);

}  // namespace hub::help
