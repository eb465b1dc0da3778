#include "features/home/presentation/pages/chat_page.h"

#include "features/home/presentation/widgets/area_placeholder.h"
#include "shared/widgets/nested_tab_header.h"

namespace hub::home {

// The conversation list joins with the chat area; until then its tab header
// and the area's empty state.
engine::Node ChatPage::build(engine::BuildContext&) const {
  using namespace engine;
  return Column({.crossAxis = CrossAxisAlignment::Stretch},
                {make<widgets::NestedTabHeader>(widgets::NestedTabHeaderProps{.title = "Messages"}),
                 Expanded(make<AreaPlaceholder>("chat", "Messages"))});
}

}  // namespace hub::home
