/*
 * Shows the clients in a draggable sheet and narrows them as the user types. Each change of the
 * text is stored in search_ and triggers a rebuild, in which list() filters the whole client list
 * afresh. A tap on a row pops that client's id, which becomes the result of the opener's task.
 * Opener, widget and row builder share one read-only vector of clients.
 */
#include "features/booking/presentation/sheets/client_picker_sheet.h"

#include "core/theme/app_theme_scope.h"

namespace hub::booking {
namespace {

using namespace engine;

class ClientPickerSheet final : public StatefulComponent {
 public:
  explicit ClientPickerSheet(std::shared_ptr<const std::vector<ClientChoice>> clients) : clients(std::move(clients)) {}
  std::shared_ptr<const std::vector<ClientChoice>> clients;
  std::unique_ptr<StateBase> createState() const override;
};

class ClientPickerSheetState final : public State<ClientPickerSheet> {
  Node list(const theme::ThemeDescription& t, ScrollController& scroll) {
    // Holds pointers into the shared vector, not copies of the clients. It sits in a shared_ptr
    // because the row builder runs after this method has returned.
    auto shown = std::make_shared<std::vector<const ClientChoice*>>(filterClientChoices(*widget().clients, search_));
    // There are two ways to end up with no rows, no clients at all or none that fit the search;
    // the search text decides which message is shown.
    if (shown->empty())
      return Center(Text(search_.empty() ? "No clients yet" : "No clients match",
                         {.style = t.textTheme.bodyMedium.merged({.color = t.colorScheme.onSurfaceVariant})}));
    const auto clients = widget().clients;  // keeps the rows' records alive
    return ListBuilder({.controller = &scroll,
                        .itemCount = int(shown->size()),
                        .itemBuilder = [this, shown, clients](BuildContext&, int i) -> Node {
                          const ClientChoice& c = *(*shown)[std::size_t(i)];
                          const std::string detail = c.detail();
                          // The id is captured by value, so the tap handler does not depend on the
                          // record. The key is the client's id too, so a row keeps its identity
                          // when filtering moves it, say from position 5 to 0.
                          return ListTile({.leading = Icon("person"),
                                           .title = Text(c.shownName()),
                                           .subtitle = detail.empty() ? Node() : Text(detail),
                                           .onTap = [this, id = c.id] { Navigator::of(context()).pop(id); }})
                              .withKey(Key(c.id));
                        }});
  }

  Node build(BuildContext&) override {
    return DraggableSheet(
        {.initial = 0.7, .min = 0.4, .max = 0.95, .builder = [this](BuildContext& c, ScrollController& scroll) {
           const auto& t = theme::themeOf(c);
           // Stays an empty node, so no button is offered, until there is text to clear.
           Node clear;
           if (!search_.empty())
             clear = IconButton({.onPressed =
                                     [this] {
                                       // The controller and search_ each hold the text, so both
                                       // are emptied here instead of counting on setText to run
                                       // onChanged.
                                       field_.setText("");
                                       setState([&] { search_.clear(); });
                                     },
                                 .icon = "clear",
                                 .tooltip = "Clear"});
           return Padding(
               EdgeInsets::ltrb(16, 8, 16, 0),
               Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12},
                      {Text("Select client", {.style = t.textTheme.titleLarge}),
                       TextField({.controller = &field_,
                                  .hint = "Search by name, email, or phone…",
                                  .prefixIcon = "search",
                                  .suffix = std::move(clear),
                                  .onChanged = [this](const std::string& text) { setState([&] { search_ = text; }); },
                                  .autofocus = true}),
                       Expanded(list(t, scroll))}));
         }});
  }

  TextEditingController field_;
  std::string search_;
};

std::unique_ptr<StateBase> ClientPickerSheet::createState() const { return std::make_unique<ClientPickerSheetState>(); }

}  // namespace

Task<std::optional<std::int64_t>> showClientPickerSheet(BuildContext& context,
                                                        std::shared_ptr<const std::vector<ClientChoice>> clients) {
  // The builder holds its own reference to the clients, so they live on even if the caller lets go
  // while the sheet is open.
  return showModalBottomSheet<std::int64_t>(context,
                                            [clients](BuildContext&) { return make<ClientPickerSheet>(clients); },
                                            {.showDragHandle = true, .scrollControlled = true});
}

}  // namespace hub::booking
