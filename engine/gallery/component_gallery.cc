/*
 * Builds one scrolling screen of sample controls inside a Scaffold and keeps what their handlers
 * record in a single state object. build() calls one helper per section, and the helpers read the
 * state's fields to describe their widgets. A handler that records something writes its field
 * inside setState, and the next build shows the new value. The dialog, sheet and picker buttons
 * start coroutines that wait for the overlay to close and then put its outcome in result_.
 */
#include "engine/gallery/component_gallery.h"

#include <cairo.h>

#include "engine/ui/ui.h"

namespace engine {

namespace {

// Puts the title above the children in one padded column. Its Header role marks the section for
// assistive technology, which cannot see the font size.
Node section(const std::string& title, std::vector<Node> children) {
  std::vector<Node> all;
  all.push_back(
      Text(title, {.style = {.fontSize = 20, .fontWeight = 700}, .semantics = {.role = SemanticRole::Header}}));
  for (auto& c : children) all.push_back(std::move(c));
  return Box(
      {.padding = EdgeInsets::all(16),
       .child = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 12}, all)});
}

class GalleryState final : public State<ComponentGallery> {
 public:
  void initState() override {
    spinner_ = std::make_unique<AnimationController>(Millis(1200));
    // Four bytes are only the start of a PNG signature, not a whole picture, so the image
    // content() makes from them cannot be decoded and needs its error icon.
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'});
    imageBytes_ = bytes;
  }
  void dispose() override { spinner_.reset(); }

  // Describes the whole screen from the current fields. The search action sets searching_ and
  // onSearchClosed clears it, so the bar's mode is decided here. context goes on only to
  // overlays(), whose buttons need it to open things.
  Node build(BuildContext& context) override {
    return Scaffold({
        .appBar = AppBar({.titleText = "Component gallery",
                          .actions = {IconButton({.onPressed = [this] { setState([&] { searching_ = true; }); },
                                                  .icon = "search",
                                                  .tooltip = "Search"}),
                                      MenuButton({.items = {{"Refresh", "refresh"}, {"About", "info"}},
                                                  .onSelected = [this](int i) { setState([&] { menuChoice_ = i; }); },
                                                  .tooltip = "More"})},
                          .searching = searching_,
                          .searchController = &search_,
                          .searchHint = "Search components",
                          .onSearchClosed = [this] { setState([&] { searching_ = false; }); }}),
        .body = Refresh({.onRefresh = [this]() -> Task<void> {
                          // The count goes up at once and the handler does no waiting of its own;
                          // feedback() shows the new total.
                          setState([&] { ++refreshes_; });
                          return ready();
                        }},
                        ScrollView(Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min},
                                          {content(), buttons(), inputs(), choices(), layouts(), scrolling(),
                                           navigation(), feedback(), overlays(context), gestures()}))),
        .floatingButton =
            FloatingButton({.onPressed = [this] { setState([&] { ++fabTaps_; }); }, .icon = "add", .tooltip = "Add"}),
        .bottomBar = NavigationBar({.destinations = {{"home", "home", "Home"},
                                                     {"inbox", "inbox", "Inbox", "3", true},
                                                     {"person", "person", "Profile"}},
                                    .selected = bottomTab_,
                                    .onSelected = [this](int i) { setState([&] { bottomTab_ = i; }); }}),
    });
  }

 private:
  // The first image takes the incomplete bytes from initState(), the second an asset path. Both
  // supply an error node, so that a failed load still has something to show in the 64 by 64 area.
  Node content() {
    return section(
        "Content",
        {
            Text("Plain text that is long enough to be cut after two lines when the window is narrow",
                 {.maxLines = 2, .overflow = TextOverflow::Ellipsis}),
            RichText({{.text = "Rich "},
                      {.text = "bold", .style = {.fontWeight = 700}},
                      {.text = " and a link", .onTap = [] {}}}),
            Row({.spacing = 8}, {Icon("eco", {.size = 28, .color = 0xFF2E7D32}), Icon("lock"), Icon("visibility_off")}),
            Image(ImageSource::fromBytes(imageBytes_),
                  {.width = 64, .height = 64, .placeholder = Text("Loading image"), .error = Icon("broken_image")}),
            Image(ImageSource::asset("images/missing.png"),
                  {.width = 64, .height = 64, .error = Text("Image unavailable")}),
            Canvas({.paint =
                        [](cairo_t* cr, Size size) {
                          // Fills only the left half: at 120 by 40 the rectangle is 60 by 40 and
                          // the rest stays unpainted. Working from size keeps that proportion at
                          // other sizes.
                          cairo_set_source_rgb(cr, 1.0, 0.48, 0.0);
                          cairo_rectangle(cr, 0, 0, size.width / 2, size.height);
                          cairo_fill(cr);
                        },
                    .width = 120,
                    .height = 40,
                    .semantics = {.label = "Orange bar"}}),
        });
  }

  // Gives the live buttons one shared handler, so a tap on any of them raises the same counter in
  // the text below. The Disabled button differs by having no onPressed; the Saving button keeps
  // its handler and sets busy instead.
  Node buttons() {
    auto tap = [this] { setState([&] { ++buttonTaps_; }); };
    return section("Buttons", {
                                  Wrap({.spacing = 8, .runSpacing = 8},
                                       {FilledButton({.onPressed = tap, .label = "Filled"}),
                                        TonalButton({.onPressed = tap, .label = "Tonal"}),
                                        OutlinedButton({.onPressed = tap, .label = "Outlined"}),
                                        TextButton({.onPressed = tap, .label = "Text"}),
                                        ElevatedButton({.onPressed = tap, .label = "Elevated"}),
                                        FilledButton({.onPressed = tap, .label = "Saving", .busy = true}),
                                        FilledButton({.label = "Disabled"}),
                                        IconButton({.onPressed = tap, .icon = "favorite", .tooltip = "Like"}),
                                        ExtendedFloatingButton({.onPressed = tap, .label = "Create", .icon = "add"})}),
                                  Text("Button taps: " + std::to_string(buttonTaps_)),
                              });
  }

  // Only the Name field has a controller, so its text can be read through name_; this state keeps
  // no text for the others. showPassword_ drives both the icon and obscure: it starts false, which
  // gives visibility_off and hidden text, and a press flips the two together. The error on Code is
  // a constant and does not depend on what is typed.
  Node inputs() {
    return section(
        "Text fields",
        {
            TextField({.controller = &name_,
                       .label = "Name",
                       .hint = "Your name",
                       .helper = "As on your ID",
                       .prefixIcon = "person",
                       .action = KeyboardAction::Next}),
            TextField({.label = "Password",
                       .suffix = IconButton({.onPressed = [this] { setState([&] { showPassword_ = !showPassword_; }); },
                                             .icon = showPassword_ ? "visibility" : "visibility_off",
                                             .tooltip = "Show password"}),
                       .obscure = !showPassword_,
                       .action = KeyboardAction::Done}),
            TextField({.label = "Amount",
                       .prefixText = "KES ",
                       .filters = {InputFilter::decimal(2)},
                       .keyboard = KeyboardType::Decimal}),
            TextField({.label = "Notes", .multiline = true, .minLines = 2, .maxLength = 200}),
            TextField({.label = "Code",
                       .errorText = std::string("Code is required"),
                       .filters = {InputFilter::digitsOnly()}}),
            TextField({.initialText = "Read only", .label = "Locked", .readOnly = true}),
        });
  }

  // The controls take their current value from a field and store a change back through a callback.
  // The date and time pickers are the exception: their selections are constants and they have no
  // callback.
  Node choices() {
    std::vector<Node> chips = {
        Chip({.variant = ChipVariant::Choice,
              .label = "Choice",
              .selected = choice_,
              .onSelected = [this](bool v) { setState([&] { choice_ = v; }); }}),
        Chip({.variant = ChipVariant::Filter,
              .label = "Filter",
              .icon = "filter_list",
              .selected = filter_,
              .onSelected = [this](bool v) { setState([&] { filter_ = v; }); }}),
        Chip({.variant = ChipVariant::Input, .label = "Input", .onDeleted = [this] { setState([&] { ++deleted_; }); }}),
        Chip({.variant = ChipVariant::Action, .label = "Action", .icon = "bolt", .onPressed = [] {}}),
    };
    // Both radio buttons receive the same radio_, so storing 2 selects Two and clears One.
    // Segmented reports a list: {2} stores 2, the Month segment, and an empty list falls back to
    // 0, Day. The dropdown stores the item's key, such as kg, not its label. Continue goes to step
    // 1 and Cancel to step 0 from wherever they are pressed, so neither can run past the two
    // steps.
    return section(
        "Choices",
        {
            Wrap({.spacing = 8}, chips),
            Checkbox({.value = checked_,
                      .onChanged = [this](bool v) { setState([&] { checked_ = v; }); },
                      .label = "Check me"}),
            Switch({.value = switched_,
                    .onChanged = [this](bool v) { setState([&] { switched_ = v; }); },
                    .label = "Switch me"}),
            Row({RadioOf<int>(
                     1, radio_, [this](int v) { setState([&] { radio_ = v; }); }, "One"),
                 RadioOf<int>(
                     2, radio_, [this](int v) { setState([&] { radio_ = v; }); }, "Two")}),
            Segmented(
                {.segments = {{"Day"}, {"Week"}, {"Month"}},
                 .selected = {segment_},
                 .onChanged = [this](std::vector<int> s) { setState([&] { segment_ = s.empty() ? 0 : s[0]; }); }}),
            DropdownOf<std::string>({.items = {{"kg", "Kilogram"}, {"l", "Litre"}},
                                     .value = unit_,
                                     .onChanged = [this](std::string u) { setState([&] { unit_ = u; }); },
                                     .label = "Unit"}),
            Rating({.value = rating_, .onChanged = [this](double v) { setState([&] { rating_ = v; }); }}),
            Slider({.value = slider_,
                    .max = 100,
                    .divisions = 10,
                    .label = "Level",
                    .onChanged = [this](double v) { setState([&] { slider_ = v; }); }}),
            Stepper({.steps = {{"Details", "", Text("Step one body")}, {"Review", "", Text("Step two body")}},
                     .current = step_,
                     .onStepTapped = [this](int i) { setState([&] { step_ = i; }); },
                     .onContinue = [this] { setState([&] { step_ = 1; }); },
                     .onCancel = [this] { setState([&] { step_ = 0; }); }}),
            DatePicker({.first = {2020, 1, 1}, .last = {2030, 12, 31}, .selected = CalendarDate{2025, 6, 1}}),
            TimePicker({.selected = {9, 30}}),
        });
  }

  // Reads none of the state's fields. The one text that varies is the width LayoutBuilder reports,
  // cut to a whole number, so 359.6 would read 359.
  Node layouts() {
    std::vector<Node> cells;
    // Makes Cell 0 to Cell 5, which fill two rows of the three-column grid below.
    for (int i = 0; i < 6; ++i)
      cells.push_back(Box({.color = 0xFFFFF0E3, .child = Center(Text("Cell " + std::to_string(i)))}));
    return section(
        "Layout",
        {
            Box({.padding = EdgeInsets::all(12),
                 .margin = EdgeInsets::symmetric(0, 4),
                 .height = 60,
                 .gradient = Gradient::linear({0xFFFF8F2E, 0xFFE85D00}),
                 .border = BorderSide{0xFFD9D0C4, 1},
                 .radius = BorderRadius::all(12),
                 .shadows = {Shadow{0x22000000, {0, 2}, 6, 0}},
                 .clip = true,
                 .child = Text("Gradient box", {.style = {.color = colors::white}})}),
            Box({.width = 80,
                 .height = 80,
                 .gradient = Gradient::radial({0x66FF7A00, 0x00FF7A00}),
                 .shape = BoxShape::Circle}),
            Row({.spacing = 8}, {Expanded(Box({.height = 24, .color = 0xFFE8F3E9})),
                                 Expanded(Box({.height = 24, .color = 0xFFE8F1FA}), 2), Flexible(Text("Flexible"))}),
            SizedBox(std::nullopt, 80,
                     Stack({}, {PositionedFill(Box({.color = 0xFFF0EBE3})),
                                Positioned({.right = 8, .bottom = 8}, Badge({.label = "5"}, Icon("notifications")))})),
            IndexedStack(0, {Text("Shown in the indexed stack"), Text("Hidden in the indexed stack")}),
            Grid({.crossAxisCount = 3, .childAspectRatio = 2, .mainAxisSpacing = 8, .crossAxisSpacing = 8}, cells),
            LayoutBuilder(
                [](BuildContext&, BoxConstraints c) { return Text("Width here: " + std::to_string(int(c.maxWidth))); }),
            Visibility(false, Text("Invisible"), true),
            SizedBox(120, std::nullopt, AspectRatio(2, Box({.color = 0xFFE6DFD4}))),
            Opacity(0.5, Text("Half opaque")),
            Divider(),
            Dialog({.title = Text("Inline dialog card"),
                    .content = Text("Dialog content"),
                    .actions = {TextButton({.onPressed = [] {}, .label = "Dialog action"})}}),
        });
  }

  // These scrollers sit inside the page's own vertical scroll view, which sets no limit on height,
  // so each is wrapped in a SizedBox that gives it a fixed one.
  Node scrolling() {
    std::vector<Node> pages;
    // Labels count from 1 and page indexes from 0, so page_ 0 is Slide 1. The limit of 3 must
    // match the count given to PageIndicator.
    for (int i = 0; i < 3; ++i) pages.push_back(Center(Text("Slide " + std::to_string(i + 1))));
    // onPageChanged stores the page in page_ and the indicator reads it. A dot tap only calls
    // jumpToPage() and leaves page_ alone, so the dots depend on the PageView reporting the move.
    return section(
        "Scrolling",
        {
            SizedBox(std::nullopt, 160,
                     ListBuilder({.itemCount = 100,
                                  .itemBuilder =
                                      [](BuildContext&, int i) {
                                        // A row is made from its index alone, so no list of a
                                        // hundred rows is kept here. Row 0 gets an empty Node as
                                        // its subtitle and Row 1 gets Odd.
                                        return ListTile({.leading = Icon("label"),
                                                         .title = Text("Row " + std::to_string(i)),
                                                         .subtitle = i % 2 ? Text("Odd") : Node(),
                                                         .onTap = [] {}});
                                      },
                                  .separatorBuilder = [](BuildContext&, int) { return Divider(); }})),
            SizedBox(std::nullopt, 60,
                     ScrollView({.axes = ScrollAxes::Horizontal},
                                Row({.spacing = 8}, {Text("Horizontal one"), Text("Horizontal two")}))),
            SizedBox(std::nullopt, 140,
                     PageView({.controller = &pages_, .onPageChanged = [this](int p) { setState([&] { page_ = p; }); }},
                              pages)),
            PageIndicator({.count = 3, .current = page_, .onDotTapped = [this](int i) { pages_.jumpToPage(i); }}),
            SizedBox(std::nullopt, 240,
                     CollapsingHeader({.expandedHeight = 140,
                                       .title = Text("Collapsing header"),
                                       .background = Box({.color = 0xFFFFF6EB}),
                                       .body = ListView({Text("Under the header")})})),
        });
  }

  // The TabScope length has to agree with the number of tabs and of TabView children, two each. No
  // field here holds the selected tab, since the bar and the view share the scope above them; the
  // rail's choice goes through railTab_.
  Node navigation() {
    return section(
        "Navigation",
        {
            TabScope({.length = 2,
                      .child = Column(
                          {.size = MainAxisSize::Min},
                          {TabBar({.tabs = {{"First tab", "looks_one"}, {"Second tab", "looks_two"}}}),
                           SizedBox(std::nullopt, 60,
                                    TabView({.children = {Text("First tab body"), Text("Second tab body")}}))})}),
            SizedBox(std::nullopt, 220,
                     Row({NavigationRail({.destinations = {{"dashboard", "dashboard", "Dashboard"},
                                                           {"settings", "settings", "Settings"}},
                                          .selected = railTab_,
                                          .onSelected = [this](int i) { setState([&] { railTab_ = i; }); }}),
                          Expanded(PageStack({.pages = {Page{"only", Text("Page in a stack"), "only"}}}))})),
        });
  }

  // Sets indicators without a value beside ones with a value. The 70% inside the ring is fixed
  // text, so it has to be changed together with the 0.7 it describes.
  Node feedback() {
    return section("Progress",
                   {
                       LinearProgress(),
                       LinearProgress(0.4),
                       Row({.spacing = 12},
                           {CircularProgress(),
                            Progress({.kind = ProgressKind::Ring, .value = 0.7, .size = 48, .center = Text("70%")})}),
                       Tooltip("More about this", Icon("help_outline")),
                       Text("Refreshes: " + std::to_string(refreshes_)),
                   });
  }

  // The handlers hold a reference to context and run after build() has returned, so context must
  // stay alive for as long as the buttons can be pressed. Nobody awaits the coroutines given to
  // detach(); their outcome comes back through result_, which the last text shows.
  Node overlays(BuildContext& context) {
    return section(
        "Overlays",
        {
            Wrap(
                {.spacing = 8, .runSpacing = 8},
                {FilledButton({.onPressed = [this, &context] { detach(openDialog(context)); }, .label = "Open dialog"}),
                 FilledButton({.onPressed = [this, &context] { detach(openSheet(context)); }, .label = "Open sheet"}),
                 FilledButton({.onPressed =
                                   [&context] {
                                     // Nothing is awaited here and result_ keeps its old value,
                                     // even if Undo is pressed, as that handler is empty.
                                     showFloatingMessage(
                                         context, {.text = "Saved", .action = FloatingMessageAction{"Undo", [] {}}});
                                   },
                               .label = "Show message"}),
                 FilledButton({.onPressed = [this, &context] { detach(pickDate(context)); }, .label = "Pick a date"}),
                 FilledButton({.onPressed = [this, &context] { detach(pickTime(context)); }, .label = "Pick a time"}),
                 FilledButton(
                     {.onPressed = [this, &context] { detach(pickRange(context)); }, .label = "Pick a range"})}),
            Text("Last result: " + result_),
        });
  }

  // gesture_ holds only the latest event, so moving the pointer off the area after a tap replaces
  // "tap" with "left". The hover callback reports both entering and leaving.
  Node gestures() {
    return section(
        "Gestures",
        {
            Gesture(
                {.onTap = [this] { setState([&] { gesture_ = "tap"; }); },
                 .onLongPress = [this] { setState([&] { gesture_ = "long press"; }); },
                 .onSecondaryTap = [this](Offset) { setState([&] { gesture_ = "right click"; }); },
                 .onHover = [this](bool in) { setState([&] { gesture_ = in ? "hover" : "left"; }); },
                 .ink = true,
                 .cursor = MouseCursor::Pointer},
                Box({.padding = EdgeInsets::all(12), .color = 0xFFF8F4EE, .child = Text("Gesture area: " + gesture_)})),
            WithSemantics({.label = "Labelled group", .role = SemanticRole::Group}, Text("Semantics")),
            Focus({.onKey =
                       [this](const KeyEvent& k) {
                         // Whichever key arrives is recorded and answered with true, so this
                         // handler claims them all.
                         setState([&] { lastKey_ = k.key; });
                         return true;
                       }},
                  Text("Last key: " + lastKey_)),
            Dismissible({.background = Box({.color = 0xFFC62828}),
                         .onDismissed = [this](DismissDirection) { setState([&] { dismissed_ = true; }); }},
                        Text(dismissed_ ? "Dismissed" : "Swipe me")),
            Row({.spacing = 16},
                {Draggable({.data = std::string("token"), .feedback = Text("Dragging")}, Text("Drag me")),
                 DragTarget({.onAccept = [this](const std::any&) { setState([&] { ++drops_; }); },
                             .builder =
                                 [this](BuildContext&, bool hovering) {
                                   // The plus binds before the conditional, so the count belongs
                                   // to the Drops text alone. A drop only raises drops_; the
                                   // dragged value is not looked at.
                                   return Text(hovering ? "Release" : "Drops: " + std::to_string(drops_));
                                 }})}),
        });
  }

  // Confirm pops a std::string, the type showDialog was asked for, so r holds it and result_
  // becomes "confirmed". Cancel pops without a value, which leaves r empty and gives "dismissed".
  // The code after co_await runs only once the dialog has closed.
  Task<void> openDialog(BuildContext& c) {
    auto shown = showDialog<std::string>(c, [](BuildContext& d) {
      return AlertDialog(
          "Gallery dialog", "Dialogs return a value or nothing.",
          {TextButton({.onPressed = [&d] { Navigator::of(d).pop(); }, .label = "Cancel"}),
           FilledButton({.onPressed = [&d] { Navigator::of(d).pop(std::string("confirmed")); }, .label = "Confirm"})});
    });
    auto r = co_await shown;
    setState([&] { result_ = r ? *r : "dismissed"; });
  }

  // Works like openDialog() with an int as the result: tapping the item pops 7 and result_ reads
  // "sheet 7", while closing without a value reads "dismissed".
  Task<void> openSheet(BuildContext& c) {
    auto shown = showModalBottomSheet<int>(c, [](BuildContext& d) {
      return DraggableSheet(
          {.initial = 0.4, .min = 0.2, .max = 0.9, .builder = [&d](BuildContext&, ScrollController& sc) {
             // The list uses the controller the sheet hands to its builder, which ties the two
             // together. The tap uses d, the sheet's context, to find the Navigator to pop.
             return ListView({ListTile({.title = Text("Sheet item"), .onTap = [&d] { Navigator::of(d).pop(7); }})}, {},
                             &sc);
           }});
    });
    auto r = co_await shown;
    setState([&] { result_ = r ? "sheet " + std::to_string(*r) : "dismissed"; });
  }

  Task<void> pickDate(BuildContext& c) {
    auto shown = showDatePicker(c, {.initial = {2025, 6, 1}, .first = {2020, 1, 1}, .last = {2030, 12, 31}});
    auto r = co_await shown;
    setState([&] {
      // The numbers are joined without padding, so 1 June 2025 reads "date 2025-6-1". An empty r
      // means the picker closed without a choice.
      result_ = r ? "date " + std::to_string(r->year) + "-" + std::to_string(r->month) + "-" + std::to_string(r->day)
                  : "dismissed";
    });
  }

  Task<void> pickTime(BuildContext& c) {
    auto shown = showTimePicker(c, {.initial = {9, 30}});
    auto r = co_await shown;
    setState([&] { result_ = r ? "time " + std::to_string(r->hour) + ":" + std::to_string(r->minute) : "dismissed"; });
  }

  // Reports only that a range was chosen: result_ becomes "range", without the two dates.
  Task<void> pickRange(BuildContext& c) {
    auto shown = showDateRangePicker(c, {.first = {2020, 1, 1}, .last = {2030, 12, 31}});
    auto r = co_await shown;
    setState([&] { result_ = r ? "range" : "dismissed"; });
  }

  // The controllers are handed out by address, so they must outlive the widgets that use them. As
  // members they also keep their text and page across rebuilds.
  TextEditingController name_;
  TextEditingController search_;
  PageController pages_;
  std::unique_ptr<AnimationController> spinner_;
  std::shared_ptr<const std::vector<std::uint8_t>> imageBytes_;
  bool searching_ = false;
  bool showPassword_ = false;
  bool choice_ = true, filter_ = false, checked_ = false, switched_ = true, dismissed_ = false;
  std::optional<int> radio_ = 1;
  // Zero-based indexes into the lists written out in the helpers, except that menuChoice_ starts
  // outside its list at -1. Shortening a list must keep the starting index valid.
  int segment_ = 0, step_ = 0, page_ = 0, bottomTab_ = 0, railTab_ = 0, menuChoice_ = -1;
  int buttonTaps_ = 0, fabTaps_ = 0, deleted_ = 0, drops_ = 0, refreshes_ = 0;
  double rating_ = 3, slider_ = 40;
  std::optional<std::string> unit_ = std::string("kg");
  // The texts show "none" until the first gesture, key or overlay result replaces it.
  std::string gesture_ = "none", lastKey_ = "none", result_ = "none";
};

}  // namespace

std::unique_ptr<StateBase> ComponentGallery::createState() const { return std::make_unique<GalleryState>(); }

}  // namespace engine
