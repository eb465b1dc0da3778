/*
 * Draws the question list and turns searches, filters, page steps and returns from other screens
 * into new loads. The page state keeps one query and hands it whole to the notifier behind
 * questionListProvider; build watches that provider and redraws from the state it holds. A new
 * search, the discover switch and the sheet's "Apply" start again at page 1, while refreshing,
 * removing the category chip and coming back from a pushed screen stay on the page shown. The
 * category sheet writes into the same query as its chips are tapped, before any load is asked for.
 */
#include "features/knowledge/presentation/pages/knowledge_list_page.h"

#include "core/theme/app_theme_scope.h"
#include "features/knowledge/data/knowledge_vocabulary.h"
#include "features/knowledge/locations/knowledge_locations.h"
#include "features/knowledge/presentation/providers/knowledge_list_provider.h"
#include "features/knowledge/presentation/widgets/question_card.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/list_state_view.h"

namespace hub::knowledge {
namespace {

using namespace engine;
using Shown = platform::ListState<KnowledgeQuestion>;

// The category sheet: its chips change the page's category at once (through
// `onChosen`), so closing it in any way keeps the choice; "Apply" loads.
class CategorySheet final : public StatefulComponent {
 public:
  // The choice the sheet opens with; none selects "All".
  std::optional<std::string> category;
  std::function<void(std::optional<std::string>)> onChosen;
  std::unique_ptr<StateBase> createState() const override;
};

// Keeps its own copy of the category so the chips can redraw while the sheet is open; `onChosen`
// carries the same change to the page's query.
class CategorySheetState final : public State<CategorySheet> {
  std::optional<std::string> category_;

  void initState() override { category_ = widget().category; }

  // The copy into category_ has to come first, because the last line moves the value away.
  void choose(std::optional<std::string> category) {
    setState([&] { category_ = category; });
    widget().onChosen(std::move(category));
  }

  Node build(BuildContext& context) override {
    const auto& t = theme::themeOf(context);
    TextStyle heading = t.textTheme.titleLarge;
    heading.fontWeight = 700;
    std::vector<Node> chips{
        Chip({.variant = ChipVariant::Choice, .label = "All", .selected = !category_, .onSelected = [this](bool) {
                choose(std::nullopt);
              }})};
    for (const auto& meta : categories()) {
      // Fixed for this build and captured by the chip's callback; the setState in choose() builds
      // the chips anew, so the next tap sees the new value.
      const bool selected = category_ == meta.key;
      chips.push_back(Chip({.variant = ChipVariant::Choice,
                            .label = meta.label,
                            .avatar = Icon(meta.symbol, {.size = 18, .color = meta.colour}),
                            .selected = selected,
                            .onSelected = [this, key = meta.key, selected](bool) {
                              // A second tap on the selected chip clears the choice, which selects
                              // "All" again. The callback's own bool is ignored in favour of
                              // `selected`.
                              choose(selected ? std::nullopt : std::optional<std::string>(key));
                            }}));
    }
    // "Apply" pops with true, and that value is what makes showFilterSheet() load; the category
    // itself has already reached the page by then.
    return Padding(
        EdgeInsets::ltrb(20, 12, 20, 20),
        Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
               {Text("Filter by Category", {.style = heading}), Wrap({.spacing = 8, .runSpacing = 8}, std::move(chips)),
                FilledButton({.onPressed = [&context] { Navigator::of(context).pop(true); }, .label = "Apply"})}));
  }
};

std::unique_ptr<StateBase> CategorySheet::createState() const { return std::make_unique<CategorySheetState>(); }

class KnowledgeListPageState final : public platform::ConsumerState<KnowledgeListPage> {
  // The filters for the next load. They can run ahead of the rows on screen, as when a category is
  // picked and the sheet is closed without "Apply".
  QuestionQuery query_;
  TextEditingController search_;
  // Holds the auto-disposing list provider for as long as this state exists; its listener does
  // nothing, since build does the watching.
  platform::ProviderSubscription keepList_;

  void initState() override {
    // Subscribed before the first load, so the notifier that open() is called on is already being
    // held.
    keepList_ = ref().listenManual(questionListProvider, [](const auto&, const auto&) {});
    // Redraws on a change of the text, because searchField() shows its clear button only while
    // there is text.
    search_.addListener(whileAlive([this] { setState(); }));
    list().open(query_);
  }

  QuestionList& list() { return ref().notifier(questionListProvider); }
  // Taken from the list's state rather than from query_, and never below 1, so it can be sent as a
  // page number even before a page has been loaded.
  int shownPage() { return std::max(1, ref().read(questionListProvider).page); }

  // The current page (or `page`) with the filters as they are now.
  void load(std::optional<int> page = std::nullopt) {
    query_.page = page.value_or(shownPage());
    detach(list().setQuery(query_, query_.page));
  }
  // The same reload as load() without a page, but awaited: the pull-to-refresh gesture gets a task
  // that ends when the loading does, where load() detaches its task.
  Task<void> refresh() {
    query_.page = shownPage();
    auto loading = list().setQuery(query_, query_.page);
    co_await loading;
  }

  // Empty text becomes no search at all instead of a search for an empty string. Page 1 is asked
  // for because a new search may fill fewer pages than the one shown.
  void submitSearch() {
    const std::string text = search_.text();
    query_.search = text.empty() ? std::nullopt : std::optional<std::string>(text);
    load(1);
  }
  // Emptying the field is not enough: query_ keeps the last submitted text, which would go on
  // filtering until it is reset too.
  void clearSearch() {
    search_.clear();
    query_.search.reset();
    load(1);
  }
  // setState is needed for the button's icon and tooltip, which read query_.discover. The category
  // and search stay in force in both modes.
  void toggleDiscover() {
    setState([&] { query_.discover = !query_.discover; });
    load(1);
  }

  Task<void> showFilterSheet() {
    CategorySheet sheet;
    sheet.category = query_.category;
    // Changes query_ without a redraw; the setState after the sheet closes brings the category
    // chip up to date.
    sheet.onChosen = whileAlive([this](std::optional<std::string> c) { query_.category = std::move(c); });
    Node node(std::move(sheet));
    auto shown = showModalBottomSheet<bool>(
        context(), [node](BuildContext&) { return node; }, SheetOptions{.scrollControlled = true});
    auto apply = co_await shown;
    setState();
    // Without a result from the sheet this counts as false: the choice is kept and drawn, but
    // nothing is loaded.
    if (apply.value_or(false)) load(1);
  }

  // A pushed screen (the ask form, a question) reloads the list on its return.
  Task<void> open(std::string location) {
    auto pushed = platform::Router::of(context()).pushAny(std::move(location));
    co_await pushed;
    load();
  }

  // Typing alone doesn't search; the text reaches query_ through submitSearch() when the
  // keyboard's search action submits it.
  Node searchField() {
    Node clear;
    if (!search_.text().empty())
      clear = IconButton({.onPressed = [this] { clearSearch(); }, .icon = "clear", .tooltip = "Clear search"});
    return Padding(EdgeInsets::ltrb(16, 8, 16, 0),
                   TextField({.controller = &search_,
                              .hint = "Search questions…",
                              .prefixIcon = "search",
                              .suffix = std::move(clear),
                              .action = KeyboardAction::Search,
                              .onSubmitted = [this](const std::string&) { submitSearch(); },
                              .semantics = {.label = "Search questions…"}}));
  }

  Node activeFilter() {
    if (!query_.category) return {};
    const CatMeta& meta = catMeta(query_.category);
    return Padding(EdgeInsets::ltrb(16, 8, 16, 0),
                   Row({}, {Chip({.variant = ChipVariant::Input,
                                  .label = meta.label,
                                  .avatar = Icon(meta.symbol, {.size = 18, .color = meta.colour}),
                                  .onDeleted = [this] {
                                    setState([&] { query_.category.reset(); });
                                    // No page is passed, so the wider list opens at the page
                                    // number already shown.
                                    load();
                                  }})}));
  }

  Node emptyState() {
    return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
        .icon = "lightbulb",
        .title = "No questions yet",
        .message = "Be the first to ask a question!",
        .action =
            FilledButton({.onPressed = [this] { detach(open(kAskQuestionLocation)); }, .label = "Ask Question"})});
  }

  Node questions(BuildContext& context, const Shown& shown) {
    if (shown.empty()) return emptyState();
    std::vector<Node> cards;
    for (const auto& question : shown.rows()) {
      Callback tap;
      // The id is copied into the callback, since `question` refers to a row of the list's state
      // and a later load may replace it. A question without an id gets no tap.
      if (question.id) tap = [this, id = *question.id] { detach(open(questionLocation(id))); };
      cards.push_back(Padding(EdgeInsets::ltrb(0, 0, 0, 8), questionCard(context, question, std::move(tap))));
    }
    return Refresh({.onRefresh = [this] { return refresh(); }}, ListView(std::move(cards), EdgeInsets::all(16)));
  }

  // Shown only when the questions fill more than one page.
  Node pager(BuildContext& context, const Shown& shown) {
    // An unknown total counts as 0 and hides the pager. With 20 questions to a page, a total of 20
    // hides it and 21 shows it.
    const std::int64_t total = shown.total.value_or(0);
    if (total <= kQuestionPageSize) return {};
    const int page = std::max(1, shown.page);
    const std::int64_t pages = QuestionPage{.total = total}.pageCount();
    // A callback left empty disables its button: the previous one on page 1, the next one on the
    // last page.
    Callback previous, next;
    if (page > 1) previous = [this, page] { load(page - 1); };
    if (page < pages) next = [this, page] { load(page + 1); };
    return Padding(EdgeInsets::symmetric(16, 8),
                   Row({.mainAxis = MainAxisAlignment::Center, .spacing = 12},
                       {IconButton({.onPressed = previous, .icon = "chevron_left", .tooltip = "Previous page"}),
                        Text("Page " + std::to_string(page) + " / " + std::to_string(pages),
                             {.style = theme::themeOf(context).textTheme.bodyMedium}),
                        IconButton({.onPressed = next, .icon = "chevron_right", .tooltip = "Next page"})}));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const Shown& shown = ref.watch(questionListProvider);
    Node body = widgets::listStateView(shown,
                                       {.loadingMessage = "Loading knowledge…",
                                        .onRetry = [this] { load(); },
                                        .errorText = [](std::exception_ptr) { return std::string("Failed to load"); }},
                                       [&](const Shown& page) { return questions(context, page); });
    // The tooltip names what a tap would do, while the icon shows the mode that is on now.
    const char* discoverTip = query_.discover ? "Show all questions" : "Discover resolved knowledge";
    // The pager sits outside the list's state view, so it is drawn from the same state whether the
    // body shows rows, loading or an error.
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "Knowledge Hub",
              .leading = widgets::appBarBackButton(context, "/home"),
              .actions = {IconButton({.onPressed = [this] { toggleDiscover(); },
                                      .icon = query_.discover ? "explore" : "explore_off",
                                      .tooltip = discoverTip}),
                          IconButton({.onPressed = [this] { detach(showFilterSheet()); },
                                      .icon = "filter_list",
                                      .tooltip = "Filter"}),
                          IconButton({.onPressed = [this] { load(); }, .icon = "refresh", .tooltip = "Refresh"})}}),
         .body = Column({.crossAxis = CrossAxisAlignment::Stretch},
                        {searchField(), activeFilter(), Expanded(std::move(body)), pager(context, shown)}),
         .floatingButton = ExtendedFloatingButton(
             {.onPressed = [this] { detach(open(kAskQuestionLocation)); }, .label = "Ask Question", .icon = "add"})});
  }
};

}  // namespace

std::unique_ptr<StateBase> KnowledgeListPage::createState() const { return std::make_unique<KnowledgeListPageState>(); }

}  // namespace hub::knowledge
