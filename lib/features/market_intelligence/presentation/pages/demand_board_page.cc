/*
 * Shows the demand board with its filter chips, entries and pager, on top of the shared
 * BoardPageState. The filter sheet starts from a copy of the page's filters and reports each
 * choice back through callbacks, but the page asks for new data only when the sheet closes through
 * "Apply Filters". Removing a chip, retrying or refreshing asks for the current page number again
 * with the filters as they stand. Each entry's card can open its details in a second sheet.
 */
#include "features/market_intelligence/presentation/pages/demand_board_page.h"

#include "core/theme/app_theme_scope.h"
#include "features/market_intelligence/presentation/pages/board_page_state.h"
#include "features/market_intelligence/presentation/widgets/board_widgets.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/list_state_view.h"

namespace hub::market_intelligence {
namespace {

using namespace engine;

// The first text is the value kept in the filters, the second the label shown. In the dropdown
// each level sits one place further than here, because "All" takes position 0.
const std::pair<const char*, const char*> kLevels[] = {{"high", "High"}, {"medium", "Medium"}, {"low", "Low"}};

// The filter sheet. Its choices go into the page's filters at once (through
// `onCategory`, `onLevel` and `onRegion`), so that closing it in any way
// keeps them; it holds no pointer into the page, which may go first.
class DemandFilterSheet final : public StatefulComponent {
 public:
  std::vector<MarketCategory> categories;
  std::optional<std::int64_t> category;
  std::optional<std::string> level;
  std::string region;
  std::function<void(std::optional<std::int64_t>)> onCategory;
  std::function<void(std::string)> onRegion;
  std::function<void(std::optional<std::string>)> onLevel;
  std::unique_ptr<StateBase> createState() const override;
};

// Keeps its own category and level, because the sheet's component is a snapshot: it does not
// change when the callbacks change the page's filters, so the dropdowns could not show a new
// choice from it.
class DemandFilterSheetState final : public State<DemandFilterSheet> {
  std::optional<std::int64_t> category_;
  std::optional<std::string> level_;
  TextEditingController region_;

  void initState() override {
    category_ = widget().category;
    level_ = widget().level;
    region_.setText(widget().region);
  }

  // Updates the copy that the dropdown is drawn from, then tells the page. Both are needed: the
  // first alone would lose the choice on closing, the second alone would leave the dropdown on the
  // old one.
  void setCategory(std::optional<std::int64_t> c) {
    setState([&] { category_ = c; });
    widget().onCategory(c);
  }
  void setLevel(std::optional<std::string> l) {
    setState([&] { level_ = l; });
    widget().onLevel(l);
  }

  Node build(BuildContext& context) override {
    const auto& t = theme::themeOf(context);
    const auto& w = widget();
    TextStyle heading = t.textTheme.titleLarge;
    heading.fontWeight = 700;
    std::vector<Node> children{Text("Filters", {.style = heading})};
    // With no categories, as after a failed load, the dropdown is left out. The list is the one
    // the page had when the sheet opened; categories that arrive later appear the next time it is
    // opened.
    if (!w.categories.empty()) {
      DropdownProps d{.label = "Category"};
      d.items.push_back({"All Categories"});
      for (size_t i = 0; i < w.categories.size(); ++i) {
        d.items.push_back({w.categories[i].name});
        // "All Categories" holds position 0, so the category at index 2 is shown at position 3.
        if (category_ && w.categories[i].id == *category_) d.selected = static_cast<int>(i + 1);
      }
      if (!category_) d.selected = 0;
      // The handler keeps its own copy of the list, so a position is looked up in the same list
      // the dropdown was built from.
      const auto categories = w.categories;
      d.onChanged = [this, categories](int i) {
        // Undoes the shift by one: position 3 takes categories[2], and 0 or a negative position
        // means no category.
        setCategory(i <= 0 ? std::nullopt : std::optional<std::int64_t>(categories[static_cast<size_t>(i - 1)].id));
      };
      children.push_back(Dropdown(std::move(d)));
    }
    DropdownProps levels{.label = "Demand Level"};
    levels.items.push_back({"All"});
    levels.selected = 0;
    for (size_t i = 0; i < std::size(kLevels); ++i) {
      levels.items.push_back({kLevels[i].second});
      // An empty level_ equals none of the three values, so "All" stays selected.
      if (level_ == kLevels[i].first) levels.selected = static_cast<int>(i + 1);
    }
    levels.onChanged = [this](int i) {
      setLevel(i <= 0 ? std::nullopt : std::optional<std::string>(kLevels[static_cast<size_t>(i - 1)].first));
    };
    children.push_back(Dropdown(std::move(levels)));
    children.push_back(TextField({.controller = &region_,
                                  .label = "Region",
                                  .hint = "Enter region...",
                                  .onChanged = [this](const std::string& text) { widget().onRegion(text); }}));
    // "Clear" empties all three filters, here and in the page, but neither closes the sheet nor
    // loads anything; the board follows once "Apply Filters" is pressed.
    children.push_back(
        Row({.spacing = 12}, {Expanded(OutlinedButton({.onPressed =
                                                           [this] {
                                                             setCategory(std::nullopt);
                                                             setLevel(std::nullopt);
                                                             region_.clear();
                                                             // Told to the page explicitly, so its region is
                                                             // emptied whether or not clearing the controller
                                                             // counts as a change for the text field.
                                                             widget().onRegion("");
                                                           },
                                                       .label = "Clear"})),
                              Expanded(FilledButton({.onPressed = [&context] { Navigator::of(context).pop(true); },
                                                     .label = "Apply Filters"}),
                                       2)}));
    return Padding(EdgeInsets::ltrb(20, 12, 20, 20),
                   Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                          std::move(children)));
  }
};

std::unique_ptr<StateBase> DemandFilterSheet::createState() const { return std::make_unique<DemandFilterSheetState>(); }

class DemandBoardPageState final : public BoardPageState<DemandBoardPage> {
  BoardKind kind() const override { return BoardKind::demand; }

  Task<void> showFilterSheet() {
    DemandFilterSheet sheet;
    sheet.categories = categories_;
    sheet.category = filters_.categoryId;
    sheet.level = filters_.demandLevel;
    sheet.region = region_.text();
    // These callbacks capture the page's state, so each is wrapped in whileAlive in case the sheet
    // outlives the page.
    sheet.onRegion = whileAlive([this](std::string text) { region_.setText(std::move(text)); });
    sheet.onCategory = whileAlive([this](std::optional<std::int64_t> c) { filters_.categoryId = c; });
    sheet.onLevel = whileAlive([this](std::optional<std::string> l) { filters_.demandLevel = std::move(l); });
    Node node(std::move(sheet));
    auto shown = showModalBottomSheet<bool>(
        context(), [node](BuildContext&) { return node; }, SheetOptions{.scrollControlled = true});
    auto apply = co_await shown;
    // The callbacks change the filters without a redraw, so the chips are brought up to date here,
    // however the sheet was closed.
    setState();
    // Only "Apply Filters" pops true; a sheet closed without a value counts as false. The choices
    // are kept in both cases, but only true loads the board, from its first page.
    if (apply.value_or(false)) reloadFromFirstPage();
  }

  // The entry is taken by value and copied again into the builder, because both the coroutine and
  // the sheet can outlast the card that opened them.
  Task<void> showDetail(BoardEntry entry) {
    auto shown = showModalBottomSheet<bool>(
        context(), [entry](BuildContext& sheet) { return demandDetailSheet(sheet, entry); },
        SheetOptions{.showDragHandle = false, .scrollControlled = true});
    co_await shown;
  }

  // Gives one chip to each filter that is set, in the order category, level, region. With none set
  // it returns an empty node, so no padding is left above the list.
  Node chips() {
    std::vector<Node> chips;
    if (filters_.categoryId)
      chips.push_back(Chip({.variant = ChipVariant::Input,
                            .label = categoryName(categories_, *filters_.categoryId),
                            .onDeleted = [this] {
                              filters_.categoryId.reset();
                              reload();
                            }}));
    if (filters_.demandLevel)
      chips.push_back(Chip(
          {.variant = ChipVariant::Input, .label = demandLevelChipText(*filters_.demandLevel), .onDeleted = [this] {
             filters_.demandLevel.reset();
             reload();
           }}));
    // Trimmed for the test and the label, so a field holding only spaces gives no chip.
    if (const std::string region = trimmed(region_.text()); !region.empty())
      chips.push_back(Chip({.variant = ChipVariant::Input, .label = region, .onDeleted = [this] {
                              region_.clear();
                              reload();
                            }}));
    if (chips.empty()) return {};
    return Padding(EdgeInsets::ltrb(16, 8, 16, 0), Wrap({.spacing = 8, .runSpacing = 8}, std::move(chips)));
  }

  Node list(BuildContext& context, const Shown& page) {
    if (page.empty())
      return make<widgets::EmptyStateWidget>(
          widgets::EmptyStateWidgetProps{.icon = "format_quote",
                                         .title = "No demand entries",
                                         .message = "Demand data will appear here when available"});
    std::vector<Node> cards;
    // Each card's handler copies its entry, because the rows belong to the list state, which a
    // later load replaces.
    for (const auto& entry : page.rows())
      cards.push_back(Padding(EdgeInsets::ltrb(0, 0, 0, 8),
                              demandCard(context, entry, [this, entry] { detach(showDetail(entry)); })));
    // The task is returned rather than detached, so the Refresh component has something to wait
    // for.
    return Refresh({.onRefresh = [this] { return refresh(); }}, ListView(std::move(cards), EdgeInsets::all(16)));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // watchBoard returns by value; binding the result to a const reference keeps it alive until
    // build ends, so the list and the pager read the same state.
    const Shown& shown = watchBoard(ref);
    // The error text ignores the exception, so the same sentence is shown whatever the cause.
    Node body = widgets::listStateView(
        shown,
        {.loadingMessage = "Loading demand board…",
         .onRetry = [this] { reload(); },
         .errorText = [](std::exception_ptr) { return std::string("Failed to load demand board"); }},
        [&](const Shown& page) { return list(context, page); });
    Node pager = pagerBar(shown);
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "Demand Board",
              .leading = widgets::appBarBackButton(context, "/home"),
              .actions = {IconButton({.onPressed = [this] { detach(showFilterSheet()); },
                                      .icon = "tune",
                                      .tooltip = "Filters"}),
                          IconButton({.onPressed = [this] { reload(); }, .icon = "refresh", .tooltip = "Refresh"})}}),
         .body = Column({.crossAxis = CrossAxisAlignment::Stretch}, {chips(), Expanded(std::move(body)), pager})});
  }
};

}  // namespace

std::unique_ptr<StateBase> DemandBoardPage::createState() const { return std::make_unique<DemandBoardPageState>(); }

}  // namespace hub::market_intelligence
